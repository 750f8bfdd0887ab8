#pragma once

class WindAnalysis;

// Whether a report built from record a reads the same as one built from record b: every
// input and result alike. What only steers the window (the figure's view requests, the
// enabled state of the controls, the files already said to be missing, the modified flag)
// is left out. A member added to the record that the report reads belongs here.
bool sameReportInputs(const WindAnalysis& a, const WindAnalysis& b);
