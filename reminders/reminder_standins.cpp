// The reminder windows until they are built: the list closes without a
// choice and the editor as cancelled, so every caller takes its "nothing
// changed" path.
#include "reminders/reminders.h"

int butpers_show(int16_t * /*sort*/, int16_t /*day*/, int16_t /*month*/, int16_t /*year*/) { return -1; }

int pers_inp(int16_t /*new_index*/, int16_t /*edit_index*/, int16_t /*shown_number*/, int16_t /*day*/,
             int16_t /*month*/, int16_t /*year*/) {
  return 0;
}
