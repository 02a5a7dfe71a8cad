// Test support: the program-folder data of the build folder, loaded the way
// start-up loads it, so that tests can draw text.
#pragma once

namespace th {

// Points path_name at the build folder and loads the 48 fonts into their
// slots (the table step, then the loading step), with gouv at slot 1. Safe
// to call again: the previous blocks are freed first. Returns false when a
// font did not load.
bool load_fonts();

// Points path_name at the build folder and loads only the Greek letter table
// GrUni.txt: what the text conversions need. Returns false when it did not load.
bool load_letters();

// Points path_name at the build folder and loads only font slot 0 (gouv at
// it) and the Greek letter table GrUni.txt: what the table loaders and the
// text conversions need. Safe to call again. Returns false when either did
// not load.
bool load_first_font_and_letters();

// Opens the test window of w x h (see open_window) and loads the fonts
// (load_fonts) and the Greek letter table: what drawing text needs. Returns
// false when a font did not load.
bool open_text_window(int w, int h);

// The month names and menu captions, the feast and name tables and the world
// days of the build folder, as start-up loads them (path_name must point at
// the build folder). Returns false when a table did not load.
bool load_tables();

}   // namespace th
