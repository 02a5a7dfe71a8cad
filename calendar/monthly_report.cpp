// The monthly report: the selected month's report text written as one file
// in the user's Documents folder, then the offer to open it in the report
// editor (or, with no editor installed, where it lies).
#include <string>
#include "calendar/calendar.h"
#include "calendar/main_window.h"

#include "dialogs/dialogs.h"
#include "engine/engine.h"
#include "model/colours.h"
#include "model/program.h"
#include "model/text.h"
#include "model/user_files.h"

calendar_box_calls calendar_boxes = {information, alert, Open_Report_Link};

namespace {

/*=== texts ===*/
constexpr const char *year_refused = "Καθορίστε έτος από το 2000 και μετά !";
constexpr const char *saved_in = "Η μηνιαία αναφορά σώθηκε στο αρχείο :\n";
constexpr const char *show_it_now = "Θέλετε να δείτε τώρα την αναφορά ;";
constexpr const char *ready_in = "Αναφορά Έτοιμη! Βλ. αρχείο :";

}   // namespace

bool monthly_report(const selected_date &sel) {
  if (sel.sel_year < first_panel_year) {
    calendar_boxes.information(0, year_refused, nullptr);
    return false;
  }
  // The Documents folder (empty when the home folder has none), the Greek
  // month abbreviation and the year: "Φεβ.2024.txt".
  const std::string path = text_printf("%s%s%s%hu.txt", user_path, eggr_str, omonth[sel.sel_month],
                                       static_cast<unsigned short>(sel.sel_year));
  // Built whole in memory and written once, through a synced temporary file
  // renamed over an older report: a failed write leaves no half report and
  // is never announced as a ready one. What killed saves left in the folder
  // goes first. A report that another file took the place of right after
  // its save is written beside it, and that file is the one offered.
  const std::string text = monthly_report_text(sel.sel_year, sel.sel_month, sel.month_days);
  const document_written report = save_document(path, text.data(), text.size());
  if (report.result != write_done) {
    calendar_boxes.information(in_user_language(report.beside ? msg::document_replaced : msg::file_failed),
                               path.c_str(), nullptr);
    return false;
  }
  if (report.beside) {
    calendar_boxes.information(in_user_language(msg::document_saved_aside), report.path.c_str(), nullptr);
  }
  if (ORL) {
    const std::string where = saved_in + report.path;
    if (calendar_boxes.alert(0, where.c_str(), show_it_now) == 1) calendar_boxes.open_report(report.path.c_str());
  } else {
    calendar_boxes.information(0, ready_in, report.path.c_str());
  }
  return true;
}
