/*
 * Runs the program's own loaders against the build folder for tests. The font and letter loaders
 * first set path_name, while load_tables relies on an earlier call having done so.
 */
#include "support/program_data.h"

#include <cstdio>
#include "model/model.h"
#include "support/harness.h"
#include "toolkit/toolkit.h"

namespace th {

bool load_fonts() {
  snprintf(path_name, sizeof path_name, "%s", build_path("").c_str());
  free_font_table();
  build_font_table();
  const bool loaded = load_font_files() == 1;
  // Set even when loading failed, so gouv follows the rebuilt table rather than the freed one.
  gouv = myfont[1];
  return loaded;
}

bool load_letters() {
  snprintf(path_name, sizeof path_name, "%s", build_path("").c_str());
  return load_unico() == 1;
}

bool load_first_font_and_letters() {
  snprintf(path_name, sizeof path_name, "%s", build_path("").c_str());
  free_font_table();
  build_font_table();
  mem_Font[0] = pro_lumetafont(0, myfont_file[0]);
  // Leaves gouv as it was and the letters unloaded.
  if (!mem_Font[0]) return false;
  gouv = souv;
  return load_unico() == 1;
}

bool open_text_window(int w, int h) {
  open_window(w, h);
  const bool loaded = load_fonts();
  load_unico();
  return loaded;
}

bool load_tables() {
  set_menu_captions();
  const bool loaded = load_calendar_tables();
  build_world_day_table();
  return loaded;
}

}   // namespace th
