/*
 * Turns the loads of a finished analysis into JSON and adds them to the caller's results object.
 * insertLoadsJson branches on the kind of building and calls the core functions; the helpers above
 * it only copy the structures these return into Qt's JSON types and calculate nothing. The key
 * names are the output format, so renaming one breaks whoever reads it.
 */
#include "cli/LoadsJson.h"

#include "core/LoadCases.h"
#include "core/LocalCoefficients.h"
#include "core/StoreyForces.h"
#include "core/WindAnalysis.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QString>

namespace {
QJsonObject localJson(const LocalCpe& local)
{
    QJsonObject o;
    o.insert("Wall", local.wall);
    o.insert("WallStrip", local.wallStrip);
    QJsonObject roof;
    // A strip without a coefficient keeps its key with a null value, so a reader can tell it from
    // a strip that is not there.
    for (const RoofStrip& s : local.roof)
        roof.insert(QString::fromStdString(s.key), s.cpe ? QJsonValue(*s.cpe) : QJsonValue());
    if (local.hasRoofStrips)
        o.insert("RoofStrip", local.roofStrip);
    o.insert("Roof", roof);
    return o;
}

QJsonArray casesJson(const std::vector<LoadCase>& cases)
{
    QJsonArray array;
    for (const LoadCase& c : cases) {
        QJsonObject zones;
        for (const ZoneLoad& z : c.zones) {
            QJsonObject zone;
            zone.insert("ce", z.ce);
            zone.insert("net", z.net);
            zone.insert("pKN", z.pKN);
            // Zones are keyed by name, so a name that came twice in one case would keep only its
            // last load.
            zones.insert(QString::fromStdString(z.zone), zone);
        }
        QJsonObject o;
        o.insert("wind", c.wind);
        o.insert("cpi", c.cpi);
        o.insert("zones", zones);
        array.append(o);
    }
    return array;
}

QJsonObject governingJson(const std::vector<GoverningLoad>& governing)
{
    QJsonObject o;
    for (const GoverningLoad& g : governing) {
        QJsonObject zone;
        zone.insert("maxKN", g.maxKN);
        zone.insert("minKN", g.minKN);
        o.insert(QString::fromStdString(g.zone), zone);
    }
    return o;
}

QJsonObject storeysJson(const StoreyForces& f)
{
    QJsonArray bands;
    for (const StoreyBand& b : f.bands) {
        QJsonObject band;
        band.insert("zTop", b.zTop);
        band.insert("S1", b.s1);
        band.insert("S2", b.s2);
        band.insert("qKN", b.qKN);
        band.insert("F0kN", b.f0kN);
        band.insert("F90kN", b.f90kN);
        bands.append(band);
    }
    QJsonObject o;
    o.insert("bandHeight", f.bandHeight);
    o.insert("bands", bands);
    o.insert("V0kN", f.v0kN);
    o.insert("V90kN", f.v90kN);
    o.insert("M0kNm", f.m0kNm);
    o.insert("M90kNm", f.m90kNm);
    return o;
}
} // namespace

void insertLoadsJson(const WindAnalysis& a, QJsonObject& results)
{
    if (a.Kind == BuildingKind::MultiStorey) {
        // Forces from a drag coefficient never read would all be zero.
        if (a.CaComputed)
            results.insert("StoreyForces", storeysJson(storeyForces(a)));
        return;
    }
    results.insert("LocalCpe", localJson(localCoefficients(a)));
    // Held in a variable because the governing loads are picked from the very cases that are
    // written out.
    const std::vector<LoadCase> cases = loadCases(a);
    results.insert("LoadCases", casesJson(cases));
    results.insert("Governing", governingJson(governingLoads(cases)));
}
