// Opens one of the spare windows over a window of the program's size, for
// looking at it as a user would (no window of the program opens them):
//
//   show_spare <window>    window: list, multi, help, text, field, menu, input, alert, choice, colours
//
// It prints what the window returned and ends when the window closes. Run
// it on a display (under Xvfb for a screenshot); the build folder is its
// program folder.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "dialogs/dialogs.h"
#include "lists/lists.h"
#include "model/model.h"
#include "spare/spare.h"
#include "toolkit/toolkit.h"

namespace {

std::vector<mytext> my(const char *utf8) {
  std::vector<mytext> b(strlen(utf8) + 1);
  normtext_tomy(utf8, b.data());
  return b;
}

// A list of the month names, each ended by 255.
std::vector<mytext> months() {
  const char *names[] = {"Ιανουάριος", "Φεβρουάριος", "Μάρτιος",   "Απρίλιος",  "Μάιος",      "Ιούνιος", "Ιούλιος",
                         "Αύγουστος",  "Σεπτέμβριος", "Οκτώβριος", "Νοέμβριος", "Δεκέμβριος", "",        "January",
                         "February",   "March",       "April",     "May",       "June",       "July"};
  std::vector<mytext> list;
  for (const char *n : names) {
    std::vector<mytext> t = my(n);
    list.insert(list.end(), t.begin(), t.begin() + mylen(t.data()) + 1);
  }
  return list;
}

// A backdrop like the main window's: a plain area with a few bands.
void backdrop() {
  qcls(231, 227, 181);
  for (int i = 0; i < 8; i++) _areacls(0, 90 * i + 40, info.right, 90 * i + 52, 86, 77, 60);
  refresh();
}

}   // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    fputs("usage: show_spare list|multi|help|text|field|menu|input|alert|choice|colours\n", stderr);
    return 2;
  }
  const std::string which = argv[1];
  snprintf(path_name, sizeof path_name, "%s", KALV_BUILD_DIR);
  keyb_gr = 1;
  set_colour_scheme();
  setwinoptions("Kalvento - spare windows", -1, -1, -1);
  if (initwindow(1280, 760) < 0) return 1;
  getviewsettings(&info);
  sdlbgifast();
  build_font_table();
  if (load_font_files() != 1 || load_unico() != 1) return 1;
  build_font_list();
  proinput();
  sfalma = sfalmata();
  install_message_box();
  backdrop();

  const rgb_triple ink{0, 0, 0}, paper{250, 250, 220};
  const std::vector<mytext> title = my("Μήνες του έτους");
  int16_t sort_mode = 0;
  int result = 0;
  if (which == "list" || which == "multi") {
    const std::vector<mytext> list = months();
    Header = "Γραμματοσειρά Λίστας";
    if (which == "list") {
      mytext out[32];
      result = button_show(list.data(), out, static_cast<uint16_t>(list.size()), 12, title.data(), &sort_mode, 1);
    } else {
      unsigned char *mask =
          mulbutton_show(list.data(), static_cast<uint16_t>(list.size()), 12, title.data(), &sort_mode, 0);
      result = mask != nullptr;
      free(mask);
    }
  } else if (which == "help") {
    result = filehelp_show(3, "kalvento.hlp", "Βοήθεια - Ημερολόγιο", 120, 80, &ink, &paper);
  } else if (which == "text") {
    const std::vector<mytext> text =
        my("Το παράθυρο κειμένου δείχνει ένα κείμενο του προγράμματος.\n\nΚυλά με τα βέλη, τα Page Up και "
           "Page Down, τον τροχό του ποντικιού ή τη γραμμή κύλισης, μετακινείται με το χέρι πάνω αριστερά "
           "και αλλάζει μέγεθος με το εικονίδιο κάτω δεξιά.");
    result = mystr_show(12, text.data(), "Κείμενο", 200, 60, &ink, &paper);
  } else if (which == "field") {
    std::vector<mytext> text =
        my("Ένα πεδίο κειμένου με κύλιση: ο δείκτης μέσα στο πλαίσιο, τα βέλη και ο τροχός "
           "μετακινούν το κείμενο, και η γραμμή κύλισης δείχνει πόσο κρύβεται. Όταν ο "
           "δείκτης φύγει από το πλαίσιο, το πεδίο επιστρέφει το σημείο όπου βρίσκεται.\n"
           "Δεύτερη παράγραφος.\nΤρίτη παράγραφος.\nΤέταρτη.\nΠέμπτη.\nΈκτη.");
    gouv = myfont[12];
    // The field runs while the pointer is on it: first wait for it there.
    _areacls(300, 200, 700, 320, paper.r, paper.g, paper.b);
    refresh();
    while (bgi_waitevent(&sdlev) && !(sdlev.type == SDL_MOUSEMOTION && sdlev.motion.x > 300 && sdlev.motion.x < 700 &&
                                      sdlev.motion.y > 200 && sdlev.motion.y < 320)) {
    }
    result = field_txt_scroll(text.data(), 0, 300, 200, 700, 320, static_cast<uint16_t>(text.size() - 1), &ink, &paper);
  } else if (which == "menu") {
    const char captions[4][120] = {"Αποθήκευση", "Εκτύπωση αναφοράς", "Αντιγραφή στον Clipboard", "Έξοδος"};
    const std::vector<mytext> menu_title = my("Επιλογές");
    result = smmenu_show(4, captions, menu_title.data(), 400, 200);
  } else if (which == "input") {
    mytext buf[32] = {MY_END};
    result = input_alert(0, "Γράψτε το όνομα του νέου καταλόγου:", buf, 20);
  } else if (which == "alert") {
    const rgb_triple back{159, 155, 116};
    result = spec_alert(0, "Θέλετε να διαγραφεί η λίστα από τη μνήμη ;", "Μπορείτε να τη φορτώσετε ξανά.", "info.ico",
                        &back);
  } else if (which == "choice") {
    result = choise_alert("Η ονομασία που υπάρχει ήδη στον κατάλογο.",
                          "Η νέα ονομασία που γράψατε τώρα, μαζί με τη σημείωσή της.", 1);
  } else if (which == "colours") {
    rgb_triple back{40, 60, 120}, text{250, 220, 0};
    result = rgb_choose(&back, &text);
    printf("background %d %d %d, text %d %d %d\n", back.r, back.g, back.b, text.r, text.g, text.b);
  } else {
    fprintf(stderr, "show_spare: no window \"%s\"\n", which.c_str());
    return 2;
  }
  printf("%s: %d\n", which.c_str(), result);
  restorecrtmode();
  return 0;
}
