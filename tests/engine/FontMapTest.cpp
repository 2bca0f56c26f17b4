#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/TextRenderer.h"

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

}  // namespace
}  // namespace qw
