#include "core/AnalysisInputs.h"
