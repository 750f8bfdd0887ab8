#pragma once

#include <string>

class WindAnalysis;
class IniDocument;

// The keys of a project file and how they map to the record.

inline constexpr const char* kProjectSection = "QZ_Brisa";
inline constexpr int kProjectFileVersion = 1;

// "GALPAO", "1AGUA", "ARCO", "PREDIO".
const char* buildingKindKey(int kind);

// Writes every key in file order into the section, keeping whatever else the text holds.
void storeProject(const WindAnalysis& a, IniDocument& ini);

// Reads the keys into the record as a user would enter them: the kind first (its change
// handler runs before the dimensions arrive), then every text and option in file order,
// each running its handlers. Runs on a record that New has just reset, with a text that
// checkProjectDocument (ProjectDocument.h) accepts; leaves the modified flag alone.
void applyProject(const IniDocument& ini, WindAnalysis& a);
