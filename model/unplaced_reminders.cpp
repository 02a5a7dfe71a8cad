// Reminders on a movable feast the table no longer has. They go beside
// UserToDo.dat into UserToDo.dat.unplaced, a file of the same form (a count,
// then 150-byte records), each record as the file held it, behind the
// records it holds already. A record it holds already (a start-up killed
// before UserToDo.dat was saved without it, another run's start that added
// it) is not added again. UserToDo.dat is then saved without them, and the
// user told of each record added: once.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include "model/text.h"
#include "model/user_files_internal.h"

namespace user_files {

namespace {

constexpr const char *unplaced_file_name = "UserToDo.dat.unplaced";
// How often the records are added to the side file that another run's
// save put in place meanwhile.
constexpr int unplaced_tries = 3;

// The side file as it is now with the records it lacks behind its own, in
// `data`, `added` getting those; false, after its box, when the file is not
// of its form or has no count for more.
bool records_added(const std::string &path, const std::vector<bytes> &records, bytes &data,
                   std::vector<const bytes *> &added) {
  const file_content file = read_user_file(path);
  data = file.state == file_state::read ? file.data : bytes{0, 0};
  int16_t count = -1;
  if (data.size() >= 2) memcpy(&count, data.data(), 2);
  if (file.state == file_state::unusable || count < 0 || data.size() != 2 + count * sizeof(reminder_record)) {
    box(path, nullptr);
    return false;
  }
  const size_t held = data.size();
  for (const bytes &r : records) {
    bool there = false;
    for (size_t at = 2; at < held && !there; at += sizeof(reminder_record))
      there = std::equal(r.begin(), r.end(), data.begin() + static_cast<ptrdiff_t>(at));
    if (there) continue;
    if (count == INT16_MAX) {   // no count for more
      added.clear();
      box(path, nullptr);
      return false;
    }
    data.insert(data.end(), r.begin(), r.end());
    count++;
    added.push_back(&r);
  }
  memcpy(data.data(), &count, 2);
  return true;
}

}   // namespace

// The box's catalogue text names the file; its own text is the feast, then
// the reminder's text: the box cuts what passes its last line, and the feast
// is read whole however long the text is. The console has both.
void tell_unplaced(const bytes &record) {
  reminder_record r{};
  memcpy(&r, record.data(), sizeof r);
  end_text(r.text);
  end_text(r.feast_name);
  char text[2 * sizeof r.text + 1], feast[2 * sizeof r.feast_name + 1];   // two UTF-8 bytes a letter
  mytext_tonorm(r.text, text, sizeof text - 1);
  mytext_tonorm(r.feast_name, feast, sizeof feast - 1);
  const std::string which = feast + std::string(" - \"") + text + "\"";
  console_error("%s: the reminder %s is on a feast the calendar no longer has; it is kept in %s\n",
                console_path(settings_path("UserToDo.dat")).c_str(), which.c_str(),
                console_path(settings_path(unplaced_file_name)).c_str());
  report_message(msg::reminder_unplaced, which.c_str(), nullptr);
}

bool keep_unplaced(const std::vector<bytes> &records, std::vector<const bytes *> &added) {
  if (records.empty()) return true;
  const std::string path = settings_path(unplaced_file_name);
  // Another run's save may put its side file at the name right after this
  // one's rename (NFS answered it ENOENT, its reply lost): that file stays,
  // and is read again for the records it lacks.
  for (int tries = 0; tries < unplaced_tries; tries++) {
    added.clear();
    bytes data;
    if (!records_added(path, records, data, added)) return false;
    if (added.empty()) return true;
    const write_result written = write_file_whole(path, data.data(), data.size());
    if (written == write_done) return true;
    if (written != write_replaced) {
      added.clear();
      box(path, check_disk);
      return false;
    }
    say_replaced(path);
  }
  added.clear();
  console_error(
      "%s: another run's file took its place right after each of this run's saves; the reminders are not added "
      "to it\n",
      console_path(path).c_str());
  box(path, nullptr);
  return false;
}

}   // namespace user_files
