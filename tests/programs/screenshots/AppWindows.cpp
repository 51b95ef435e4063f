// Windows of app/ (none yet): one line per window, see Screenshots.h.
#include "Screenshots.h"
