#include "core/InternalPressure.h"

#include "core/CWindAnalysis.h"

void RadioButton17Click(CWindAnalysis& a)
{
    const bool user = a.cpiChoiceIs(CpiChoice::UserValues);
    a.setFieldEnabled(Field::Cpi1, user);
    a.setFieldEnabled(Field::Cpi2, user);
}
