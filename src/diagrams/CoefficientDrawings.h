#pragma once

#include <QImage>
#include <QString>

#include <vector>

class WindAnalysis;

// A drawing of a coefficient page with the name it is saved under.
struct NamedDrawing
{
    QString name;
    QImage image;
};

// The wall and roof drawings of a shed, from the record's coefficients, as the two
// coefficient pages show them: "ce_paredes_0", "ce_paredes_90", "ce_telhado_0",
// "ce_telhado_90" and, for the mono-pitch roof, "ce_telhado_-90". None for a multi-storey
// building.
std::vector<NamedDrawing> coefficientDrawings(const WindAnalysis& analysis);
