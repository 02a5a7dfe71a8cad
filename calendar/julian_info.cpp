// The Info icon: the weekday that the selected date, or the day last typed
// for GO TO, had in the Julian calendar that Greece kept until 1923, put on
// the clipboard as one line and shown in a message. Nothing of the window
// changes.
#include "calendar/main_window.h"

#include "dialogs/dialogs.h"
#include "model/program.h"
#include "model/text.h"

void show_julian_report(main_window_state &w) {
  const modal_pointer own_pointer;
  // The typed day counts for this one report, whatever it says.
  const auto report = julian_weekday_report(w.cal.sel, w.cal.julian_day, keyb_gr);
  switch (report.outcome) {
    case julian_report::out_of_range: return;
    case julian_report::never_existed: information(0, report.message_1.c_str(), nullptr); break;
    case julian_report::report: {
      mytext line[256];
      normtext_tomy(report.clipboard_line.c_str(), line);
      mytext_toclipboard(line);   // a failure there is reported by the call
      information(0, report.message_1.c_str(), report.message_2.c_str());
      break;
    }
  }
  show_pointer(w);
}
