// The notes editor's hit search: every hit of the sample marked, blind to
// case and accents, without changing the text or the sample.
#include <cstdlib>
#include <gtest/gtest.h>
#include "dialogs/dialogs.h"
#include "support/modal.h"
#include "support/program_data.h"
#include "support/text_fixture.h"

namespace {

class HitSearchTest : public ::testing::Test {
 protected:
  textfix::TextFixture fix;
};

struct HitSearch {
  unsigned char *mask = nullptr;
  uint16_t hits = 99;
  int16_t first = 99;
  std::vector<int> marks;   // the first t mask bytes
};

HitSearch run_search(const char *text, const char *sample) {
  std::vector<mytext> t = th::my(text);
  std::vector<mytext> before = t;
  normtext_tomy(sample, normdeigma);
  std::vector<mytext> sample_before(normdeigma, normdeigma + 22);
  HitSearch r;
  r.mask = convertinp_strstr(0, t.data(), 0, &r.hits, &r.first);
  EXPECT_EQ(r.mask, inp_mem_ghost);
  EXPECT_EQ(t, before) << "the text must not change";
  EXPECT_EQ(std::vector<mytext>(normdeigma, normdeigma + 22), sample_before) << "the sample must not change";
  if (r.mask) {
    int len = static_cast<int>(th::codes_of(t.data()).size());
    r.marks.assign(r.mask, r.mask + len);
    free(r.mask);
    inp_mem_ghost = nullptr;
  }
  return r;
}

TEST_F(HitSearchTest, MarksEveryHit) {
  keyb_gr = 1;
  struct Case {
    const char *text, *sample;
    int hits, first;
    std::vector<int> marks;
  };
  const Case cases[] = {
      {"ααα", "αα", 1, 0, {1, 1, 0}},   // hits do not overlap
      {"αάΑΆ β", "Α", 4, 0, {1, 1, 1, 1, 0, 0}},
      {"ab a", "ab", 1, 0, {1, 1, 0, 0}},   // text ends inside a partial match
      {"xAbxab", "aB", 2, 1, {0, 1, 1, 0, 1, 1}},
      {"Καλημέρα", "ΜΕΡΑ", 1, 4, {0, 0, 0, 0, 1, 1, 1, 1}},
      {"σας", "Σ", 2, 0, {1, 0, 1}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.text << " / " << c.sample);
    HitSearch r = run_search(c.text, c.sample);
    ASSERT_NE(r.mask, nullptr);
    EXPECT_EQ(r.hits, c.hits);
    EXPECT_EQ(r.first, c.first);
    EXPECT_EQ(r.marks, c.marks);
  }
}

TEST_F(HitSearchTest, NothingFound) {
  struct Case {
    const char *text, *sample;
  };
  const Case cases[] = {{"abc", "x"}, {"", "a"}, {"abc", ""}, {"ab", "abc"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.text << " / " << c.sample);
    inp_mem_ghost = reinterpret_cast<unsigned char *>(&fix);   // any stale value is cleared
    HitSearch r = run_search(c.text, c.sample);
    EXPECT_EQ(r.mask, nullptr);
    EXPECT_EQ(r.hits, 0);
    EXPECT_EQ(r.first, 0);
  }
}

// With ask != 0 the sample is asked for first; only an accepted dialog searches.
TEST(HitSearchAsking, SearchesOnlyWhenTheDialogAccepts) {
  glyph_record *saved_gouv = gouv;
  th::open_window(1280, 760);
  ASSERT_TRUE(th::load_fonts());
  ASSERT_EQ(load_unico(), 1);
  proinput();
  bgi_set_test_modstate(0);   // no modifier held, whatever the machine's keyboard says
  std::vector<mytext> text = th::my("Ναι, ab και AB");

  // The dialog's answer strip: three 60-pixel cells, 1 accepts, 2 cancels, 0 has no key.
  const int strip_x = (1279 - 499) / 2 + 142, strip_y = (759 - 299) / 2 + 219 + 30;
  for (int cell : {1, 2, 0}) {
    SCOPED_TRACE(cell);
    const bool found = cell == 1;
    normtext_tomy("ab", normdeigma);
    th::flush_events();
    th::Events script;
    const int x = strip_x + 60 * cell + 30;
    script.move(x, strip_y).click(x, strip_y);
    if (found) script.advance(500);   // the flash of yes
    uint16_t hits = 99;
    int16_t first = 99;
    unsigned char *mask = th::run_modal(script, [&] { return convertinp_strstr(1, text.data(), 0, &hits, &first); });
    EXPECT_EQ(mask != nullptr, found);
    EXPECT_EQ(mask, inp_mem_ghost);
    EXPECT_EQ(hits, found ? 2 : 0);
    EXPECT_EQ(first, found ? 5 : 0);
    free(mask);
    inp_mem_ghost = nullptr;
  }
  gouv = saved_gouv;
  bgi_clear_test_input();
  th::close_window();
}

}   // namespace
