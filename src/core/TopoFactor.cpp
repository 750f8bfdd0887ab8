#include "core/TopoFactor.h"
