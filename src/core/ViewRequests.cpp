#include "core/ViewRequests.h"
