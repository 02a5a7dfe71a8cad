// The command line: --help and --version, the calendar of a span of years as
// an iCalendar file (--ics) and one day as text (--day). These run beside
// the window, even while one is open: they read the program folder's tables
// and the user's reminders, write none of the user's files, take no lock and
// never start SDL, so they need no display.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <getopt.h>
#include <memory>
#include <string>
#include <vector>
#include "engine/engine.h"
#include "generated/version.h"
#include "model/colours.h"
#include "model/feast_tables.h"
#include "model/program.h"
#include "model/text.h"
#include "model/user_files.h"
#include "model/world_days.h"
#include "startup/startup.h"

namespace {

constexpr const char *help_text =
    "Usage: kalvento [OPTION]...\n"
    "Χρήση: kalvento [ΕΠΙΛΟΓΗ]...\n"
    "\n"
    "Without an option, opens the calendar's window.\n"
    "Χωρίς επιλογή ανοίγει το παράθυρο του ημερολογίου.\n"
    "\n"
    "  --ics [YEAR|YEAR-YEAR] [-o FILE]\n"
    "      The feasts, names, world days and your reminders of the years\n"
    "      (this year and the next by default; 2000 to 2500) as an iCalendar\n"
    "      file, on standard output or in FILE (also -oFILE, --output FILE;\n"
    "      a FILE of '-' is standard output; a second -o must name the same\n"
    "      FILE).\n"
    "      Οι εορτές, τα ονόματα, οι παγκόσμιες ημέρες και οι υπενθυμίσεις\n"
    "      σας των ετών (φέτος και του χρόνου, αν δεν δοθούν· 2000 έως 2500)\n"
    "      ως αρχείο iCalendar, στην τυπική έξοδο ή στο FILE (και\n"
    "      -oFILE, --output FILE· το FILE '-' είναι η τυπική έξοδος· ένα\n"
    "      δεύτερο -o πρέπει να δίνει το ίδιο FILE).\n"
    "  --day [YYYY-MM-DD]\n"
    "      The day (today by default) as the day's panel shows it, as text.\n"
    "      Η ημέρα (σήμερα, αν δεν δοθεί) όπως τη δείχνει το πλαίσιο της\n"
    "      ημέρας, ως κείμενο.\n"
    "  --help     this text / αυτό το κείμενο\n"
    "  --version  the version / η έκδοση\n"
    "\n"
    "A value may also follow '=' (--ics=2027), a long option may be shortened\n"
    "(--vers), and '--' ends the options.\n"
    "Μια τιμή δίνεται και μετά από '=' (--ics=2027), μια μακριά επιλογή\n"
    "συντομεύεται (--vers), και το '--' τελειώνει τις επιλογές.\n"
    "\n"
    "Exit status: 0 done, 1 a file could not be read or written, 2 a wrong\n"
    "option or value.\n"
    "Κατάσταση εξόδου: 0 επιτυχία, 1 ένα αρχείο δεν διαβάστηκε ή δεν γράφτηκε,\n"
    "2 λάθος επιλογή ή τιμή.\n"
    "\n"
    "Examples / Παραδείγματα:\n"
    "  kalvento --ics -o ~/kalvento.ics\n"
    "  kalvento --ics 2027-2030 > eortes.ics\n"
    "  notify-send \"$(kalvento --day)\"\n";

constexpr int status_failed = 1;
constexpr int status_usage = 2;

/*=== reading the arguments ===*/

command_line usage_error(std::string line, bool try_help) {
  command_line c;
  c.kind = command_line::usage_error;
  c.error = "kalvento: " + line;
  if (try_help) c.error += "\nTry 'kalvento --help' for more information.";
  return c;
}

// A year of digits alone, -1 when it is not one.
int year_of(const std::string &text) {
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stoi(text);
}

bool in_range(int year) { return year >= first_panel_year && year <= max_year; }

// "YEAR" or "YEAR-YEAR" into c's span; "" or the error's line.
std::string read_span(const std::string &text, command_line &c) {
  const size_t dash = text.find('-');
  const std::string first = text.substr(0, dash), last = dash == std::string::npos ? first : text.substr(dash + 1);
  c.first_year = year_of(first);
  c.last_year = year_of(last);
  if (c.first_year < 0 || c.last_year < 0)
    return console_quoted(text) + " is not a year or a span of years (YEAR-YEAR)";
  for (int year : {c.first_year, c.last_year})
    if (!in_range(year)) return text_printf("the year %d is outside 2000-2500", year);
  if (c.first_year > c.last_year) return "the span " + console_quoted(text) + " is written backwards";
  return "";
}

// "YYYY-MM-DD" into c.date; "" or the error's line.
std::string read_date(const std::string &text, command_line &c) {
  int year = 0, month = 0, day = 0, end = 0;
  if (text.size() != 10 || sscanf(text.c_str(), "%4d-%2d-%2d%n", &year, &month, &day, &end) != 3 || end != 10 ||
      text[4] != '-' || text[7] != '-' || text.find_first_not_of("0123456789-") != std::string::npos)
    return console_quoted(text) + " is not a date (YYYY-MM-DD)";
  if (!in_range(year)) return "the date " + text + " is outside the years 2000-2500";
  if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month))
    return "the date " + text + " does not exist";
  c.date = {year, month, day};
  return "";
}

// The long options' codes lie past every character, so that getopt's
// optopt tells a long option's fault from a short one's. No two names share
// a first letter: no prefix is ambiguous, and getopt's fault of an
// ambiguous prefix needs no line here.
enum option_code { opt_help = 256, opt_version, opt_ics, opt_day, opt_output };
constexpr option long_options[] = {
    {"help", no_argument, nullptr, opt_help},           {"version", no_argument, nullptr, opt_version},
    {"ics", optional_argument, nullptr, opt_ics},       {"day", optional_argument, nullptr, opt_day},
    {"output", required_argument, nullptr, opt_output}, {nullptr, 0, nullptr, 0},
};
// '-': getopt hands each argument that is not an option back in its place
// (as option 1) rather than moving it to the end, and reads no
// POSIXLY_CORRECT; ':': it prints nothing, and tells a missing value by ':'.
constexpr const char *short_options = "-:o:";

// getopt's fault at the argument `argument` (the one just read), in the
// words getopt itself prints, but for what the user typed, which is quoted:
// `got` is '?' for an option it does not know or a value given to one that
// takes none, ':' for a value missing.
std::string getopt_fault(int got, const char *argument) {
  const option *named = nullptr;
  for (const option &o : long_options)
    if (o.name && o.val == optopt) named = &o;
  if (got == ':' && named) return std::string("option '--") + named->name + "' requires an argument";
  if (got == ':') return text_printf("option requires an argument -- '%c'", optopt);
  if (named) return std::string("option '--") + named->name + "' doesn't allow an argument";
  if (optopt == 0) return "unrecognized option " + console_quoted(argument);
  return "invalid option -- " + console_quoted(std::string(1, static_cast<char>(optopt)));
}

// What the loop over the options gathers, read once it is over.
struct options_read {
  const char *value = nullptr;   // --ics=VALUE or --day=VALUE
  std::vector<const char *> operands;   // the arguments that are not options, in order
  bool output_given = false;
};

// One option of getopt's into c and r; "" or the usage error's line (each
// of these is a fault of the options' form, which the hint line follows).
std::string take_option(int got, command_line &c, options_read &r) {
  switch (got) {
    case opt_ics:
    case opt_day:
      if (c.kind != command_line::window) return "give one of --ics and --day, once";
      c.kind = got == opt_ics ? command_line::ics : command_line::day;
      r.value = optarg;
      return "";
    case 'o':
    case opt_output:
      if (*optarg == '\0') return got == 'o' ? "option '-o' needs a file name" : "option '--output' needs a file name";
      // As sort -o: one file named twice is that file; two are a fault.
      if (r.output_given && c.output != optarg) return "multiple output files specified";
      c.output = optarg;
      r.output_given = true;
      return "";
    case 1: r.operands.push_back(optarg); return "";
    default: return "";
  }
}

// The value of --ics or --day (after '=', or as the one operand) into c;
// "" or the error's line.
std::string take_value(command_line &c, const char *value) {
  if (value) return c.kind == command_line::ics ? read_span(value, c) : read_date(value, c);
  // Only a default can be out of range: the clock's today.
  if (!in_range(c.date.year)) return "today is outside the years 2000-2500: give a date or years";
  return "";
}

}   // namespace

command_line parse_command_line(int argc, const char *const *argv, civil_date today) {
  command_line c;
  c.date = today;
  c.first_year = today.year;
  c.last_year = today.year >= first_panel_year && today.year < max_year ? today.year + 1 : today.year;
  // getopt_long takes a list it may rearrange (in other orderings than
  // this one) and keeps its place in globals: it reads a copy, from the
  // start (optind 0 starts afresh), so a second parse reads anew.
  std::vector<char *> copy;
  for (int i = 0; i < argc; i++) copy.push_back(const_cast<char *>(argv[i]));   // getopt never writes a string
  copy.push_back(nullptr);
  optind = 0;
  options_read r;
  for (int got; (got = getopt_long(argc, copy.data(), short_options, long_options, nullptr)) != -1;) {
    if (got == opt_help || got == opt_version) {
      c.kind = got == opt_help ? command_line::help : command_line::version;
      return c;
    }
    if (got == '?' || got == ':') return usage_error(getopt_fault(got, copy[optind - 1]), true);
    if (const std::string error = take_option(got, c, r); !error.empty()) return usage_error(error, true);
  }
  // Those after "--", which ends the options.
  r.operands.insert(r.operands.end(), copy.begin() + optind, copy.begin() + argc);
  const bool takes_value = (c.kind == command_line::ics || c.kind == command_line::day) && !r.value;
  const size_t allowed = takes_value ? 1 : 0;
  if (r.operands.size() > allowed) return usage_error("extra operand " + console_quoted(r.operands[allowed]), true);
  if (takes_value && !r.operands.empty()) r.value = r.operands[0];
  if (r.output_given && c.kind != command_line::ics) return usage_error("'-o FILE' goes with --ics", true);
  if (c.kind == command_line::window) return c;
  if (const std::string error = take_value(c, r.value); !error.empty()) return usage_error(error, false);
  return c;
}

/*=== running a command ===*/

namespace {

// A path as the command's lines name it: bare, but for what must be quoted.

// Messages of the table loaders, one line each on standard error.
void message_to_stderr(int msg_no, const char *text1, const char *text2) {
  if (!text1) return;
  if (msg_no == in_user_language(msg::file_failed))
    fprintf(stderr, "kalvento: cannot read %s\n", console_path(text1).c_str());
  else
    fprintf(stderr, "kalvento: %s%s%s\n", console_path(text1).c_str(), text2 ? " " : "",
            text2 ? console_path(text2).c_str() : "");
}

// Whether the command writes FILE (--ics -o FILE) rather than standard output.
bool writes_file(const command_line &c) { return c.kind == command_line::ics && !c.output.empty() && c.output != "-"; }

// The program folder's tables, as the window loads them, and the user's
// reminders; status_failed when the tables are not whole, with the line
// said. A reminders file that could not be read whole is said, and the
// command goes on without what it lacks (`reminders_lost`), but for an
// export to FILE, which is then not written: it would replace an older one
// that held them.
int load_for_commands(const command_line &c, bool &reminders_lost) {
  message_box_hook = message_to_stderr;
  char file[4096];
  if (!find_program_folder(file, stderr)) return status_failed;
  if (!load_unico()) {
    fprintf(stderr, "kalvento: cannot read %s\n", console_path(program_path("GrUni.txt")).c_str());
    return status_failed;
  }
  set_menu_captions();
  if (!load_calendar_tables()) return status_failed;
  build_world_day_table();
  if (!probe_user_folders()) return status_failed;
  const reminders_taken taken = read_reminders_only();
  reminders_lost = taken != reminders_taken::whole;
  const std::string unwritten = writes_file(c) ? console_path(c.output) + " is not written" : "";
  if (taken == reminders_taken::unreadable)
    fprintf(stderr, "kalvento: the reminders could not be read (%s); %s\n",
            console_path(settings_path("UserToDo.dat")).c_str(),
            unwritten.empty() ? "they are left out" : unwritten.c_str());
  if (taken == reminders_taken::part)
    fprintf(stderr, "kalvento: the reminders file is damaged (%s); %s\n",
            console_path(settings_path("UserToDo.dat")).c_str(),
            unwritten.empty() ? "only the reminders that could be read are in" : unwritten.c_str());
  return 0;
}

bool put_out(const std::string &text) { return fwrite(text.data(), 1, text.size(), stdout) == text.size(); }

// The command's last write, checked as GNU's close_stdout checks it: a
// write that failed, the flush of what is left, and the close, where NFS
// tells of a write that failed on the server. Standard output is not used
// again. A close that finds no descriptor (EBADF) with nothing left to
// write is no fault: standard output was closed, and not written to.
int finish_stdout(bool written) {
  int error = 0;
  if (fflush(stdout) != 0 || !written || ferror(stdout)) error = errno ? errno : EIO;
  errno = 0;
  if (fclose(stdout) != 0 && error == 0 && errno != EBADF) error = errno ? errno : EIO;
  if (error == 0) return 0;
  fprintf(stderr, "kalvento: standard output: %s\n", strerror(error));
  return status_failed;
}

std::string utc_stamp() {
  const time_t now = time(nullptr);
  tm t{};
  gmtime_r(&now, &t);
  char out[32];
  strftime(out, sizeof out, "%Y%m%dT%H%M%SZ", &t);
  return out;
}

// Why the export is not in FILE: the errno of the step that failed where
// there is one, else in plain words.
std::string why_unwritten(const document_written &w) {
  switch (w.result) {
    case write_read_only: return "it is read-only";   // its owner may not write it: the open's EACCES hides that
    case write_in_settings:
      return "it goes into the settings folder " + console_path(settings_path("")) +
             ", which holds the program's own files";
    case write_replaced:
      return "another file took its name right after the export was written, and stays; the export could not be "
             "written beside it";
    default: break;
  }
  if (w.error != 0) return strerror(w.error);
  switch (w.result) {
    case write_no_temporary: return "no file can be made in its folder";
    case write_refused: return "it is not a regular file";
    case write_not_opened: return "it does not open for writing";
    default: return "the write failed";
  }
}

// The export's pieces in turn to `put`, one year at a time, so that a long
// span is never held whole; false once `put` refused one.
bool give_export(const ical_export &e, const text_sink &put) {
  const auto give = [&put](const std::string &piece) { return put(piece.data(), piece.size()); };
  if (!give(ical_head())) return false;
  for (int year = e.first_year; year <= e.last_year; year++)
    if (!give(ical_year(e, year))) return false;
  return give(ical_tail(e));
}

// To FILE through the document writer, which may ask for the text twice
// (see write_document_file): the export is made again, with the same stamp.
// A device or a pipe at FILE gets it directly (write_named_output). A quit
// signal ends the export by that signal and leaves no temporary file of
// hundreds of MB behind, as GNU sort leaves none of its own.
int export_ics(const command_line &c) {
  const ical_export e{c.first_year, c.last_year, utc_stamp()};
  if (!writes_file(c))
    return finish_stdout(
        give_export(e, [](const void *data, size_t size) { return fwrite(data, 1, size, stdout) == size; }));
  remove_temporary_at_quit_signals();
  const document_written w = write_named_output(c.output, [&e](const text_sink &put) { return give_export(e, put); });
  if (w.result != write_done) {
    fprintf(stderr, "kalvento: cannot write %s: %s\n", console_path(c.output).c_str(), why_unwritten(w).c_str());
    return status_failed;
  }
  // FILE's target is another's, not this export: a script must not take it
  // as done. The line names the target, beside which the export went.
  if (w.beside) {
    fprintf(stderr,
            "kalvento: another file took the name %s right after the export was written, and stays; the export is "
            "in %s\n",
            console_path(w.target).c_str(), console_path(w.path).c_str());
    return status_failed;
  }
  return 0;
}

int print_day(const command_line &c) {
  auto st = std::make_unique<calendar_state>();
  st->sel = select_date(c.date);
  calendar_refresh(*st, true);
  return finish_stdout(put_out(day_copy_text(*st, keyb_gr) + "\n"));
}

}   // namespace

int run_command(const command_line &c) {
  switch (c.kind) {
    case command_line::help: return finish_stdout(put_out(help_text));
    case command_line::version: return finish_stdout(put_out("kalvento " KALV_VERSION "\n"));
    case command_line::usage_error: fprintf(stderr, "%s\n", c.error.c_str()); return status_usage;
    case command_line::window: return 0;
    case command_line::ics:
    case command_line::day: break;
  }
  bool reminders_lost = false;
  if (const int failed = load_for_commands(c, reminders_lost)) return failed;
  if (reminders_lost && writes_file(c)) return status_failed;   // FILE left as it was (load_for_commands)
  const int status = c.kind == command_line::ics ? export_ics(c) : print_day(c);
  return status != 0 ? status : reminders_lost ? status_failed : 0;
}
