// What the two spare list windows share (internal to spare/): the items of a
// mytext_list and the descriptor of the list-window engine that shows them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "lists/lists.h"
#include "model/types.h"

// What a spare list window keeps for the whole run: its place and rows, and
// its font (slot 4 until the user chooses one in the window).
struct spare_list_memory {
  list_place place;
  int32_t font = 0;
  bool font_chosen = false;
};
// Each window's own (button_show.cpp, mulbutton_show.cpp); tests reset them.
extern spare_list_memory button_show_memory;
extern spare_list_memory mulbutton_show_memory;

// Where each item starts: one item per 255 among the first `bytes` bytes, at
// most 65,533; the bytes after the last 255 belong to no item.
std::vector<uint32_t> spare_list_items(const mytext *list, uint16_t bytes);

// The list as both windows show it: the items, list order or the name key,
// the frame and colours, the width for max_glyphs glyphs, the tooltips, the
// search subject, and the right-button help of the sort and direction icons
// (and, with delete_help, of the delete icon).
struct spare_list {
  const mytext *list;
  std::vector<uint32_t> starts;
  std::string search_tip;
  list_descriptor desc;

  spare_list(spare_list_memory &memory, const mytext *items, uint16_t bytes, uint16_t max_glyphs, const mytext *title,
             int16_t *sort_mode, bool with_delete, int16_t search_subject, bool delete_help);
  spare_list(const spare_list &) = delete;
  spare_list &operator=(const spare_list &) = delete;
  const mytext *item(int d) const { return list + starts[static_cast<size_t>(d)]; }
};
// The right-button help over the sort, direction and delete icons; true when
// the event was such a press (the engine then leaves it alone).
bool spare_list_right_help(list_window &w, const SDL_Event &ev, bool delete_help);
