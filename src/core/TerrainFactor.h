#pragma once

class CWindAnalysis;

// Factor S2 from the roughness category, the building class and the height.

// Stores the category number of the selected option (1 when none is selected).
void RadioButton4Click(CWindAnalysis& a);

// Stores the class number of the selected option (1 when none is selected).
void RadioButton9Click(CWindAnalysis& a);

// S2 = b·Fr·(z/10)^p, z taken between 5 and 500 m.
void CalculaS2(CWindAnalysis& a);

// The parameters of one category (1..5) and class (1..3).
double S2ParamB(int category, int buildingClass);
double S2ParamP(int category, int buildingClass);
double S2ParamFr(int buildingClass);
