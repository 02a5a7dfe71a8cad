// Main calendar window and calendar computations: what other folders may call.
#pragma once

#include "toolkit/toolkit.h"

/*=== main calendar window (main_window.cpp) ===*/
// Runs the main window's event loop until the window is closed, SDL reports
// quit or the menu's exit entry is chosen; the argument is not used (start-up
// passes -1). Restores gouv and the list colours before it returns.
void lumeta_calendar(int16_t unused);
