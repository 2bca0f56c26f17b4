// The showcase levels as `quizway --level` shows them headless: they print
// nothing of their own (the joints level by default prints the report of each
// joint kind once, and nothing with --real-joints), they move, and a fixed
// frame of each matches its reference picture (software back-end).

#include <gtest/gtest.h>

#include <filesystem>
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

class ShowcaseLevels : public ::testing::TestWithParam<Showcase> {
 protected:
  // Runs the level for `frames` frames; answers the last one (empty on failure)
  // and what the run printed, less its own closing line and the physics
  // library's start-up banner (printed once per process by its debug build).
  static qw::Image runLevel(const Showcase& c, int frames, std::string& printed) {
    const std::string tag = std::string(c.name) + (c.realJoints ? "-real" : "");
    const std::filesystem::path shot = std::filesystem::path(::testing::TempDir()) /
                                       ("quizway-" + tag + "-" + std::to_string(frames) + ".png");
    std::filesystem::remove(shot);
    const std::string level = std::string(QUIZWAY_ASSETS_DIR) + "/Published/showcase/" + c.name + ".lhplist";
    std::vector<std::string> args{
        "--level",      level,         "--headless", "--frames",          std::to_string(frames),
        "--screenshot", shot.string(), "--data-dir", ::testing::TempDir()};
    if (c.realJoints) args.emplace_back("--real-joints");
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
};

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

}  // namespace
}  // namespace quizway
