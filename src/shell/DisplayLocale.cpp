/*
 * Hands the default locale's decimal point, filtered by displaySeparatorFor, to number formatting.
 */
#include "shell/DisplayLocale.h"

#include "core/NumberFormat.h"

#include <QLocale>

void useLocaleDecimalSeparator()
{
    setDisplayDecimalSeparator(displaySeparatorFor(QLocale().decimalPoint().toStdString()));
}
