/*
 * Compares two records member by member, exactly and without tolerance. Each group function ties
 * members into a tuple of references, sameFields walks two such tuples in step, and the same
 * overloads settle each pair, going into arrays and vectors element by element. A member that no
 * group lists can change without the records being found different.
 */
#include "core/RecordComparison.h"

#include "core/WindAnalysis.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <tuple>
#include <vector>

namespace {

// A result that came out NaN is the same NaN next time: without this, a record with one
// would never match its own report and the report would be built again and again.
template <typename T>
bool same(const T& x, const T& y);
// Declared ahead of the bodies so that a container inside another finds its overload: for standard
// types, argument-dependent lookup searches std, not this namespace.
template <typename T, std::size_t N>
bool same(const std::array<T, N>& x, const std::array<T, N>& y);
template <typename T>
bool same(const std::vector<T>& x, const std::vector<T>& y);

// Has to stand above the container templates: a double brings no argument-dependent lookup, so an
// overload declared after them would be missed and a NaN element would compare unequal through
// plain ==.
bool same(double x, double y)
{
    return x == y || (std::isnan(x) && std::isnan(y));
}

template <typename T>
bool same(const T& x, const T& y)
{
    // A struct that reaches this is compared by its own ==, so the NaN rule does not extend to
    // doubles inside it.
    return x == y;
}

template <typename T, std::size_t N>
bool same(const std::array<T, N>& x, const std::array<T, N>& y)
{
    for (std::size_t i = 0; i < N; ++i)
        if (!same(x[i], y[i]))
            return false;
    return true;
}

template <typename T>
bool same(const std::vector<T>& x, const std::vector<T>& y)
{
    // The loop indexes y by the size of x, so the sizes must match first; two empty vectors are
    // equal.
    if (x.size() != y.size())
        return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (!same(x[i], y[i]))
            return false;
    return true;
}

template <typename Tuple>
bool sameFields(const Tuple& x, const Tuple& y)
{
    // The outer apply unpacks x into xs, the inner one y into ys, and the fold compares them
    // position by position, stopping at the first difference. Tuples of different lengths do not
    // compile.
    return std::apply(
        [&y](const auto&... xs) {
            return std::apply([&xs...](const auto&... ys) { return (same(xs, ys) && ...); }, y);
        },
        x);
}

auto wallFields(const WallCpe& w)
{
    // std::tie copies nothing: the tuple refers into w and must not outlive it.
    return std::tie(w.Wall0A1B1, w.Wall0A2B2, w.Wall0A3B3, w.Wall0C, w.Wall0D, w.Wall90A,
                    w.Wall90B, w.Wall90C1D1, w.Wall90C2D2, w.OutsideTable);
}

auto roofFields(const RoofCpe& r)
{
    return std::tie(r.Roof0EG, r.Roof0FH, r.Roof0IJ, r.Roof90EF, r.Roof90GH, r.Roof90I, r.Roof90J,
                    r.Mono90H, r.Mono90L, r.MonoM90H, r.MonoM90L, r.Mono0H1L1, r.Mono0H2L2,
                    r.Mono0IJ, r.Arch90, r.Arch0, r.OutsideTable);
}

auto inputFields(const WindAnalysis& a)
{
    return std::tie(a.Kind, a.DimA, a.DimB, a.DimH, a.RoofRadio, a.DimTheta, a.DimH1, a.DimP,
                    a.DimPav,
                    a.DimA1, a.DimA2, a.DimB1, a.OpeningArea, a.V0Text, a.V0From,
                    a.V0IsoplethFile, a.MapSpeed, a.PointerX, a.PointerY, a.MarkerX, a.MarkerY,
                    a.SiteLatText, a.SiteLonText, a.SiteCapital, a.DerivedFrom, a.TopoCase,
                    a.S1ZText, a.S1DText, a.S1ThetaText, a.S1Status, a.S1Computed,
                    a.RoughnessOption, a.Roughness, a.ClassOption, a.BuildingClass, a.S2ZText,
                    a.StatGroupOption, a.StatGroup);
}

auto cpiAndJobFields(const WindAnalysis& a)
{
    // ForceUnitText decides the unit pressures are shown in, so "kN" against "kgf" makes two
    // records differ even with the same q.
    return std::tie(a.CpiOption, a.CpiFaces, a.CpiUser0Text, a.CpiUser90Text, a.CpiOptions,
                    a.Cpi0, a.Cpi90, a.CpiCases0, a.CpiCases90, a.CpiFromOpenings0,
                    a.CpiFromOpenings90, a.CpiCaptions, a.CpiResultText, a.CpiOptionsComputed,
                    a.CpiFromOpeningsComputed, a.CpiPairKnown, a.CaWind, a.Trabalho, a.Cliente,
                    a.Obra, a.Responsavel, a.Registro, a.Contratante, a.ForceUnitText, a.LengthUnit,
                    a.FileName);
}

auto resultFields(const WindAnalysis& a)
{
    // Equal inputs do not imply equal results: a refused refreshPressure leaves Vk, q and the memo
    // as they were, so the results are compared too.
    return std::tie(a.V0, a.S1, a.S2, a.S3, a.Vk, a.QKgf, a.QKN, a.QTf, a.Memo, a.Ca0, a.Ca90,
                    a.CaComputed);
}

} // namespace

bool sameReportInputs(const WindAnalysis& a, const WindAnalysis& b)
{
    return sameFields(inputFields(a), inputFields(b)) &&
           sameFields(cpiAndJobFields(a), cpiAndJobFields(b)) &&
           sameFields(resultFields(a), resultFields(b)) &&
           sameFields(wallFields(a.WallCpe), wallFields(b.WallCpe)) &&
           sameFields(roofFields(a.RoofCpe), roofFields(b.RoofCpe));
}
