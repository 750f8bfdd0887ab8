/*
 * Collects a shed's two wall drawings and its roof drawings, each paired with its name; a
 * multi-storey building yields an empty list.
 */
#include "diagrams/CoefficientDrawings.h"

#include "core/WindAnalysis.h"
#include "diagrams/RoofDiagrams.h"
#include "diagrams/WallDiagrams.h"

std::vector<NamedDrawing> coefficientDrawings(const WindAnalysis& analysis)
{
    std::vector<NamedDrawing> drawings;
    if (analysis.Kind == BuildingKind::MultiStorey)
        return drawings;
    drawings.push_back({QStringLiteral("ce_paredes_0"), wallDiagram0(analysis.WallCpe)});
    drawings.push_back({QStringLiteral("ce_paredes_90"), wallDiagram90(analysis.WallCpe)});
    // The mode of each roof drawing completes its name: mode 90 gives "ce_telhado_90".
    for (RoofDiagram& d : roofDiagrams(analysis.Kind, analysis.RoofCpe))
        drawings.push_back({QStringLiteral("ce_telhado_%1").arg(d.mode), d.image});
    return drawings;
}
