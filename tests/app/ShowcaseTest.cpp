// The showcase levels as `quizway --level` shows them headless: they print
// nothing of their own (the joints level by default prints the report of each
// joint kind once, and nothing with --real-joints), they move, and a fixed
// frame of each matches its reference picture (software back-end).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/GameMain.h"
#include "engine/Image.h"
#include "engine/RenderTestSupport.h"

namespace quizway {
namespace {

struct Showcase {
  const char* name;
  int frames;               // the frame of the reference picture
  bool realJoints = false;  // --real-joints
  bool reportsJoints = false;
  // Test names and failures show the level, not the bytes of the case.
  friend void PrintTo(const Showcase& c, std::ostream* out) {
    *out << c.name << (c.realJoints ? " --real-joints" : "");
  }
};

void eraseAll(std::string& text, const std::string& part) {
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part))
    text.erase(at, part.size());
}

// Runs the level for `frames` frames, with scripted input when `script` is
// not empty; answers the last frame (empty on failure) and what the run
// printed, less its own closing line and the physics library's start-up
// banner (printed once per process by its debug build).
qw::Image runLevel(const Showcase& c, int frames, std::string& printed, const std::string& script = {}) {
  const std::string tag =
      std::string(c.name) + (c.realJoints ? "-real" : "") + (script.empty() ? "" : "-input");
  // One folder per process: runs of the suite from other checkouts share the
  // temporary folder and would overwrite each other's pictures.
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / ("quizway-showcase-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path shot = folder / ("quizway-" + tag + "-" + std::to_string(frames) + ".png");
  std::filesystem::remove(shot);
  const std::string level = std::string(QUIZWAY_ASSETS_DIR) + "/Published/showcase/" + c.name + ".lhplist";
  std::vector<std::string> args{
      "--level",      level,         "--headless", "--frames",     std::to_string(frames),
      "--screenshot", shot.string(), "--data-dir", folder.string()};
  if (c.realJoints) args.emplace_back("--real-joints");
  if (!script.empty()) {
    const std::filesystem::path file = folder / ("quizway-" + tag + ".txt");
    std::ofstream(file) << script;
    args.insert(args.end(), {"--script", file.string()});
  }
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = runGame(args, QUIZWAY_ASSETS_DIR);
  printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  eraseAll(printed, "quizway: ran " + std::to_string(frames) + " frames\n");
  eraseAll(printed, "Initializing cpSpace - Chipmunk v7.0.3 (Debug Enabled)\n");
  eraseAll(printed, "Compile with -DNDEBUG defined to disable debug mode and runtime assertion checks\n");
  if (status != 0) return {};
  return qw::Image::load(shot.string());
}

class ShowcaseLevels : public ::testing::TestWithParam<Showcase> {};

TEST_P(ShowcaseLevels, ShowSilentlyMoveAndMatchTheirReference) {
  const Showcase& c = GetParam();
  std::string printed;
  const qw::Image early = runLevel(c, c.frames - 20, printed);
  ASSERT_FALSE(early.empty()) << printed;
  const qw::Image image = runLevel(c, c.frames, printed);
  ASSERT_FALSE(image.empty()) << printed;
  if (c.reportsJoints) {
    // Once for each joint between two bodies: the gear turns on two revolute axles.
    const std::pair<const char*, int> reports[] = {{"Distance", 1},  {"Revolute", 3}, {"Weld", 1},
                                                   {"Prismatic", 1}, {"Wheel", 1},    {"Pulley", 1},
                                                   {"Gear", 1}};
    for (const auto& [kind, count] : reports) {
      const std::string report = std::string("\n\nWARNING: ") + kind +
                                 " joint is not supported when using Chipmunk physics engine.\n\n";
      int found = 0;
      for (std::size_t at = printed.find(report); at != std::string::npos; at = printed.find(report)) {
        printed.erase(at, report.size());
        ++found;
      }
      EXPECT_EQ(found, count) << kind << " joint reports";
    }
    // The log ends each report with a line break of its own.
    std::erase(printed, '\n');
  }
  EXPECT_TRUE(printed.empty()) << printed;

  long changed = 0;
  for (int y = 0; y < image.getHeight(); y += 2) {
    for (int x = 0; x < image.getWidth(); x += 2) {
      const qw::Color4B a = early.getPixel(x, y);
      const qw::Color4B b = image.getPixel(x, y);
      if (a.r != b.r || a.g != b.g || a.b != b.b) ++changed;
    }
  }
  EXPECT_GT(changed, 200) << "nothing moved in twenty frames";
  qw::test::expectMatchesReference(image, std::string("showcase-") + c.name + (c.realJoints ? "-real" : ""),
                                   0.003);
}

// The physics levels are pictured early, while their bodies fall or swing and
// before piles form, where a rounding difference between builds would show.
INSTANTIATE_TEST_SUITE_P(Levels, ShowcaseLevels,
                         ::testing::Values(Showcase{"motion-keyframes", 45}, Showcase{"motion-camera", 200},
                                           Showcase{"motion-bones", 70}, Showcase{"physics-bodies", 50},
                                           Showcase{"physics-joints", 50, false, true},
                                           Showcase{"physics-joints", 50, true, false},
                                           Showcase{"physics-rope-water", 50}),
                         [](const ::testing::TestParamInfo<Showcase>& param) {
                           std::string name = param.param.name;
                           if (param.param.realJoints) name += "-real-joints";
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

// The picture's rows (y down) holding the weight's orange, averaged; -1 when
// none is seen.
double orangeRow(const qw::Image& image) {
  double sum = 0;
  long count = 0;
  for (int y = 0; y < image.getHeight(); ++y) {
    for (int x = 0; x < image.getWidth(); ++x) {
      const qw::Color4B p = image.getPixel(x, y);
      if (std::abs(p.r - 230) < 12 && std::abs(p.g - 120) < 12 && std::abs(p.b - 50) < 12) {
        sum += y;
        ++count;
      }
    }
  }
  return count > 0 ? sum / static_cast<double>(count) : -1.0;
}

// A swipe of the mouse (finger 0) across the weight's rope, made while the
// rope hangs through the swipe's line, cuts it: a second later the weight is
// far below where the uncut rope holds it.
TEST(ShowcaseInput, ASwipeAcrossTheRopeCutsItAndTheWeightFalls) {
  const Showcase level{"physics-rope-water", 110};
  std::string printed;
  const qw::Image held = runLevel(level, level.frames, printed);
  ASSERT_FALSE(held.empty()) << printed;
  const qw::Image cut =
      runLevel(level, level.frames, printed, "50 down 120 540\n51 move 180 540\n52 up 240 540\n");
  ASSERT_FALSE(cut.empty()) << printed;
  EXPECT_TRUE(printed.empty()) << printed;
  const double heldRow = orangeRow(held);
  const double cutRow = orangeRow(cut);
  ASSERT_GT(heldRow, 0.0);
  ASSERT_GT(cutRow, 0.0);
  EXPECT_GT(cutRow - heldRow, 150.0) << "held at " << heldRow << ", after the cut at " << cutRow;
}

// Two fingers spreading over a few frames reach the scene together and zoom
// the showcase's camera in: most of the picture changes against the same
// frame without them.
TEST(ShowcaseInput, TwoFingersSpreadingZoomTheCameraIn) {
  const Showcase level{"motion-camera", 120};
  std::string script = "100 down 150 330 1\n100 down 230 330 2\n";
  for (int k = 1; k <= 5; ++k) {
    script += std::to_string(100 + k) + " move " + std::to_string(150 - 8 * k) + " 330 1\n";
    script += std::to_string(100 + k) + " move " + std::to_string(230 + 8 * k) + " 330 2\n";
  }
  script += "106 up 110 330 1\n106 up 270 330 2\n";
  std::string printed;
  const qw::Image plain = runLevel(level, level.frames, printed);
  ASSERT_FALSE(plain.empty()) << printed;
  const qw::Image pinched = runLevel(level, level.frames, printed, script);
  ASSERT_FALSE(pinched.empty()) << printed;
  EXPECT_TRUE(printed.empty()) << printed;
  long changed = 0;
  long all = 0;
  for (int y = 0; y < plain.getHeight(); y += 2) {
    for (int x = 0; x < plain.getWidth(); x += 2) {
      const qw::Color4B a = plain.getPixel(x, y);
      const qw::Color4B b = pinched.getPixel(x, y);
      changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24;
      ++all;
    }
  }
  EXPECT_GT(static_cast<double>(changed) / static_cast<double>(all), 0.2);
}

}  // namespace
}  // namespace quizway
