// Personal reminders and the date picker: what other folders may call.
#pragma once

#include <cstdint>

// The reminder list window for the selected date (passed on to the editor);
// *sort is the caller's sort mode, read on opening and written back. It adds,
// edits and deletes reminders itself (pers, pers1, ar_per). Returns the index
// of the chosen record, or a negative value when closed without a choice.
int butpers_show(int16_t *sort, int16_t day, int16_t month, int16_t year);
// The reminder editor: a new record (new_index = ar_per, edit_index = -1,
// shown_number = ar_per + 1, the selected date) or record edit_index. Returns
// 1 when the record was written into pers (and, for a fixed date, pers1), 0
// when cancelled or left incomplete; after a new record the caller counts it.
int pers_inp(int16_t new_index, int16_t edit_index, int16_t shown_number, int16_t day, int16_t month,
             int16_t year);
