// The motion showcase levels as `quizway --level` shows them headless: they
// print nothing, they move, and a fixed frame of each matches its reference
// picture (software back-end).

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "app/GameMain.h"
#include "engine/Image.h"
#include "engine/RenderTestSupport.h"

namespace quizway {
namespace {

struct Showcase {
  const char* name;
  int frames;  // the frame of the reference picture
  // Test names and failures show the level, not the bytes of the case.
  friend void PrintTo(const Showcase& c, std::ostream* out) { *out << c.name; }
};

class MotionShowcase : public ::testing::TestWithParam<Showcase> {
 protected:
  // Runs the level for `frames` frames; answers the last one (empty on failure).
  static qw::Image runLevel(const std::string& name, int frames, std::string& printed) {
    const std::filesystem::path shot = std::filesystem::path(::testing::TempDir()) /
                                       ("quizway-" + name + "-" + std::to_string(frames) + ".png");
    std::filesystem::remove(shot);
    const std::string level = std::string(QUIZWAY_ASSETS_DIR) + "/Published/showcase/" + name + ".lhplist";
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = runGame({"--level", level, "--headless", "--frames", std::to_string(frames),
                                "--screenshot", shot.string(), "--data-dir", ::testing::TempDir()},
                               QUIZWAY_ASSETS_DIR);
    printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    // The run's own closing line is no message of the level's.
    const std::string closing = "quizway: ran " + std::to_string(frames) + " frames\n";
    if (const std::size_t at = printed.find(closing); at != std::string::npos)
      printed.erase(at, closing.size());
    if (status != 0) return {};
    return qw::Image::load(shot.string());
  }
};

TEST_P(MotionShowcase, ShowsSilentlyMovesAndMatchesItsReference) {
  const Showcase& c = GetParam();
  std::string printed;
  const qw::Image early = runLevel(c.name, c.frames - 20, printed);
  ASSERT_FALSE(early.empty()) << printed;
  EXPECT_EQ(printed.find("WARNING"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
  const qw::Image image = runLevel(c.name, c.frames, printed);
  ASSERT_FALSE(image.empty()) << printed;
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
  qw::test::expectMatchesReference(image, std::string("showcase-") + c.name, 0.003);
}

INSTANTIATE_TEST_SUITE_P(Levels, MotionShowcase,
                         ::testing::Values(Showcase{"motion-keyframes", 45}, Showcase{"motion-camera", 200},
                                           Showcase{"motion-bones", 70}),
                         [](const ::testing::TestParamInfo<Showcase>& param) {
                           std::string name = param.param.name;
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace quizway
