/*
 * Sets the starting state of the analysis record, finds its input texts by Field and words the S1
 * status. Both text() overloads go through one table of member pointers, so a field is read and
 * written in the same string.
 */
#include "core/WindAnalysis.h"

#include "core/NumberFormat.h"

#include <array>
#include <stdexcept>

WindAnalysis::WindAnalysis()
{
    OpeningArea.fill("0");
    // Must come before the calls below, since it would switch their fields back on.
    FieldEnabled.fill(true);
    // At start the θ radio is checked, so h1 is the derived one.
    setFieldEnabled(Field::DimH1, false);
    // The user's Cpi values are typed only with their option selected.
    setFieldEnabled(Field::Cpi1, false);
    setFieldEnabled(Field::Cpi2, false);
}

namespace {
// The record's text of each field, in the order of Field; the hidden helper edit has none.
using TextMember = std::string WindAnalysis::*;
// Matched to Field by position alone: a field added or moved there needs the same change here, or
// text() returns another field's string. Entries left out at the end become null.
constexpr std::array<TextMember, kFieldCount> kFieldTexts = {
    &WindAnalysis::DimA,
    &WindAnalysis::DimB,
    &WindAnalysis::DimH,
    &WindAnalysis::DimTheta,
    &WindAnalysis::DimH1,
    &WindAnalysis::DimP,
    &WindAnalysis::DimA1,
    &WindAnalysis::DimA2,
    &WindAnalysis::DimB1,
    &WindAnalysis::V0Text,
    &WindAnalysis::S1ZText,
    &WindAnalysis::S1DText,
    &WindAnalysis::S1ThetaText,
    &WindAnalysis::S2ZText,
    &WindAnalysis::CpiUser0Text,
    &WindAnalysis::CpiUser90Text,
    &WindAnalysis::DimPav,
    nullptr,
};

TextMember textMember(Field f)
{
    // A value beyond the table throws std::out_of_range here; a null entry throws
    // std::invalid_argument below.
    const TextMember member = kFieldTexts.at(static_cast<std::size_t>(f));
    if (!member)
        throw std::invalid_argument("field without a text in the record");
    return member;
}
} // namespace

const std::string& WindAnalysis::text(Field f) const
{
    return this->*textMember(f);
}

std::string& WindAnalysis::text(Field f)
{
    // Returns the member itself, so assigning to the result changes the record.
    return this->*textMember(f);
}

std::string s1RefusalText(S1State state)
{
    switch (state) {
    case S1State::NegativeTheta:
        return "θ não pode ser negativo";
    case S1State::InvalidZ:
        return "Z não é um valor numérico válido";
    case S1State::InvalidD:
        return "d não é um valor numérico válido";
    case S1State::InvalidTheta:
        return "θ não é um valor numérico válido";
    case S1State::NegativeZ:
        return "Z não pode ser negativo";
    case S1State::NonPositiveD:
        return "d deve ser maior que zero";
    // NotComputed, MissingData and Computed are not refusals and give an empty text.
    default:
        return {};
    }
}

std::string s1StatusCaption(const WindAnalysis& a)
{
    switch (a.S1Status) {
    case S1State::NotComputed:
        return "Não Calculado";
    case S1State::MissingData:
        return "Faltam dados para computar a resposta";
    case S1State::Computed:
        return formatDisplay(a.S1, 2);
    // The states left are the refusals, so both functions share one wording.
    default:
        return s1RefusalText(a.S1Status);
    }
    return {};
}
