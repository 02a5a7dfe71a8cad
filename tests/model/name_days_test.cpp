// Well-known name days and feasts, looked up in the real tables of the build
// folder the way the calendar finds them: a name, its feast row, that
// feast's date (or distance from Easter), the names panel of that feast,
// and the name's search form.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "model/model.h"
#include "support/harness.h"
#include "support/modal.h"
#include "support/mytext.h"
#include "support/program_data.h"

namespace {

using glyphs = std::vector<mytext>;

glyphs to_mytext(const char *utf8) {
  mytext buf[256];
  int n = normtext_tomy(utf8, buf);
  return glyphs(buf, buf + n);
}

glyphs row_of(const mytext *row) {
  glyphs g;
  while (*row != 255) g.push_back(*row++);
  return g;
}

glyphs folded(glyphs g) {
  g.push_back(255);
  atona(g.data());
  g.pop_back();
  return g;
}

// The names the panel shows for a feast: the first run of its row in the
// grouped table.
std::vector<glyphs> panel(const int16_t *aa, const mytext (*names)[name_row_bytes], int rows, int feast) {
  std::vector<glyphs> out;
  int k = 0;
  while (k < rows && aa[k] != feast) k++;
  for (; k < rows && aa[k] == feast; k++) out.push_back(row_of(names[k]));
  return out;
}

bool contains(const std::vector<glyphs> &v, const glyphs &g) {
  for (const glyphs &x : v)
    if (x == g) return true;
  return false;
}

day_month dm(int day, int month) { return static_cast<day_month>(day | (month << 8)); }

class NameDaysTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    keyb_gr = 1;
    ASSERT_TRUE(th::load_letters()) << "GrUni.txt of the build folder";
    // A refused table would wait in its message box: with no script for it,
    // that is a failure that names the cause.
    th::open_window();
    th::Events no_box;
    ASSERT_TRUE(th::run_modal(no_box, [] { return load_calendar_tables(); })) << "PINS/ of the build folder";
    dbbut_init();
    ASSERT_TRUE(load_name_lists());
  }
  static void TearDownTestSuite() {
    dbbut_free();
    th::close_window();
  }
};

/*=== fixed feasts ===*/
TEST_F(NameDaysTest, NamesOfFixedFeastsFallOnTheirDay) {
  struct fixed_case {
    const char *name;
    int day, month;
    const char *feast_word = nullptr;   // when set: in the title of the feast the name links to
  };
  const fixed_case cases[] = {
      {"Βασίλειος", 1, 1},
      {"Θεοφάνης", 6, 1},
      {"Ιωάννης", 7, 1},
      {"Αντώνιος", 17, 1},
      {"Αθανάσιος", 18, 1},
      {"Ευθύμιος", 20, 1},
      {"Ξένια", 24, 1},
      {"Γρηγόριος", 25, 1},
      {"Τρύφων", 1, 2},
      {"Χαράλαμπος", 10, 2},
      {"Ευάγγελος", 25, 3},
      {"Ευαγγελία", 25, 3},
      {"Ειρήνη", 5, 5},
      {"Κωνσταντίνος", 21, 5},
      {"Ελένη", 21, 5},
      {"Πέτρος", 29, 6},
      {"Παύλος", 29, 6},
      {"Κυριακή", 7, 7},
      {"Μαρίνα", 17, 7},
      {"Ηλίας", 20, 7},
      {"Χριστίνα", 24, 7},
      {"Άννα", 25, 7},
      {"Παρασκευή", 26, 7},
      {"Παντελεήμων", 27, 7},
      {"Μαρία", 15, 8},
      {"Παναγιώτης", 15, 8},
      {"Δέσποινα", 15, 8},
      {"Σταύρος", 14, 9},
      {"Σοφία", 17, 9},
      {"Ελπίδα", 17, 9},
      {"Αγάπη", 17, 9},
      {"Ευστάθιος", 20, 9},
      {"Διονύσιος", 3, 10},
      {"Λουκάς", 18, 10},
      {"Γεράσιμος", 20, 10},
      {"Ιάκωβος", 23, 10},
      {"Δημήτριος", 26, 10},
      {"Κοσμάς", 1, 11},
      {"Μιχαήλ", 8, 11},
      {"Γαβριήλ", 8, 11},
      {"Φίλιππος", 14, 11},
      {"Ματθαίος", 16, 11},
      {"Αικατερίνη", 25, 11},
      {"Ανδρέας", 30, 11},
      {"Βαρβάρα", 4, 12},
      {"Σάββας", 5, 12},
      {"Νικόλαος", 6, 12},
      {"Σπυρίδων", 12, 12},
      {"Αναστασία", 22, 12},
      {"Χρήστος", 25, 12},
      {"Στέφανος", 27, 12},
      {"Αθανάσιος", 2, 5},
      {"Θανάσης", 2, 5},
      {"Αθανασία", 2, 5},
      {"Ζωή", 2, 5},
      {"Πελαγία", 4, 5},
      {"Μόνικα", 4, 5},
      {"Μαργαρίτα", 17, 7},
      {"Σουσάννα", 15, 12},
      {"Σουζάνα", 15, 12},
      {"Ελισάβετ", 5, 9},
      {"Αυξέντιος", 14, 2},
      {"Γαβριήλ", 26, 3},
      // restored with their saints, and added where the day's saint bears them
      {"Αρσένιος", 31, 1},
      {"Αρσένιος", 18, 8},
      {"Αχιλλέας", 24, 4},
      {"Θύρσος", 20, 1},
      {"Μελίτων", 30, 6},
      {"Παρασκευάς", 1, 3},
      {"Ευδοκούλα", 1, 3},
      {"Μαύρα", 3, 5},
      {"Μαύρος", 3, 5},
      {"Ιάκωβος", 9, 10},
      {"Αβραάμ", 9, 10},
      {"Σέργιος", 13, 5},
      {"Φωτεινή", 6, 2},
      {"Φώτιος", 26, 2},
      {"Σεραφείμ", 8, 11},
      {"Στράτης", 8, 11},
      {"Αργυρώ", 11, 5},
      {"Χρύσα", 13, 10},
      {"Αιμιλία", 18, 7},
      {"Αλεξάνδρα", 30, 8},
      {"Αστρινή", 30, 10},
      {"Μακαρία", 26, 6},
      {"Βιβή", 1, 1},
      // names in wide use, and everyday forms, on the day of their saint
      {"Χρυσοβαλάντου", 28, 7, "Χρυσοβαλάντου"},
      {"Χρυσοβαλάντω", 28, 7, "Χρυσοβαλάντου"},
      {"Βαλάντω", 28, 7, "Χρυσοβαλάντου"},
      {"Κλαυδία", 20, 3, "Κλαυδίας"},
      {"Βαλεντίνα", 24, 4, "Πασικράτους και Βαλεντίωνος"},
      {"Βαλεντίνη", 24, 4, "Πασικράτους και Βαλεντίωνος"},
      {"Βαλεντίνος", 24, 4, "Πασικράτους και Βαλεντίωνος"},
      {"Βαλεντίνα", 14, 2},
      {"Ελπίς", 17, 9, "Ελπίδος"},
      {"Νικόλ", 6, 12, "Νικολάου"},
      {"Ανδριάνα", 26, 8, "Αδριανού"},
      {"Σάντρα", 21, 4, "Αλεξάνδρας"},
      {"Ρίτα", 17, 7, "Μαρίνας"},
      {"Πένυ", 1, 9},
      {"Πέννυ", 1, 9},
      {"Γένια", 24, 12, "Ευγενίας"},
      {"Νίτσα", 24, 12, "Ευγενίας"},
      {"Νίτσα", 21, 5, "Ελένης"},
      {"Ευδοξία", 31, 1, "Ευδοξίας"},
      {"Κύρος", 31, 1, "Κύρου"},
  };
  for (const fixed_case &c : cases) {
    SCOPED_TRACE(c.name);
    const glyphs name = to_mytext(c.name);
    int found = -1;
    for (int i = 0; i < fixed_name_rows && found < 0; i++)
      if (row_of(sonoma[i]) == name && ssee[santist[i]] == dm(c.day, c.month)) found = i;
    ASSERT_GE(found, 0) << "no row of this name on " << c.day << "/" << c.month;
    EXPECT_EQ(row_of(sonoma_a[found]), folded(name)) << "search form";
    EXPECT_TRUE(contains(panel(ase_aa, ase_sonoma, fixed_name_rows, santist[found]), name))
        << "names panel of " << th::utf8(seort[santist[found]]);
    if (c.feast_word != nullptr) {
      EXPECT_NE(th::utf8(seort[santist[found]]).find(c.feast_word), std::string::npos)
          << "linked to " << th::utf8(seort[santist[found]]);
    }
  }
}

TEST_F(NameDaysTest, FixedFeastsStandOnTheirDates) {
  struct feast_case {
    int day, month;
    const char *word;   // in the title of one of the day's feasts
  };
  const feast_case cases[] = {
      {1, 1, "Περιτομή"},
      {6, 1, "Θεοφάνεια"},
      {2, 2, "Υπαπαντή"},
      {25, 3, "Ευαγγελισμός"},
      {6, 8, "Μεταμόρφωση"},
      {15, 8, "Κοίμηση"},
      {29, 8, "Αποτομή"},
      {8, 9, "Θεοτόκου"},
      {14, 9, "Ύψωση"},
      {21, 11, "Εισόδια"},
      {25, 12, "Γέννηση"},
      // real commemorations that a check against an incomplete list of
      // saints once took away, with those that replaced them
      {18, 8, "Ανακομιδή λειψάνων Οσίου Αρσενίου του εν Πάρω"},
      {18, 8, "Ερμού, Σεραπίωνος και Πολυαίνου"},
      {31, 1, "Οσίου Αρσενίου του εν Πάρω"},
      {24, 4, "Αχιλλέως, Φήλικος και Φορτουνάτου"},
      {24, 4, "Οσίου Θωμά του διά Χριστόν Σαλού"},
      {20, 1, "Αγίων Θύρσου και Φαβιανού"},
      {20, 1, "Ιννά, Πιννά και Ριμμά"},
      {30, 6, "Αγίων Μελίτωνος"},
      {30, 6, "Μιχαήλ του Κηπουρού"},
      {1, 3, "Αγίων Παρασκευά και Χαρισίου"},
      {1, 3, "Νέστορος και Τριβιμίου"},
      {5, 4, "Οσίας Θεοδώρας της εν Θεσσαλονίκη"},
      {9, 10, "Δικαίων Αβραάμ και Λωτ"},
      {13, 5, "Οσίου Σεργίου του Ομολογητού"},
      // the martyrs of the name Βαλεντίνα, a title of their own beside the
      // day's other two; the two commemorations of 31 January in one row
      {24, 4, "Αγίων Πασικράτους και Βαλεντίωνος"},
      {24, 4, "Αγίας Ελισάβετ της Θαυματουργού"},
      {24, 4, "Αγίων Σάββα του Στρατηλάτου"},
      {31, 1, "Αγίων Αναργύρων Κύρου και Ιωάννου και Αγίας Ευδοξίας"},
  };
  for (const feast_case &c : cases) {
    bool found = false;
    for (int i = 0; i < fixed_feast_rows && !found; i++)
      found = ssee[i] == dm(c.day, c.month) && th::utf8(seort[i]).find(c.word) != std::string::npos;
    EXPECT_TRUE(found) << c.word << " on " << c.day << "/" << c.month;
  }
}

// Second titles once written from the name list rather than from a saint of
// the day, and names on days that are not theirs: none of them may come back.
TEST_F(NameDaysTest, MadeUpTitlesAndMisplacedNamesAreGone) {
  const char *removed_titles[] = {
      "Αγίου Θεοδούλου",
      "Αγίων Θύρσου και Φαβιανού",
      "Αγίας Μαργαρίτας",
      "Αγίου Πλωτίνου",
      "Αγίων Παρασκευής και Χαρισίου",
      "Αγίου Σάββα του Στρατηλάτου και Αγίου Αχιλλέως",
      "Αγίας Νίκης",
      "Αγίου Μάγνου",
      "Αγίου Φίληκος",
      "Αγίας Αμαλίας",
      "Αγίων Αλεξάνδρας και Αλίκης",
      "Αγίου Ευστρατίου του Θαυματουργού",
      "Οσίου Ηλαρίωνος του Νέου",
      "Αγίων Ιερωνύμου, Αυγουστίνου και Μόνικας",
      "Αγίων Ιουλιανού και Βασιλίσσης, Αγάθωνος, Κελσίου και Παρθένας",
      "Αγίων Νεοφύτου, Ευγενίου, Αγνής και Πατρόκλου",
      "Αγίων Βαβύλα, Ζωσιμά και Φίλωνος",
      "Αγίου Ιππολύτου Πάπα Ρώμης και Αγίων Αύρας, Μαύρου και Χρυσής",
      "Οσίων Θαλασσίου και Λιμναίου και Αγίας Ανθούσης",
      "Αγίων Ασκληπιού και Νησίου",
      "Αγίων Ευλογίου και Αρχελάου",
      "Αγίων Κλαυδίας, Ροδιανού και Μύρωνος",
      "Αγίων Κοδράτου και Συλά",
      "Αγίων Τερεντίου, Πομπηίου και της συνοδείας αυτών",
      "Αγίων Αρτέμωνος και Γεροντίου",
      "Αγίου Μελιτίου και της συνοδείας αυτού",
      "Αγίων Ιουλίας, Φαεινής και Γαλατείας",
      "Αγίων Θεογνώστου και Μενάνδρου",
      "Αγίων Αιμιλίου και Κόδρου",
      "Αγίων Μελετίου, Φωτεινής, Παλλαδίας και Μαρκιανής",
      "Αγίου Ιωάννου του Ρώσου και Αγίου Αλυπίου",
      "Αγίων Πύρρου, Ιέρακος, Ευελπίστου και Θεσπεσίου",
      "Αγίων Ιερίας και Υπατίας",
      "Αγίων Ζηναΐδος και Σεβαστιανής και Οσίου Παναγή του Μπασιά",
      "Αγίων Καλλιόπης και Ναυκρατίου",
      "Αγίας Ιωάννας της Μυροφόρου και Αγίου Πιερίου",
      "Αγίου Παππίου και Οσίου Γερμανού",
      "Αγίου Μελίτωνος και Αγίου Γερβασίου του εν Πάτραις",
      "Οσίου Πέτρου του Πατρικίου και Αγίου Μαυρικίου",
      "Αγίων Λουκίας, Σατύρου και Λυκίας",
      "Αγίων Ιππολύτου και Ήρωνος",
      "Οσίου Ποιμένος και Αγίων Λιβερίου και Αρκαδίου",
      "Αγίου Δάμωνος του Μάρτυρος",
      "Αγίου Ευλαλίου και Αγίου Φαντίνου",
      "Αγίας Πουλχερίας και Αγίων Κλήμεντος και Εράστου",
      "Αγίας Θεοπίστης",
      "Αγίων Αποστόλων Μάρκου, Ζήνωνος και Αγίας Επιχάριδος",
      "Αγίας Ιούστας",
      "Αγίου Σωκράτους και Αγίου Χριστοδούλου",
      "Αγίας Σεβαστιανής",
      "Οσίου Θεοδούλου και Αγίου Γλυκερίου",
      "Αγίας Ζωΐλας",
      "Αγίων Δόμνης, Θεοφίλης και Μυγδονίου",
      "Οσίου Μαρκέλλου και Αγίου Βενιαμίν",
  };
  for (const char *title : removed_titles)
    for (int i = 0; i < fixed_feast_rows; i++) EXPECT_NE(th::utf8(seort[i]), title) << "row " << i;

  // Two titles left a day that is not theirs and stay on their own.
  struct moved_title {
    const char *title;
    int from_day, from_month, day, month;
  };
  const moved_title moved[] = {
      {"Αγίου Μαρίνου", 2, 6, 17, 3},
      {"Οσίου Αρσενίου του εν Πάρω", 18, 8, 31, 1},
  };
  for (const moved_title &t : moved) {
    bool on_own_day = false;
    for (int i = 0; i < fixed_feast_rows; i++) {
      if (th::utf8(seort[i]) != t.title) continue;
      EXPECT_NE(ssee[i], dm(t.from_day, t.from_month)) << t.title;
      on_own_day |= ssee[i] == dm(t.day, t.month);
    }
    EXPECT_TRUE(on_own_day) << t.title;
  }

  struct misplaced {
    const char *name;
    int day, month;   // 0: on no fixed feast at all
  };
  const misplaced gone[] = {
      {"Διονύσιος", 10, 4},
      {"Μάξιμος", 10, 4},
      {"Τιμόθεος", 10, 4},
      {"Περικλής", 10, 4},
      {"Μόνικα", 15, 6},
      {"Γεσθημανή", 0, 0},
      {"Ιεσθημανή", 0, 0},
      // the martyr of 1 March is the male Παρασκευάς
      {"Παρασκευή", 1, 3},
      {"Παρασκευούλα", 1, 3},
      {"Βούλα", 1, 3},
  };
  for (const misplaced &m : gone) {
    const glyphs name = to_mytext(m.name);
    for (int i = 0; i < fixed_name_rows; i++) {
      if (row_of(sonoma[i]) == name) {
        EXPECT_TRUE(m.day != 0 && ssee[santist[i]] != dm(m.day, m.month)) << m.name << " row " << i;
      }
    }
  }
  // The ancient names without a saint of their own celebrate on All Saints'
  // Sunday; the names cut short in the name list are whole again.
  auto on_movable = [](const char *n) {
    for (int i = 0; i < movable_name_rows; i++)
      if (row_of(konoma[i]) == to_mytext(n)) return kantist[i];
    return static_cast<int16_t>(-1);
  };
  EXPECT_EQ(an_pasx[on_movable("Περικλής")], 56);
  EXPECT_EQ(on_movable("Γόλης"), 11);
  EXPECT_EQ(on_movable("Τόμας"), 27);
  EXPECT_EQ(on_movable("Γόλη"), -1);
  EXPECT_EQ(on_movable("Τόμα"), -1);
}

/*=== movable feasts ===*/
constexpr int by_easter = -1;

TEST_F(NameDaysTest, NamesOfMovableFeastsFollowEasterOrTheirRule) {
  struct movable_case {
    const char *name;
    int rule_row;   // 38 St George, 39 the Forefathers, 40 the Sunday of Chloe, 41 St Mark; by_easter otherwise
    int offset;   // days from Easter
  };
  const movable_case cases[] = {
      {"Θεόδωρος", by_easter, -43},
      {"Λάζαρος", by_easter, -8},
      {"Βάιος", by_easter, -7},
      {"Αναστάσιος", by_easter, 0},
      {"Λάμπρος", by_easter, 0},
      {"Ζωή", by_easter, 5},
      {"Θωμάς", by_easter, 7},
      {"Τριάδα", by_easter, 50},
      {"Γεώργιος", 38, 0},
      {"Γιώργος", 38, 0},
      {"Γεωργία", 38, 0},
      {"Χλόη", 40, 0},
      {"Μάρκος", 41, 0},
      {"Ραφαήλ", by_easter, 2},
      {"Ρένα", by_easter, 2},
      {"Δάφνης", by_easter, -7},
      {"Ρωξάνα", by_easter, -42},
      {"Νεφέλη", 42, 0},
      // the usual forms of the names of Bright Tuesday
      {"Νικολέττα", by_easter, 2},
      {"Νικολής", by_easter, 2},
      {"Νικολάκης", by_easter, 2},
      {"Ραφαηλία", by_easter, 2},
      {"Ρήνα", by_easter, 2},
      // the righteous of the Old Testament on the Sunday of the Forefathers
      {"Αδάμ", 39, 0},
      {"Σάρρα", 39, 0},
      {"Σάρα", 39, 0},
      {"Ααρών", 39, 0},
      {"Μελχισεδέκ", 39, 0},
      {"Εσθήρ", 39, 0},
      {"Ρουθ", 39, 0},
      // names in wide use without a saint of their own
      {"Δανάη", by_easter, 56},
      {"Έκτορας", by_easter, 56},
  };
  for (const movable_case &c : cases) {
    SCOPED_TRACE(c.name);
    const glyphs name = to_mytext(c.name);
    int found = -1;
    for (int i = 0; i < movable_name_rows && found < 0; i++) {
      if (row_of(konoma[i]) != name) continue;
      int feast = kantist[i];
      bool right = c.rule_row == by_easter ? feast < 38 && an_pasx[feast] == c.offset : feast == c.rule_row;
      if (right) found = i;
    }
    ASSERT_GE(found, 0) << "no movable row of this name where it belongs";
    EXPECT_EQ(row_of(konoma_a[found]), folded(name)) << "search form";
    EXPECT_TRUE(contains(panel(ake_aa, ake_konoma, movable_name_rows, kantist[found]), name))
        << "names panel of " << th::utf8(keort[kantist[found]]);
  }
}

TEST_F(NameDaysTest, MovableFeastsKeepTheirDistanceFromEaster) {
  struct movable_feast_case {
    int offset;
    const char *word;
  };
  const movable_feast_case cases[] = {
      {-70, "Τελώνου"},   {-48, "Καθαρά Δευτέρα"}, {-42, "Ορθοδοξίας"},   {-8, "Λαζάρου"}, {-2, "Μεγάλη Παρασκευή"},
      {0, "Πάσχα"},       {2, "Λαμπροτρίτη"},      {5, "Ζωοδόχου Πηγής"}, {7, "Θωμά"},     {39, "Ανάληψη"},
      {49, "Πεντηκοστή"}, {56, "Αγίων Πάντων"},
  };
  for (const movable_feast_case &c : cases) {
    bool found = false;
    for (int i = 0; i < 38 && !found; i++)
      found = an_pasx[i] == c.offset && th::utf8(keort[i]).find(c.word) != std::string::npos;
    EXPECT_TRUE(found) << c.word << " at " << c.offset;
  }
  EXPECT_EQ(an_pasx[12], -28);
  const std::string cross = th::utf8(keort[12]);
  const std::string suffix = " (Κυρ. Σταυροπροσκυνήσεως)";
  ASSERT_GT(cross.size(), suffix.size());
  EXPECT_EQ(cross.substr(cross.size() - suffix.size()), suffix);
  EXPECT_NE(th::utf8(keort[38]).find("Γεωργίου"), std::string::npos);
  EXPECT_NE(th::utf8(keort[41]).find("Μάρκου"), std::string::npos);

  // Mid-Pentecost stands on row 5, where Cheesefare Saturday stood, so that
  // no other row moved: rows 3 and 37 date world days, row 12 takes the
  // appended words, and a reminder keeps its row. The other Easter rows stay
  // in date order, Bright Tuesday on row 25 and the four after it on 26..29.
  EXPECT_EQ(th::utf8(keort[5]), "Μεσοπεντηκοστή");
  EXPECT_EQ(an_pasx[5], 24);
  EXPECT_EQ(an_pasx[3], -57);
  EXPECT_EQ(an_pasx[37], 56);
  for (int i = 1, last = 0; i < 38; i++) {
    if (i == 5) continue;
    EXPECT_LT(an_pasx[last], an_pasx[i]) << "row " << i;
    last = i;
  }
  EXPECT_EQ(an_pasx[25], 2);
  EXPECT_NE(th::utf8(keort[25]).find("Λαμπροτρίτη"), std::string::npos);
  const char *moved[] = {"Παρασκευή της Διακαινησίμου - Ζωοδόχου Πηγής", "Κυριακή του Θωμά", "Κυριακή των Μυροφόρων",
                         "Κυριακή του Παραλύτου"};
  for (int i = 0; i < 4; i++) EXPECT_EQ(th::utf8(keort[26 + i]), moved[i]) << "row " << 26 + i;
  for (int i = 0; i < movable_feast_rows; i++) {
    EXPECT_EQ(th::utf8(keort[i]).find("Σάββατο της Τυρινής"), std::string::npos) << "row " << i;
    EXPECT_EQ(i == 5, th::utf8(keort[i]).find("Μεσοπεντηκοστή") != std::string::npos) << "row " << i;
  }
}

/*=== name catalogues ===*/
TEST_F(NameDaysTest, EachCatalogueHoldsTheNamesOfItsHalfOfTheAlphabet) {
  auto items = [](const named_button &b) {
    std::vector<glyphs> out;
    glyphs cur;
    for (int i = 0; i < b.list_bytes; i++) {
      if (b.list[i] == 255) {
        out.push_back(cur);
        cur.clear();
      } else {
        cur.push_back(b.list[i]);
      }
    }
    return out;
  };
  const std::vector<glyphs> am = items(dbbut[0]), nv = items(dbbut[1]);
  for (const char *n : {"Αθανάσιος", "Γεώργιος", "Ελένη", "Κωνσταντίνος", "Μαρία", "Λάζαρος"}) {
    EXPECT_TRUE(contains(am, to_mytext(n))) << n;
    EXPECT_FALSE(contains(nv, to_mytext(n))) << n;
  }
  for (const char *n : {"Νικόλαος", "Ξένια", "Παναγιώτης", "Σοφία", "Χρήστος", "Ολυμπία"}) {
    EXPECT_TRUE(contains(nv, to_mytext(n))) << n;
    EXPECT_FALSE(contains(am, to_mytext(n))) << n;
  }
}

}   // namespace
