// The reminder record's rules: what a choice of the movable-feast list makes
// of a reminder, what a fixed date makes of it, and a new record counted.
#include "reminders/reminders.h"

#include "engine/engine.h"
#include "model/feast_tables.h"
#include "model/text.h"
#include "model/world_days.h"

namespace {

constexpr int feast_name_glyphs = sizeof(reminder_record::feast_name) - 1;   // and its 255
// The list shows the computed feasts first, then the two family days.
static_assert(mothers_day_choice == computed_feasts && fathers_day_choice == computed_feasts + 1);

}   // namespace

bool reminder_take_feast_choice(reminder_record &r, int feast_choice_index) {
  if (feast_choice_index < 0 || feast_choice_index > fathers_day_choice) return false;
  if (feast_choice_index < computed_feasts) {
    r.reminder_kind = movable_feast_reminder;
    r.movable_row = static_cast<int16_t>(feast_choice_index);
    mystrcpy_lim(r.feast_name, keort[feast_choice_index], feast_name_glyphs);
    r.date = k1see[feast_choice_index];
    return true;
  }
  const bool mother_day = feast_choice_index == mothers_day_choice;
  r.reminder_kind = mother_day ? mothers_day_reminder : fathers_day_reminder;
  r.movable_row = 0;
  mystrcpy_lim(r.feast_name, mother_day ? mother : father, feast_name_glyphs);
  r.date = mother_day ? mo1_dm : fa1_dm;
  return true;
}

void reminder_take_fixed_date(reminder_record &r, day_month date) {
  r.reminder_kind = fixed_date_reminder;
  r.movable_row = 0;
  r.feast_name[0] = MY_END;
  r.date = date;
}

bool count_new_reminder() {
  if (ar_per < 0 || ar_per >= max_reminders) return false;
  ar_per++;
  return save_reminders_file();
}
