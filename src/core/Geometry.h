#pragma once

#include <string>

class WindAnalysis;

// Building kind, dimensions and the dimensions derived from them.

// The kind tab changed (also run on entering the dimensions page).
void applyBuildingKind(WindAnalysis& a);

// Enables and disables the page's controls for the current kind.
void updateDimensionControls(WindAnalysis& a);

// One of the two roof radios was clicked.
void applyRoofInput(WindAnalysis& a);

// Works out θ or h1, a1, a2, b1 and the top height z, and writes them as texts. A shed whose
// dimension inputs differ from those of the last derivation goes back to class A.
void deriveDimensions(WindAnalysis& a);

// The dimension inputs the derived dimensions and the class rule depend on, as one text.
std::string dimensionsKey(const WindAnalysis& a);

// Whether leaving the dimensions page requires p (Próximo does, a page tab does not).
enum class FrameSpacing
{
    NotRequired,
    Required,
};

// The strict reads made on leaving the dimensions page: a, b, h, p when required, and the
// entered one of θ and h1 for the three sheds. Throws the conversion error of the first
// field that is empty or not a number ("1e999" and, for θ and h1, "NAN" included).
void readDimensions(const WindAnalysis& a, FrameSpacing p);

// What the building may be, checked after the reads: a, b and h above zero, a not smaller
// than b (a is the larger plan side), θ from 0 up to below 90°, h1 not negative, and the
// roof rise and the top height finite. Throws an ConversionError with the fault OutOfRange,
// naming the field.
void checkDimensionRanges(const WindAnalysis& a);

// Wizard pages shown for the current kind.
bool shedPagesVisible(const WindAnalysis& a);
