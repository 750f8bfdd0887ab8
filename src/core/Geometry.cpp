#include "core/Geometry.h"
