#include "core/MapSpeed.h"
