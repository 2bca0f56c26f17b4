#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/TextRenderer.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace qw {
namespace {

bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The game asks for its two fonts by their traditional names; the shipped
// assets keep the bundled faces under their own names and map one to the other.
TEST(FontMap, GameFontNamesResolveToTheBundledFaces) {
  FileUtils& files = *FileUtils::getInstance();
  std::vector<std::string> saved = files.getSearchPaths();
  files.setSearchPaths({QUIZWAY_ASSETS_DIR});
  TextRenderer::purgeFonts();
  EXPECT_TRUE(endsWith(TextRenderer::resolveFont("TitilliumWeb-Black.ttf"), "/TitilliumWeb_900Black.ttf"));
  EXPECT_TRUE(endsWith(TextRenderer::resolveFont("FrutigerLTArabic-75Black.ttf"), "/Cairo_900Black.ttf"));
  EXPECT_EQ(TextRenderer::resolveFont("NoSuchFont.ttf"), TextRenderer::fallbackFontPath());
  TextRenderer::purgeFonts();
  files.setSearchPaths(saved);
}

// A font file that is there but cannot be opened is treated as a missing
// one: the text still shows, in the fallback face, pixel for pixel.
TEST(FontMap, ABrokenFontFileFallsBackLikeAMissingOne) {
  const std::string fallback = TextRenderer::fallbackFontPath();
  ASSERT_FALSE(fallback.empty());
  test::TempFolder folder;
  const std::string real = QUIZWAY_ASSETS_DIR "/TitilliumWeb_900Black.ttf";
  std::ifstream in(real, std::ios::binary);
  ASSERT_TRUE(in) << real;
  std::string head(512, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  struct Case {
    const char* name;
    std::string bytes;
  };
  TextStyle style;
  style.pixelSize = 24;
  style.fontName = fallback;
  TextRenderer::purgeFonts();
  const Image expected = TextRenderer::render("Quiz 12", style);
  ASSERT_FALSE(expected.empty());
  for (const Case& c :
       {Case{"empty.ttf", ""}, Case{"cut.ttf", head}, Case{"text.ttf", "not a font at all"}}) {
    SCOPED_TRACE(c.name);
    const std::string path = (folder.path() / c.name).string();
    std::ofstream(path, std::ios::binary) << c.bytes;
    test::LogCapture log;
    TextRenderer::purgeFonts();
    style.fontName = path;
    const Image shown = TextRenderer::render("Quiz 12", style);
    ASSERT_EQ(shown.getWidth(), expected.getWidth());
    ASSERT_EQ(shown.getHeight(), expected.getHeight());
    EXPECT_EQ(std::memcmp(shown.data(), expected.data(), expected.byteSize()), 0);
    EXPECT_TRUE(log.contains("using the system font")) << (log.lines.empty() ? "" : log.lines[0]);
  }
  TextRenderer::purgeFonts();
}

}  // namespace
}  // namespace qw
