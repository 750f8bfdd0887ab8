#pragma once

class CWindAnalysis;

// Building kind, dimensions and the dimensions derived from them.

// The kind tab changed (also run on entering the dimensions page).
void tabTipoEdificacaoChange(CWindAnalysis& a);

// Enables and disables the page's controls for the current kind.
void UpdateDimensionControls(CWindAnalysis& a);

// One of the two roof radios was clicked.
void radDimTetaClick(CWindAnalysis& a);

// Works out θ or h1, a1, a2, b1 and the top height z, and writes them as texts.
void butCalculaCamposClick(CWindAnalysis& a);

// Wizard pages shown for the current kind.
bool ShedPagesVisible(const CWindAnalysis& a);
