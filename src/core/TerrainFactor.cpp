#include "core/TerrainFactor.h"
