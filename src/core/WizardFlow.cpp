#include "core/WizardFlow.h"
