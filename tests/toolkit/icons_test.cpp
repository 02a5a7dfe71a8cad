// Icons: the loaders with sound, short, corrupt and overflowing files, the
// draw variants read back from the screen, and the BMP converters.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>
#include "model/model.h"
#include "support/harness.h"
#include "support/modal.h"
#include "support/pixels.h"
#include "support/processes.h"
#include "toolkit/toolkit.h"

namespace {

using th::at;
using th::rgb;
using th::RGB_MASK;

// A pixel written without refresh; the window shows it only after a refresh.
constexpr th::refresh_mark mark{630, 470};

/*=== fixtures ===*/

std::string temp_dir() {
  static const th::fake_root folder;   // removed as the tests end
  return folder.root.string() + "/";
}

std::string write_file(const std::string &name, const void *data, size_t n) {
  const std::string path = temp_dir() + name;
  FILE *f = fopen(path.c_str(), "wb");
  if (n) fwrite(data, 1, n, f);
  fclose(f);
  return path;
}

template <typename Word>
std::string write_words(const std::string &name, const std::vector<Word> &words) {
  return write_file(name, words.data(), words.size() * sizeof(Word));
}

std::vector<uint8_t> read_file(const std::string &path) {
  std::vector<uint8_t> out;
  FILE *f = fopen(path.c_str(), "rb");
  if (!f) return out;
  int c;
  while ((c = fgetc(f)) != EOF) out.push_back(static_cast<uint8_t>(c));
  fclose(f);
  return out;
}

// Runs the call with every message box it opens answered by Return, as a
// user would.
template <typename Fn>
auto answering_boxes(Fn call) {
  th::Events s;
  s.keep_answering(SDLK_RETURN);
  auto result = th::run_modal(s, call);
  th::flush_events();
  return result;
}

class Icons : public ::testing::Test {
 protected:
  void SetUp() override {
    th::open_window(640, 480);
    snprintf(path_name, sizeof path_name, "%s", th::build_path("").c_str());
    keyb_gr = 0;
  }
  void TearDown() override { th::close_window(); }

  // Loads with icontomem while answering any message box; *box_shown tells
  // whether a box took events (a box is the only thing here that polls).
  uint32_t *load_reporting(const std::string &path, bool *box_shown) {
    th::flush_events();
    sdlev.type = 0;
    uint32_t *icon = answering_boxes([&] { return icontomem(path.c_str(), 255); });
    *box_shown = sdlev.type != 0;
    return icon;
  }
  // The same with icon_file_quiet.
  uint32_t *load_quietly(const std::string &path, bool *box_shown) {
    th::flush_events();
    sdlev.type = 0;
    uint32_t *icon = answering_boxes([&] { return icon_file_quiet(path.c_str()); });
    *box_shown = sdlev.type != 0;
    return icon;
  }
};

/*=== loaders ===*/

TEST_F(Icons, LoaderReturnsTheFileLayoutInOneBlock) {
  const std::vector<uint32_t> file = {3, 2, 0xFF112233, 0x80FFFFFF, 0, 1, 2, 0xFFFFFFFF};
  bool box = false;
  icon_ptr icon(load_reporting(write_words("ok.ico", file), &box));
  ASSERT_TRUE(icon);
  EXPECT_FALSE(box);
  EXPECT_EQ(std::vector<uint32_t>(icon.get(), icon.get() + file.size()), file);

  // Longer than announced: the rest is ignored. Zero width: an empty icon.
  std::vector<uint32_t> longer = file;
  longer.push_back(0xDEADBEEF);
  icon_ptr more(load_reporting(write_words("longer.ico", longer), &box));
  ASSERT_TRUE(more);
  EXPECT_EQ(more.get()[7], 0xFFFFFFFFu);
  icon_ptr empty(load_reporting(write_words("empty.ico", std::vector<uint32_t>{0, 5}), &box));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty.get()[0], 0u);
  EXPECT_EQ(empty.get()[1], 5u);
}

TEST_F(Icons, MissingShortAndCorruptFilesFailWithAReport) {
  struct bad_case {
    const char *name;
    std::vector<uint32_t> words;
    size_t cut_bytes;
  };
  const bad_case cases[] = {
      {"empty file", {}, 0},
      {"header cut short", {7}, 2},
      {"pixels missing", {4, 4, 1, 2, 3}, 0},
      {"last pixel cut", {2, 1, 0xFF000000, 0xFF000000}, 1},
      {"width x height beyond any memory", {0xFFFFFFFF, 0xFFFFFFFF, 1, 2}, 0},
      {"block size wraps around", {0x40000000, 0x40000000, 1}, 0},
      {"huge height, tiny file", {1, 0x7FFFFFFF, 5}, 0},
  };
  for (const bad_case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes(reinterpret_cast<const uint8_t *>(c.words.data()),
                               reinterpret_cast<const uint8_t *>(c.words.data() + c.words.size()));
    bytes.resize(bytes.size() - c.cut_bytes);
    const std::string path = write_file("bad.ico", bytes.data(), bytes.size());
    bool box = false;
    EXPECT_EQ(load_reporting(path, &box), nullptr);
    EXPECT_TRUE(box);
    EXPECT_EQ(load_quietly(path, &box), nullptr);
    EXPECT_FALSE(box);
  }
  bool box = false;
  EXPECT_EQ(load_reporting(temp_dir() + "no_such.ico", &box), nullptr);
  EXPECT_TRUE(box);
  EXPECT_EQ(load_quietly(temp_dir() + "no_such.ico", &box), nullptr);
  EXPECT_FALSE(box);
  // A sound file loads alike either way.
  const std::vector<uint32_t> file = {1, 2, 0xFF112233, 0x80FFFFFF};
  icon_ptr quiet(load_quietly(write_words("quiet.ico", file), &box));
  ASSERT_TRUE(quiet);
  EXPECT_EQ(std::vector<uint32_t>(quiet.get(), quiet.get() + file.size()), file);
}

// The windows' own icon is one the program can do without: a program folder
// without it starts with no box.
TEST_F(Icons, TheWindowsIconNeedsNoFile) {
  snprintf(path_name, sizeof path_name, "%s", temp_dir().c_str());   // no ICD/ there
  th::flush_events();
  sdlev.type = 0;
  answering_boxes([] {
    set_program_window_icon();
    return 0;
  });
  EXPECT_EQ(sdlev.type, 0u);   // no message box
}

TEST_F(Icons, SixteenBitLoaderFailsQuietly) {
  const std::vector<uint16_t> file = {2, 1, 0xFFFF, 0x1234};
  icon16_ptr icon(icWtomem(write_words("ok.icw", file).c_str()));
  ASSERT_TRUE(icon);
  EXPECT_EQ(std::vector<uint16_t>(icon.get(), icon.get() + 4), file);

  sdlev.type = 0;
  EXPECT_EQ(icWtomem((temp_dir() + "no_such.icw").c_str()), nullptr);
  EXPECT_EQ(icWtomem(write_words("short.icw", std::vector<uint16_t>{3, 3, 1}).c_str()), nullptr);
  EXPECT_EQ(icWtomem(write_words("head.icw", std::vector<uint16_t>{3}).c_str()), nullptr);
  EXPECT_EQ(icWtomem(write_words("huge.icw", std::vector<uint16_t>{0xFFFF, 0xFFFF, 1}).c_str()), nullptr);
  EXPECT_EQ(sdlev.type, 0u);   // no message box
}

/*=== draw variants ===*/

// One row of four pixels: opaque, alpha 128, alpha 129, fully transparent.
const std::vector<uint32_t> alpha_row = {4, 1, 0xFF102030, 0x80FFFFFF, 0x81405060, 0x00ABCDEF};

struct draw_case {
  const char *name;
  std::function<void(int, int, const uint32_t *)> draw;
  bool refreshes;
  uint32_t expected[4];   // over a black screen
};

TEST_F(Icons, DrawVariantsTreatAlphaAndInversionAsDocumented) {
  const rgb_triple grey = {100, 100, 100};
  const draw_case cases[] = {
      {"puticon",
       [](int x, int y, const uint32_t *i) { puticon(x, y, i, 255); },
       true,
       {rgb(0x10, 0x20, 0x30), 0, rgb(0x40, 0x50, 0x60), 0}},
      {"_puticon",
       [](int x, int y, const uint32_t *i) { _puticon(x, y, i, 255); },
       false,
       {rgb(0x10, 0x20, 0x30), rgb(255, 255, 255), rgb(0x40, 0x50, 0x60), 0}},
      {"putNOTicon",
       [](int x, int y, const uint32_t *i) { putNOTicon(x, y, i); },
       true,
       {rgb(0xEF, 0xDF, 0xCF), 0, rgb(0xBF, 0xAF, 0x9F), 0}},
      {"_putNOTicon",
       [](int x, int y, const uint32_t *i) { _putNOTicon(x, y, i); },
       false,
       {rgb(0xEF, 0xDF, 0xCF), 0, rgb(0xBF, 0xAF, 0x9F), 0}},
      // 255 * 128/255 over black is 128; 0x40 * 129/255 = 32.37 -> 32
      {"_realputicon",
       [](int x, int y, const uint32_t *i) { _realputicon(x, y, i); },
       false,
       {rgb(0x10, 0x20, 0x30), rgb(128, 128, 128), rgb(32, 40, 48), 0}},
      // over grey 100 instead of the screen: 255*0.502 + 100*0.498 = 177.8
      {"Rputicon",
       [&](int x, int y, const uint32_t *i) { Rputicon(x, y, i, &grey); },
       true,
       {rgb(0x10, 0x20, 0x30), rgb(177, 177, 177), rgb(81, 89, 97), 0}},
      {"_Rputicon",
       [&](int x, int y, const uint32_t *i) { _Rputicon(x, y, i, &grey); },
       false,
       {rgb(0x10, 0x20, 0x30), rgb(177, 177, 177), rgb(81, 89, 97), 0}},
      // inverted first, the background not: 0*0.502 + 100*0.498 = 49.8
      {"RNputicon",
       [&](int x, int y, const uint32_t *i) { RNputicon(x, y, i, &grey); },
       true,
       {rgb(0xEF, 0xDF, 0xCF), rgb(49, 49, 49), rgb(146, 137, 129), 0}},
      {"_RNputicon",
       [&](int x, int y, const uint32_t *i) { _RNputicon(x, y, i, &grey); },
       false,
       {rgb(0xEF, 0xDF, 0xCF), rgb(49, 49, 49), rgb(146, 137, 129), 0}},
  };
  for (const draw_case &c : cases) {
    SCOPED_TRACE(c.name);
    _areacls(0, 0, 20, 5, 0, 0, 0);
    mark.put();
    c.draw(5, 2, alpha_row.data());
    for (int i = 0; i < 4; i++) EXPECT_EQ(at(5 + i, 2), c.expected[i]) << "pixel " << i;
    EXPECT_EQ(at(4, 2), 0u);
    EXPECT_EQ(at(9, 2), 0u);
    EXPECT_EQ(at(5, 1), 0u);
    EXPECT_EQ(at(5, 3), 0u);
    EXPECT_EQ(mark.refreshed(), c.refreshes);
  }
}

TEST_F(Icons, BlendsMatchTheWorkedValues) {
  // A white pixel of alpha 51 over grey 100: 255*0.2 + 100*0.8 = 131; inverted (black) gives 80.
  const std::vector<uint32_t> faint = {1, 1, 0x33FFFFFF};
  const rgb_triple grey = {100, 100, 100};
  _Rputicon(0, 0, faint.data(), &grey);
  EXPECT_EQ(at(0, 0), rgb(131, 131, 131));
  _RNputicon(1, 0, faint.data(), &grey);
  EXPECT_EQ(at(1, 0), rgb(80, 80, 80));
  const std::vector<uint32_t> white = {1, 1, 0xFFFFFFFF};
  RNputicon(2, 0, white.data(), &grey);
  EXPECT_EQ(at(2, 0), rgb(0, 0, 0));

  // _realputicon blends over what is on the screen, pixel by pixel.
  _areacls(0, 1, 1, 1, 200, 0, 50);
  const std::vector<uint32_t> half = {2, 1, 0x80000000, 0x80000000};
  _realputicon(0, 1, half.data());
  EXPECT_EQ(at(0, 1), rgb(99, 0, 24));   // 200 * (1 - 0.50196)
}

TEST_F(Icons, RowsGoDownFromTheTopAndEmptyIconsDrawNothing) {
  const std::vector<uint32_t> two_by_two = {2, 2, 0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF};
  _areacls(0, 0, 10, 10, 0, 0, 0);
  puticon(3, 4, two_by_two.data(), 255);
  EXPECT_EQ(at(3, 4), rgb(0, 0, 255));
  EXPECT_EQ(at(4, 4), rgb(0, 255, 0));
  EXPECT_EQ(at(3, 5), rgb(255, 0, 0));
  EXPECT_EQ(at(4, 5), rgb(255, 255, 255));
  // The colour of the last drawn pixel stays current.
  line(8, 8, 9, 8);
  EXPECT_EQ(at(8, 8), rgb(255, 255, 255));

  // Drawn partly outside the window: the outside pixels are dropped.
  puticon(639, 479, two_by_two.data(), 255);
  EXPECT_EQ(at(639, 479), rgb(0, 0, 255));

  const std::vector<uint32_t> no_width = {0, 3}, no_height = {3, 0};
  th::fill_pattern();
  const auto before = th::snapshot();
  for (const auto *icon : {&no_width, &no_height}) {
    mark.put();
    puticon(0, 0, icon->data(), 255);
    EXPECT_TRUE(mark.refreshed());
    mark.put();
    putNOTicon(0, 0, icon->data());
    EXPECT_TRUE(mark.refreshed());
    _realputicon(0, 0, icon->data());
  }
  const auto after = th::snapshot();
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + 640 * 470, after.begin()));
}

TEST_F(Icons, SixteenBitIconsAndTheirTransparentPixels) {
  const std::vector<uint16_t> icon = {3, 1, 0xFFFF, 0x7FFF, 0x9234};
  _areacls(0, 0, 10, 3, 0, 0, 0);
  mark.put();
  EXPECT_EQ(puticW(0, 0, icon.data()), 1);
  EXPECT_TRUE(mark.refreshed());
  EXPECT_EQ(at(0, 0), rgb(255, 127, 124));
  EXPECT_EQ(at(1, 0), 0u);   // bit 15 clear: not drawn
  EXPECT_EQ(at(2, 0), rgb(0x24, 0x46, 0x50));   // q 0x1234: red q >> 7, green (q >> 3) & 0x7F, blue (q & 0x1F) << 2

  _areacls(0, 0, 10, 3, 0, 0, 0);
  fontoicW(0, 0, 9, 99, 199, icon.data());
  EXPECT_EQ(at(0, 0), 0u);
  EXPECT_EQ(at(1, 0), rgb(9, 99, 199));
  EXPECT_EQ(at(2, 0), 0u);
}

TEST_F(Icons, ReadImageFileBlendsOverTheScreenAndRefreshes) {
  const std::string path = write_words("sun.ico", std::vector<uint32_t>{2, 1, 0xFFFF0000, 0x80FFFFFF});
  _areacls(0, 0, 10, 3, 0, 0, 0);
  mark.put();
  My_readimagefile(path.c_str(), 1, 1);
  EXPECT_EQ(at(1, 1), rgb(255, 0, 0));
  EXPECT_EQ(at(2, 1), rgb(128, 128, 128));
  EXPECT_TRUE(mark.refreshed());

  // A missing file: the loader's box, nothing drawn, still a refresh.
  th::fill_pattern();
  const auto before = th::snapshot();
  mark.put();
  sdlev.type = 0;
  answering_boxes([&] {
    My_readimagefile((temp_dir() + "no_sun.ico").c_str(), 1, 1);
    return 0;
  });
  EXPECT_NE(sdlev.type, 0u);
  EXPECT_TRUE(mark.refreshed());
  EXPECT_EQ(at(1, 1), before[1 * 640 + 1] & RGB_MASK);
}

/*=== BMP converters ===*/

TEST_F(Icons, BmpConvertersFlipRowsAndWriteBesideTheSource) {
  // A 54-byte header the converters never read, then two rows bottom-up.
  std::vector<uint8_t> bmp(54, 0xEE);
  const uint32_t bottom_up[] = {0x11223344, 0x55667788, 0xAABBCCFF, 0x01020380};
  bmp.insert(bmp.end(), reinterpret_cast<const uint8_t *>(bottom_up),
             reinterpret_cast<const uint8_t *>(bottom_up) + sizeof bottom_up);
  std::string path = write_file("pic.bmp", bmp.data(), bmp.size());

  struct conv_case {
    const char *name;
    int (*convert)(char *, int, int, int);
    uint32_t expected[4];
  };
  const conv_case cases[] = {
      // top row first; each 0xRRGGBBAA becomes 0xAARRGGBB
      {"bmptodisk", bmptodisk, {0xFFAABBCC, 0x80010203, 0x44112233, 0x88556677}},
      {"bmptodisk_new", bmptodisk_new, {0xAABBCCFF, 0x01020380, 0x11223344, 0x55667788}},
  };
  for (const conv_case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<char> arg(path.begin(), path.end());
    arg.push_back(0);
    ASSERT_EQ(c.convert(arg.data(), static_cast<int>(bmp.size()), 2, 2), 1);
    EXPECT_STREQ(arg.data(), path.c_str());   // the caller's path is left as it was
    const std::vector<uint8_t> out = read_file(temp_dir() + "pic.ico");
    ASSERT_EQ(out.size(), 6 * 4u);
    uint32_t words[6];
    memcpy(words, out.data(), sizeof words);
    EXPECT_EQ(words[0], 2u);
    EXPECT_EQ(words[1], 2u);
    for (int i = 0; i < 4; i++) EXPECT_EQ(words[2 + i], c.expected[i]) << i;
  }

  const uint16_t bottom_up16[] = {0x8001, 0x8002, 0x0003, 0x8004, 0x8005, 0x8006};
  std::vector<uint8_t> bmp16(10, 0);
  bmp16.insert(bmp16.end(), reinterpret_cast<const uint8_t *>(bottom_up16),
               reinterpret_cast<const uint8_t *>(bottom_up16) + sizeof bottom_up16);
  std::string path16 = write_file("pic16.bmp", bmp16.data(), bmp16.size());
  ASSERT_EQ(Wbmptodisk(path16.data(), static_cast<int>(bmp16.size()), 3, 2), 1);
  const std::vector<uint8_t> out16 = read_file(temp_dir() + "pic16.icw");
  const std::vector<uint16_t> expected16 = {3, 2, 0x8004, 0x8005, 0x8006, 0x8001, 0x8002, 0x0003};
  ASSERT_EQ(out16.size(), expected16.size() * 2);
  EXPECT_EQ(memcmp(out16.data(), expected16.data(), out16.size()), 0);
}

TEST_F(Icons, BmpConvertersReportFailure) {
  std::string missing = temp_dir() + "none.bmp";
  EXPECT_EQ(bmptodisk(missing.data(), 100, 2, 2), 0);
  EXPECT_EQ(access((temp_dir() + "none.ico").c_str(), F_OK), -1);

  std::vector<uint8_t> tiny(8, 1);
  std::string small = write_file("small.bmp", tiny.data(), tiny.size());
  EXPECT_EQ(bmptodisk_new(small.data(), 8, 2, 2), 0);   // fewer bytes than the pixels
  EXPECT_EQ(bmptodisk_new(small.data(), 400, 10, 10), 0);   // the file is not that long
  EXPECT_EQ(Wbmptodisk(small.data(), 8, -1, 2), 0);
  EXPECT_EQ(bmptodisk(small.data(), 8, 0x7FFFFFFF, 0x7FFFFFFF), 0);   // w*h*4 beyond any file
  std::string unwritable = "/proc/kalv_no_dir/x.bmp";
  EXPECT_EQ(bmptodisk(unwritable.data(), 8, 1, 1), 0);
}

}   // namespace

/*=== the program's icons ===*/

namespace {

struct size_range {
  const char *name;
  unsigned min_w, max_w, min_h, max_h;
};

// Sizes as the windows place the icons and their hit areas.
const size_range inventory[] = {
    {"info.ico", 60, 92, 60, 94},           {"notif_1.ico", 60, 92, 60, 94},      {"keyboard2.ico", 60, 92, 60, 94},
    {"File_cab_90.ico", 85, 92, 85, 92},    {"Sym_OK.ico", 70, 75, 70, 75},       {"Sym_OK_35.ico", 35, 35, 35, 35},
    {"Alert_sub_1.ico", 180, 180, 60, 60},  {"hand_17.ico", 17, 17, 17, 17},      {"sortascend.ico", 35, 46, 30, 41},
    {"sortdescend.ico", 35, 46, 30, 41},    {"unsorted.ico", 35, 46, 30, 41},     {"dates_sort.ico", 35, 46, 30, 41},
    {"delete_35.ico", 33, 35, 33, 35},      {"sort_arrows.ico", 33, 35, 33, 35},  {"Sort_versa.ico", 12, 24, 10, 18},
    {"Sort_vice.ico", 12, 24, 10, 18},      {"UpDown.ico", 30, 38, 30, 38},       {"Search_30.ico", 30, 30, 30, 30},
    {"Fonter_17.ico", 17, 18, 17, 18},      {"go_right.ico", 24, 27, 24, 27},     {"go_left.ico", 24, 27, 24, 27},
    {"menu_18.ico", 60, 70, 17, 19},        {"Info_25.ico", 24, 26, 24, 26},      {"Memo3219.ico", 32, 32, 19, 19},
    {"eye3619.ico", 36, 36, 19, 19},        {"sunrise_6735.ico", 67, 67, 35, 35}, {"sunset_6735.ico", 67, 67, 35, 35},
    {"Yel_ok_39.ico", 45, 53, 30, 35},      {"go_40.ico", 80, 93, 30, 35},        {"go_5421.ico", 54, 54, 21, 21},
    {"go_right_2020.ico", 20, 20, 20, 20},  {"go_left_2020.ico", 20, 20, 20, 20}, {"Search_2020.ico", 20, 20, 20, 20},
    {"Yes_3221.ico", 32, 32, 21, 21},       {"sync_2121.ico", 20, 21, 20, 21},    {"ext_link.ico", 17, 18, 17, 18},
    {"Search_17.ico", 17, 18, 17, 18},      {"info_17.ico", 17, 18, 17, 18},      {"und_inp.ico", 225, 225, 34, 34},
    {"gr_flag.ico", 30, 40, 20, 30},        {"usa_flag.ico", 30, 40, 20, 30},     {"Inp_menu.ico", 180, 180, 240, 240},
    {"All_directions.ico", 36, 40, 34, 38}, {"kalvento_64.ico", 64, 64, 64, 64},
};

const size_range inventory16[] = {
    {"Alert_sub_1.icw", 216, 216, 67, 80},
    {"New_pos.icw", 40, 94, 30, 58},
    {"Drag_Click.icw", 40, 94, 30, 58},
    {"RGB_choose.icw", 360, 360, 120, 120},
};

icon_ptr program_icon(const std::string &name) {
  return icon_ptr(icontomem(th::build_path("ICD/" + name).c_str(), 255));
}

uint32_t pixel(const uint32_t *icon, unsigned x, unsigned y) { return icon[2 + y * icon[0] + x]; }
uint16_t pixel16(const uint16_t *icon, unsigned x, unsigned y) { return icon[2 + y * icon[0] + x]; }

// Counts the pixels of the w x h area at (x, y) that satisfy the test.
template <typename Icon, typename Pixel, typename Test>
int count_in(const Icon *icon, Pixel get, unsigned x, unsigned y, unsigned w, unsigned h, Test test) {
  int n = 0;
  for (unsigned r = y; r < y + h; r++)
    for (unsigned c = x; c < x + w; c++) n += test(get(icon, c, r)) ? 1 : 0;
  return n;
}

}   // namespace

TEST_F(Icons, EveryProgramIconLoadsWithItsSizeAndCleanTransparency) {
  for (const size_range &s : inventory) {
    SCOPED_TRACE(s.name);
    icon_ptr icon = program_icon(s.name);
    ASSERT_TRUE(icon);
    const unsigned w = icon.get()[0], h = icon.get()[1];
    EXPECT_GE(w, s.min_w);
    EXPECT_LE(w, s.max_w);
    EXPECT_GE(h, s.min_h);
    EXPECT_LE(h, s.max_h);
    int visible = 0;
    for (unsigned i = 0; i < w * h; i++) {
      const uint32_t p = icon.get()[2 + i];
      if ((p >> 24) == 0) {
        ASSERT_EQ(p, 0u) << "pixel " << i;   // transparent is written as 0
      }
      if ((p >> 24) > 128) visible++;
    }
    EXPECT_GT(visible, static_cast<int>(w * h / 8)) << "an icon that puticon would hardly show";
  }
  for (int k = 0; k < 28; k++) {
    icon_ptr moon = program_icon("moon" + std::to_string(k) + ".ico");
    ASSERT_TRUE(moon) << k;
    EXPECT_LE(moon.get()[0], 36u);
    EXPECT_LE(moon.get()[1], 36u);
  }
  for (const size_range &s : inventory16) {
    SCOPED_TRACE(s.name);
    icon16_ptr icon(icWtomem(th::build_path(std::string("ICD/") + s.name).c_str()));
    ASSERT_TRUE(icon);
    EXPECT_GE(icon.get()[0], s.min_w);
    EXPECT_LE(icon.get()[0], s.max_w);
    EXPECT_GE(icon.get()[1], s.min_h);
    EXPECT_LE(icon.get()[1], s.max_h);
  }
}

TEST_F(Icons, MoonIconsShowTheLitPartOfTheirAge) {
  // Bright pixels on the left and right half: none at new moon, all at full
  // moon, waxing lit from the right, waning from the left.
  int left[28], right[28];
  for (int k = 0; k < 28; k++) {
    icon_ptr moon = program_icon("moon" + std::to_string(k) + ".ico");
    ASSERT_TRUE(moon);
    const unsigned w = moon.get()[0], h = moon.get()[1];
    auto bright = [](uint32_t p) { return (p >> 24) > 128 && ((p >> 16) & 255) > 170; };
    left[k] = count_in(moon.get(), pixel, 0, 0, w / 2, h, bright);
    right[k] = count_in(moon.get(), pixel, w / 2, 0, w - w / 2, h, bright);
  }
  EXPECT_EQ(left[0] + right[0], 0);
  for (int k = 1; k <= 14; k++) EXPECT_GT(left[k] + right[k], left[k - 1] + right[k - 1]) << k;
  for (int k = 15; k < 28; k++) EXPECT_LT(left[k] + right[k], left[k - 1] + right[k - 1]) << k;
  for (int k = 1; k < 14; k++) EXPECT_GT(right[k], left[k]) << k;
  for (int k = 15; k < 28; k++) EXPECT_GT(left[k], right[k]) << k;
  EXPECT_NEAR(left[14], right[14], 4);
}

TEST_F(Icons, AnswerStripsHaveTheirKeyPixelsAndLitParts) {
  // The 32-bit strip: each cell's face is the exact key grey that the boxes
  // tint (rows and columns 0..58), around a symbol of another colour.
  icon_ptr strip = program_icon("Alert_sub_1.ico");
  ASSERT_TRUE(strip);
  for (unsigned c = 0; c < 3; c++) {
    SCOPED_TRACE(c);
    const int keys = count_in(strip.get(), pixel, 60 * c, 0, 59, 59, [](uint32_t p) { return p == 0xFFCCCCCCu; });
    const int symbol = count_in(strip.get(), pixel, 60 * c, 0, 59, 59, [](uint32_t p) {
      return (p >> 24) == 255 && p != 0xFFCCCCCCu && ((p >> 16) & 255) < 200;
    });
    EXPECT_GT(keys, 59 * 59 / 3);
    EXPECT_GT(symbol, 60);
  }
  // The 16-bit strip: cells at columns 18 + 60c, rows 7..66; the lit part is
  // transparent (bit 15 clear) and the margins are left alone.
  icon16_ptr strip16(icWtomem(th::build_path("ICD/Alert_sub_1.icw").c_str()));
  ASSERT_TRUE(strip16);
  auto clear = [](uint16_t p) { return !(p & 0x8000); };
  auto opaque = [](uint16_t p) { return (p & 0x8000) != 0; };
  EXPECT_EQ(count_in(strip16.get(), pixel16, 0, 0, 18, strip16.get()[1], opaque), 0);
  EXPECT_EQ(count_in(strip16.get(), pixel16, 0, 0, 216, 7, opaque), 0);
  for (unsigned c = 0; c < 3; c++) {
    SCOPED_TRACE(c);
    EXPECT_GT(count_in(strip16.get(), pixel16, 18 + 60 * c, 7, 59, 59, clear), 59 * 59 / 2);
    EXPECT_GT(count_in(strip16.get(), pixel16, 18 + 60 * c, 7, 59, 59, opaque), 60);
  }
}

TEST_F(Icons, EditorPicturesHaveTheirCellsLampsAndSlots) {
  // Context menu: twelve 60 x 60 cells, each pixel either 0 (the lit part,
  // painted by the editor) or opaque; every cell has both.
  icon_ptr menu = program_icon("Inp_menu.ico");
  ASSERT_TRUE(menu);
  for (unsigned i = 0; i < 180 * 240; i++) {
    const uint32_t p = menu.get()[2 + i];
    ASSERT_TRUE(p == 0 || (p >> 24) == 255) << "pixel " << i;
  }
  for (unsigned k = 0; k < 12; k++) {
    SCOPED_TRACE(k);
    const unsigned x = 60 * (k % 3), y = 60 * (k / 3);
    EXPECT_GT(count_in(menu.get(), pixel, x, y, 59, 59, [](uint32_t p) { return p == 0; }), 59 * 59 / 2);
    EXPECT_GT(count_in(menu.get(), pixel, x, y, 59, 59, [](uint32_t p) { return p != 0; }), 80);
  }

  // Colour grid: twelve cells of 60 x 60 with transparent lit parts.
  icon16_ptr grid(icWtomem(th::build_path("ICD/RGB_choose.icw").c_str()));
  ASSERT_TRUE(grid);
  for (unsigned k = 0; k < 12; k++) {
    SCOPED_TRACE(k);
    const unsigned x = 60 * (k % 6), y = 60 * (k / 6);
    EXPECT_GT(count_in(grid.get(), pixel16, x, y, 59, 59, [](uint16_t p) { return !(p & 0x8000); }), 59 * 59 / 2);
    EXPECT_GT(count_in(grid.get(), pixel16, x, y, 59, 59, [](uint16_t p) { return (p & 0x8000) != 0; }), 80);
  }

  // Toolbar: put whole, so every pixel is opaque. The lamps light by adding
  // blue (+100 Caps Lock, +70 overwrite) over rows 3..28 of columns 48..83
  // and 94..128 (the overwrite lamp is read one column to the left): most of
  // each lamp needs room for that. Close and resize fill their hit slots.
  icon_ptr bar = program_icon("und_inp.ico");
  ASSERT_TRUE(bar);
  EXPECT_EQ(count_in(bar.get(), pixel, 0, 0, 225, 34, [](uint32_t p) { return (p >> 24) == 255; }), 225 * 34);
  auto dim_blue = [](uint32_t p) { return (p & 255) <= 155; };
  EXPECT_GT(count_in(bar.get(), pixel, 48, 3, 36, 26, dim_blue), 36 * 26 * 85 / 100);
  EXPECT_GT(count_in(bar.get(), pixel, 94, 3, 35, 26, dim_blue), 35 * 26 * 85 / 100);
  const uint32_t ground = pixel(bar.get(), 46, 1);
  auto differs = [ground](uint32_t p) { return p != ground; };
  EXPECT_EQ(count_in(bar.get(), pixel, 48, 3, 36, 26, differs), 36 * 26);   // the whole lamp is drawn
  EXPECT_EQ(count_in(bar.get(), pixel, 95, 3, 34, 26, differs), 34 * 26);
  EXPECT_GT(count_in(bar.get(), pixel, 136, 4, 44, 27, differs), 44 * 27 / 2);   // close slot
  EXPECT_GT(count_in(bar.get(), pixel, 182, 4, 42, 27, differs), 42 * 27 / 2);   // resize slot
  for (const char *flag : {"gr_flag.ico", "usa_flag.ico"}) {
    icon_ptr f = program_icon(flag);
    ASSERT_TRUE(f);
    const unsigned w = f.get()[0], h = f.get()[1];
    EXPECT_EQ(count_in(f.get(), pixel, 0, 0, w, h, [](uint32_t p) { return (p >> 24) == 255; }),
              static_cast<int>(w * h))
        << flag;
  }
  icon_ptr gr = program_icon("gr_flag.ico"), us = program_icon("usa_flag.ico");
  EXPECT_EQ(gr.get()[0], us.get()[0]);   // one flag is put over the other
  EXPECT_EQ(gr.get()[1], us.get()[1]);
}
