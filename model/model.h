// The data layer: the program-wide data and state that is not UI. Every
// folder may read it; it uses only the graphics library below it. What other
// folders may call, one header per area (a file includes the ones it uses;
// this list includes them all):
//
//   model/types.h         mytext, dates, colours, the mytext code constants
//   model/text.h          the mytext encoding, UTF-8 conversion, string helpers
//   model/program.h       language, program and home folders, probe findings, scratch buffers
//   model/colours.h       list colours, colour scheme, palette entries, captions, month names
//   model/feast_tables.h  the feast and name tables of PINS/ and the name catalogues
//   model/inp_file.h      the inp_file document format
//   model/pins_layout.h   the layout of the PINS/ table files, shared with tools/make_pins.py
//   model/world_days.h    the world-day table
//   model/user_files.h    the settings folder, notes, reminders and font choices
//   model/expect.h        expect(cond): loud invariants
#pragma once

#include "model/colours.h"
#include "model/expect.h"
#include "model/feast_tables.h"
#include "model/inp_file.h"
#include "model/pins_layout.h"
#include "model/program.h"
#include "model/text.h"
#include "model/types.h"
#include "model/user_files.h"
#include "model/world_days.h"
