// Start-up and calendar data: what other folders may call.
// Each section belongs to one area and is kept in the .cpp file its banner names.
#pragma once

#include "toolkit/toolkit.h"

/*=== process entry, start-up order and exit (entry.cpp) ===*/

/*=== environment probes (probes.cpp) ===*/

/*=== settings folder and user files (user_files.cpp) ===*/

/*=== calendar data tables and name lists (tables.cpp) ===*/

/*=== world-day table (world_days.cpp) ===*/

/*=== colour scheme, menu captions and month names (colours.cpp) ===*/
