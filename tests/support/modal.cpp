/*
 * Plays a script into a modal call that runs on the same thread. The building methods append items
 * to items_; modal_scope then installs step() as the source the program's wait turns to, and
 * step() takes one item per call, with next_ as its place. Events go into SDL's queue, actions run
 * at once and clock items move the test clock. When the items are used up and no answer key is
 * set, step() throws script_ended through the call and ran_out() reports it; after a normal
 * return, returned() reports what is left.
 */
#include "support/modal.h"

#include <cstring>
#include <gtest/gtest.h>

namespace th {

namespace {

constexpr Uint64 CLOCK_START = 1'000'000;   // the test clock at the start of each call, in ms
constexpr int CALL_LIMIT_S = 30;   // a call that neither waits nor ends
constexpr Uint32 ANSWERING_STEP_MS = 100;   // time passing for a pause while answering boxes

std::string key_label(const char *what, SDL_Keycode k) { return std::string(what) + " " + SDL_GetKeyName(k); }
std::string point(int x, int y) { return " (" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

std::string file_line(const std::source_location &at) {
  const char *file = at.file_name();
  const char *slash = strrchr(file, '/');
  return std::string(slash ? slash + 1 : file) + ":" + std::to_string(at.line());
}

}   // namespace

/*=== building ===*/

Events &Events::add(item it) {
  if (collecting_) throw std::logic_error("only input events may go in a burst");
  items_.push_back(std::move(it));
  return *this;
}

Events &Events::add_events(std::vector<SDL_Event> events, std::string label, const where &at) {
  // Inside burst() the events join the arrival being filled; their label and place are dropped,
  // since the burst becomes one item with its own.
  if (collecting_) {
    collecting_->insert(collecting_->end(), events.begin(), events.end());
    return *this;
  }
  return add({kind::events, std::move(events), {}, 0, std::move(label), at});
}

Events &Events::key(SDL_Keycode k, Uint16 mod, where at) {
  return add_events({key_event(k, true, mod), key_event(k, false, mod)}, key_label("key", k), at);
}
Events &Events::key_down(SDL_Keycode k, Uint16 mod, where at) {
  return add_events({key_event(k, true, mod)}, key_label("key down", k), at);
}
Events &Events::key_up(SDL_Keycode k, Uint16 mod, where at) {
  return add_events({key_event(k, false, mod)}, key_label("key up", k), at);
}
Events &Events::keys(std::string_view ascii, where at) {
  // SDL's keycodes for printable characters equal their ASCII codes, with letters in lower case,
  // so 'a' is SDLK_a.
  for (char c : ascii) key(static_cast<SDL_Keycode>(c), 0, at);
  return *this;
}
Events &Events::text(const char *utf8, where at) {
  return add_events({text_event(utf8)}, std::string("text \"") + utf8 + "\"", at);
}
Events &Events::click(int x, int y, int button, int clicks, where at) {
  return add_events({button_event(x, y, true, button, clicks), button_event(x, y, false, button, clicks)},
                    "click" + point(x, y), at);
}
Events &Events::press(int x, int y, int button, int clicks, where at) {
  return add_events({button_event(x, y, true, button, clicks)}, "press" + point(x, y), at);
}
Events &Events::release(int x, int y, int button, where at) {
  return add_events({button_event(x, y, false, button)}, "release" + point(x, y), at);
}
Events &Events::move(int x, int y, Uint32 buttons, where at) {
  return add_events({motion_event(x, y, buttons)}, "move" + point(x, y), at);
}
Events &Events::wheel(int dy, where at) { return add_events({wheel_event(dy)}, "wheel " + std::to_string(dy), at); }
Events &Events::window(Uint8 event, where at) {
  return add_events({window_event(event)}, "window event " + std::to_string(event), at);
}
Events &Events::quit(where at) { return add_events({quit_event()}, "quit", at); }

Events &Events::burst(const std::function<void(Events &)> &fill, where at) {
  if (collecting_) throw std::logic_error("a burst inside a burst");
  std::vector<SDL_Event> all;
  collecting_ = &all;
  fill(*this);
  // Has to be cleared before add(), which throws while a burst is being collected.
  collecting_ = nullptr;
  return add({kind::events, std::move(all), {}, 0, "burst", at});
}

Events &Events::mods(int mod, where at) {
  return add({kind::action, {}, [mod] { bgi_set_test_modstate(mod); }, 0, "modifiers " + std::to_string(mod), at});
}
Events &Events::hold(SDL_Scancode sc, bool down, where at) {
  return add({kind::action,
              {},
              [sc, down] { bgi_set_test_key(sc, down); },
              0,
              std::string(down ? "hold " : "let go of ") + SDL_GetScancodeName(sc),
              at});
}
Events &Events::mouse(int x, int y, Uint32 buttons, where at) {
  return add({kind::action, {}, [=] { bgi_set_test_mouse(x, y, buttons); }, 0, "mouse state" + point(x, y), at});
}
Events &Events::advance(Uint32 ms, where at) {
  return add({kind::clock, {}, {}, ms, "advance " + std::to_string(ms) + " ms", at});
}
Events &Events::check(std::function<void()> fn, where at) {
  return add({kind::action, {}, std::move(fn), 0, "check", at});
}
// Sets a mode and adds no item, so its place in the chain makes no difference and a later call
// replaces the key.
Events &Events::keep_answering(SDL_Keycode k, where) {
  answering_ = true;
  answer_key_ = k;
  return *this;
}

/*=== running ===*/

void Events::step(bgi_wait_kind waiting) {
  if (next_ == items_.size()) {
    if (answering_ && waiting == bgi_wait_kind::event) {
      push_key(answer_key_, true);
      push_key(answer_key_, false);
      return;
    }
    // This wait is not one for an event, so time moves instead of a key being sent: five steps
    // cover a 500 ms pause.
    if (answering_) {
      bgi_advance_test_clock(ANSWERING_STEP_MS);
      return;
    }
    const char *what = waiting == bgi_wait_kind::event   ? "the program waits for an event"
                       : waiting == bgi_wait_kind::input ? "the program waits for input"
                                                         : "the program pauses (advance the clock past the pause)";
    // next_ is 0 here just when the script has no items; next_ - 1 would then wrap round, so no
    // item is described.
    throw script_ended(std::string(what) + (next_ == 0 ? ", and the script is empty"
                                                       : " after the last item of the script, " + describe(next_ - 1)));
  }
  // next_ moves on before the item runs, so taken() - 1 names the item at work or last done. The
  // reference points into items_, which must not grow while the item runs.
  item &it = items_[next_++];
  switch (it.what) {
    case kind::events:
      for (SDL_Event e : it.events) {
        // The id is filled in again, on a copy, because the window current now may not be the one
        // that was current when the script was written.
        fill_window_id(e);
        SDL_PushEvent(&e);
      }
      break;
    case kind::action: it.act(); break;
    case kind::clock: bgi_advance_test_clock(it.ms); break;
  }
}

size_t Events::left() const { return items_.size() - next_; }

std::string Events::describe(size_t i) const { return items_[i].label + " (" + file_line(items_[i].at) + ")"; }

modal_scope::modal_scope(Events &script) : script_(script), limit_(CALL_LIMIT_S, "a modal call that never waits") {
  // The source holds this scope's address, so the destructor has to take it out before the scope
  // is gone.
  bgi_set_test_source([this](bgi_wait_kind waiting) { script_.step(waiting); });
  bgi_set_test_clock(CLOCK_START);
}

modal_scope::~modal_scope() {
  bgi_set_test_source({});
  bgi_clear_test_clock();
}

void modal_scope::ran_out(const script_ended &e) const {
  // Without a taken item there is no line of the script to point at, and taken() - 1 would wrap.
  if (script_.taken() == 0) {
    ADD_FAILURE() << e.what();
    return;
  }
  const auto &at = script_.place(script_.taken() - 1);
  ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line())) << e.what();
}

void modal_scope::returned() const {
  if (script_.left() == 0) return;
  // taken() is also the index of the first unused item: with three items and one used, left() is 2
  // and index 1 is named.
  const size_t first = script_.taken();
  const auto &at = script_.place(first);
  ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line()))
      << "the call returned with " << script_.left() << " item(s) of its script unused, from "
      << script_.describe(first);
}

}   // namespace th
