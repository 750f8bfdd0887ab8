/*
 * Gives the analysis record its starting state, maps each Field to the member that holds its text,
 * and words the outcome of S1. Input code reads and writes fields through the reference text()
 * returns, so the record holds the only copy of each text. s1StatusCaption builds on
 * s1RefusalText, so a refusal reads the same wherever either is used.
 */
#include "core/CWindAnalysis.h"

#include "core/NumberFormat.h"

#include <stdexcept>

CWindAnalysis::CWindAnalysis()
{
    OpeningArea.fill("0");
    FieldEnabled.fill(true);
    // At start the θ radio is checked, so h1 is the derived one.
    setFieldEnabled(Field::DimH1, false);
    // The user's Cpi values are typed only with their option selected.
    setFieldEnabled(Field::Cpi1, false);
    setFieldEnabled(Field::Cpi2, false);
}

const std::string& CWindAnalysis::text(Field f) const
{
    // The other overload only picks a member and writes nothing, so the cast lets one switch serve
    // both without changing a const record.
    return const_cast<CWindAnalysis*>(this)->text(f);
}

std::string& CWindAnalysis::text(Field f)
{
    switch (f) {
    case Field::DimA:
        return DimA;
    case Field::DimB:
        return DimB;
    case Field::DimH:
        return DimH;
    case Field::DimTeta:
        return DimTheta;
    case Field::DimH1:
        return DimH1;
    case Field::DimP:
        return DimP;
    case Field::DimA1:
        return DimA1;
    case Field::DimA2:
        return DimA2;
    case Field::DimB1:
        return DimB1;
    case Field::V0:
        return V0Text;
    case Field::S1Z:
        return S1ZText;
    case Field::S1D:
        return S1DText;
    case Field::S1Theta:
        return S1ThetaText;
    case Field::S2Z:
        return S2ZText;
    case Field::Cpi1:
        return CpiUser0Text;
    case Field::Cpi2:
        return CpiUser90Text;
    case Field::Helper:
        break;
    }
    // Reached by Helper, whose case breaks out of the switch, and by any value that has no case.
    throw std::invalid_argument("field without a text in the record");
}

std::string s1RefusalText(S1State state)
{
    switch (state) {
    case S1State::NegativeTheta:
        return "Theta não pode ser negativo";
    case S1State::InvalidZ:
        return "Z não é um valor numérico válido";
    case S1State::InvalidD:
        return "d não é um valor numérico válido";
    case S1State::InvalidTheta:
        return "Theta não é um valor numérico válido";
    case S1State::NegativeZ:
        return "Z não pode ser negativo";
    case S1State::NonPositiveD:
        return "d deve ser maior que zero";
    default:
        // Empty for states that are not refusals; s1StatusCaption words those itself before
        // falling back on this function.
        return {};
    }
}

std::string s1StatusCaption(const CWindAnalysis& a)
{
    switch (a.S1Status) {
    case S1State::NotComputed:
        return "Não Calculado";
    case S1State::MissingData:
        return "Faltam dados para computar a resposta";
    case S1State::Computed:
        return formatDisplay(a.S1, 2);
    default:
        return s1RefusalText(a.S1Status);
    }
    return {};
}
