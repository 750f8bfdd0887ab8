#pragma once

class ReportWriter;
class WindAnalysis;

// The loads in the report: what the structure and its cladding are designed with.

// The section "Casos de carregamento" of a shed: the edge strips' coefficients, then the net
// coefficients and the pressures of every case, a case per column and the governing values
// at the end, pressures and suctions on their own colours.
void writeLoadCasesSection(ReportWriter& writer, const WindAnalysis& analysis);

// The storey forces of a multi-storey building: the storey height, the force profile and the
// table of the bands with the base shear and moment.
void writeStoreyForcesSection(ReportWriter& writer, const WindAnalysis& analysis);
