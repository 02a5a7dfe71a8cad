// The graphics and text toolkit: what other folders may call, one header per
// area. A file includes the headers of the areas it uses; this list includes
// them all, for a tool that wants the whole toolkit.
//
//   toolkit/ui_state.h   the event record sdlev and the drawing area info
//   toolkit/fonts.h      the 48 bitmap fonts, their loader and the font-name list
//   toolkit/render.h     text renderers: mytext lines and C strings
//   toolkit/textbox.h    word-wrapped text boxes and their layout pieces
//   toolkit/fills.h      area fills and the closing wipe
//   toolkit/icons.h      icons: loaders, draws, BMP converters
//   toolkit/sorting.h    index sorting and the name keys
//   toolkit/tooltips.h   hover tooltips
//   toolkit/rubber.h     rubber bands and the thumb-drag reading
//   toolkit/hold_repeat.h  the press-and-hold repeat of the arrow buttons
//   toolkit/console.h    console and time-text helpers
//
// Internal to the folder: toolkit/blend.h.
#pragma once

#include "toolkit/console.h"
#include "toolkit/fills.h"
#include "toolkit/fonts.h"
#include "toolkit/hold_repeat.h"
#include "toolkit/icons.h"
#include "toolkit/render.h"
#include "toolkit/rubber.h"
#include "toolkit/sorting.h"
#include "toolkit/textbox.h"
#include "toolkit/tooltips.h"
#include "toolkit/ui_state.h"
