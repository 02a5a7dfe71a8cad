// Writes a picture of every icon of ICD/ as the program draws them: each
// 32-bit icon at rest (puticon) on the message-box body, hovered
// (putNOTicon) on black, blended (_realputicon) on the main window's beige
// and brown; each 16-bit icon over its windows' grey with its transparent
// part unlit (fontoicW) and lit in yellow. The file name is written under it.
//
//   specimen_icons [out.bmp]     (runs headless unless SDL_VIDEODRIVER is set)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <vector>
#include "model/model.h"
#include "toolkit/toolkit.h"

namespace {

const rgb_triple body{21, 30, 41}, black{0, 0, 0}, beige{231, 227, 181}, brown{86, 77, 60};
const rgb_triple grey{128, 128, 128}, paper{245, 245, 240}, ink{20, 20, 60};

std::vector<std::string> icon_names(const std::string &dir) {
  std::vector<std::string> names;
  if (DIR *d = opendir(dir.c_str())) {
    while (dirent *e = readdir(d)) {
      const std::string n = e->d_name;
      if (n.size() > 4 && (n.ends_with(".ico") || n.ends_with(".icw"))) names.push_back(n);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct placed {
  int w, h;
};

// Draws one icon's variants at (x, y); returns the space taken.
placed draw_specimen(const std::string &dir, const std::string &name, int x, int y) {
  const std::string path = dir + name;
  if (name.ends_with(".icw")) {
    icon16_ptr icon(icWtomem(path.c_str()));
    if (!icon) return {0, 0};
    const int w = icon.get()[0], h = icon.get()[1];
    for (int k = 0; k < 2; k++) {
      const int bx = x + k * (w + 8);
      _bareacls(bx, y, bx + w - 1, y + h - 1, &grey);
      if (k == 0) fontoicW(bx, y, 128, 128, 128, icon.get());
      else fontoicW(bx, y, 255, 255, 0, icon.get());
      puticW(bx, y, icon.get());
    }
    return {2 * w + 8, h};
  }
  icon_ptr icon(icontomem(path.c_str(), 255));
  if (!icon) return {0, 0};
  const int w = static_cast<int>(icon.get()[0]), h = static_cast<int>(icon.get()[1]);
  const rgb_triple *grounds[] = {&body, &black, &beige, &brown};
  for (int k = 0; k < 4; k++) {
    const int bx = x + k * (w + 6);
    _bareacls(bx - 2, y - 2, bx + w + 1, y + h + 1, grounds[k]);
    if (k == 0) _puticon(bx, y, icon.get(), 255);
    else if (k == 1) _putNOTicon(bx, y, icon.get());
    else _realputicon(bx, y, icon.get());
  }
  return {4 * (w + 6), h};
}

}   // namespace

int main(int argc, char **argv) {
  const char *out = argc > 1 ? argv[1] : "icons_specimen.bmp";
  if (!getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_Init(SDL_INIT_VIDEO);
  snprintf(path_name, sizeof path_name, "%s", KALV_BUILD_DIR);
  build_font_table();
  const bool fonts = load_font_files() != 0;

  const int width = 1900, height = 1400;
  setwinoptions("Icon specimen", -1, -1, -1);
  initwindow(width, height);
  getviewsettings(&info);
  _bareacls(0, 0, width - 1, height - 1, &paper);

  const std::string dir = std::string(KALV_BUILD_DIR) + "ICD/";
  int x = 10, y = 10, row_height = 0, drawn = 0;
  for (const std::string &name : icon_names(dir)) {
    int w = 0, h = 0;
    if (name.ends_with(".icw")) {
      icon16_ptr probe(icWtomem((dir + name).c_str()));
      if (probe) w = 2 * probe.get()[0] + 8, h = probe.get()[1];
    } else {
      icon_ptr probe(icontomem((dir + name).c_str(), 255));
      if (probe) w = 4 * (static_cast<int>(probe.get()[0]) + 6), h = static_cast<int>(probe.get()[1]);
    }
    if (w == 0) {
      printf("could not load %s\n", name.c_str());
      continue;
    }
    const int cell_w = std::max(w, 150) + 14;
    if (x + cell_w > width) {
      x = 10;
      y += row_height + 26;
      row_height = 0;
    }
    draw_specimen(dir, name, x, y);
    if (fonts) _outsouv_col(x, y + h + 3, name.c_str(), 0, &ink, &paper);
    x += cell_w;
    row_height = std::max(row_height, h);
    drawn++;
  }
  refresh();
  const int bottom = std::min(height - 1, y + row_height + 24);
  const std::vector<unsigned char> picture = imagefile_bytes(0, 0, width - 1, bottom);
  const bool ok =
      !picture.empty() && write_file_whole(out, picture.data(), picture.size(), write_place::document) == write_done;
  printf("%d icons, %s %s\n", drawn, out, ok ? "written" : "NOT written");
  free_font_table();
  restorecrtmode();
  SDL_Quit();
  return ok ? 0 : 1;
}
