// Main calendar window and calendar computations: what other folders may call.
#pragma once

#include "toolkit/toolkit.h"

/*=== main calendar window (main_window.cpp) ===*/
