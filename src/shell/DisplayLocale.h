#pragma once

// Numbers on screen take the decimal separator of the user's locale. A separator that is
// not a single ASCII character falls back to the point.
void useLocaleDecimalSeparator();
