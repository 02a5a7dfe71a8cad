// Test support for the spare windows: a headless 1280 x 760 window with the
// generated fonts, Greek letters, message catalogue and key tables; the
// messages a window shows, recorded instead of shown; the screen, font and
// colours a window must put back; and a program folder of the test's own
// (icons linked from the build folder, some left out, and help files).
#pragma once

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>
#include "dialogs/dialogs.h"
#include "lists/lists.h"
#include "model/model.h"
#include "spare/spare.h"
#include "support/harness.h"
#include "support/modal.h"
#include "support/mytext.h"
#include "support/pixels.h"
#include "support/screen_test.h"
#include "toolkit/toolkit.h"

namespace sparefix {

namespace fs = std::filesystem;
using th::at;
using th::icon_shown;
using th::messages;
using th::my;
using th::rgb;
using th::SCREEN_H;
using th::SCREEN_W;
using th::shown_message;

// A program folder of the test's own: ICD/ with every icon of the build
// folder but those left out (as links), and Help/ for the files a test
// writes. Removed with the object.
class program_folder {
 public:
  explicit program_folder(const std::set<std::string> &left_out = {}) {
    char tmpl[] = "/tmp/kalv_spare_XXXXXX";
    dir_ = std::string(mkdtemp(tmpl)) + "/";
    fs::create_directories(dir_ + "ICD");
    fs::create_directories(dir_ + "Help");
    for (const auto &e : fs::directory_iterator(th::build_path("ICD"))) {
      const std::string name = e.path().filename();
      if (!left_out.count(name)) fs::create_symlink(e.path(), dir_ + "ICD/" + name);
    }
    snprintf(path_name, sizeof path_name, "%s", dir_.c_str());
  }
  ~program_folder() {
    fs::remove_all(dir_);
    snprintf(path_name, sizeof path_name, "%s", th::build_path("").c_str());
  }
  program_folder(const program_folder &) = delete;
  program_folder &operator=(const program_folder &) = delete;

  void write_help(const std::string &name, const std::vector<unsigned char> &bytes) const {
    FILE *f = fopen((dir_ + "Help/" + name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  }
  const std::string &dir() const { return dir_; }

 private:
  std::string dir_;
};

class SpareTest : public th::ModalTest {
 protected:
  static void SetUpTestSuite() {
    ModalTest::SetUpTestSuite();
    if (!sfalma) sfalma = sfalmata();
  }

  void SetUp() override {
    ModalTest::SetUp();
    bgi_set_cursor(CURSOR_ARROW);
  }
};

}   // namespace sparefix
