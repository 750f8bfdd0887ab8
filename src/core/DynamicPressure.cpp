#include "core/DynamicPressure.h"
