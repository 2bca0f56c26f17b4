// The longest statement lines of each language in the smallest and the
// largest window: labels are measured and drawn at the window's pixel scale,
// so a fit made in one window must hold in it, and still stay on the street
// after the window is resized.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "data/DataShared.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "levelkit/LHGameWorldNode.h"
#include "levelkit/LHScene.h"
#include "panels/LabelFit.h"

namespace quizway::test {
namespace {

struct Window {
  const char* what;
  float width;
  float height;
};
// The smallest window the platform allows, a phone-shaped one, and a 4K screen in full screen.
constexpr Window kWindows[] = {
    {"smallest", 180.0f, 320.0f}, {"phone", 450.0f, 800.0f}, {"4K", 3840.0f, 2160.0f}};

class WindowTextFit : public ::testing::TestWithParam<std::tuple<int, int>> {
 protected:
  void SetUp() override {
    qw::FileUtils::getInstance()->setSearchPaths({QUIZWAY_ASSETS_DIR});
    qw::Director::getInstance().reset();
    DataShared& data = DataShared::getInstance();
    data.language = std::get<0>(GetParam());
    data.loadData();
  }
  void TearDown() override {
    qw::Director::getInstance().setFrameSize(375.0f, 667.0f);
    qw::Director::getInstance().reset();
  }

  static void useWindow(const Window& window) {
    qw::Director::getInstance().setFrameSize(window.width, window.height);
  }

  /// The `count` statement lines of the content that are widest at the base size.
  static std::vector<std::string> widestLines(const std::string& font, float size, size_t count) {
    std::vector<std::pair<float, std::string>> lines;
    for (const qw::ValueVector& category : DataShared::getInstance().categories) {
      for (const qw::Value& entry : category) {
        const qw::ValueMap& record = entry.asValueMap();
        for (const char* key : {"Answer Line 1", "Answer Line 2"}) {
          auto it = record.find(key);
          if (it == record.end()) continue;
          const std::string text = it->second.asString();
          if (text.empty() || text == "{}") continue;
          lines.emplace_back(measureText(text, font, size).width, text);
        }
      }
    }
    std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> widest;
    for (size_t i = 0; i < std::min(count, lines.size()); ++i) widest.push_back(lines[i].second);
    return widest;
  }
};

TEST_P(WindowTextFit, TheLongestLinesStayInsideTheStreetInThisWindowAndAfterAResize) {
  const Window& window = kWindows[std::get<1>(GetParam())];
  qw::RefPtr<LHScene> game(LHScene::createWithContentOfFile("Published/GamePlay1.lhplist"));
  ASSERT_TRUE(game);
  LHNodeProtocol* world = LHGetNodeProtocol(game->getGameWorldNode());
  const qw::Size header = world->getChildNodeWithName("LabelNode1")->getContentSize();
  const qw::Size street = world->getChildNodeWithName("Street")->getContentSize();
  // As the game scene lays its lines out: the street less its side margins.
  const float base = header.width / 7.0f;
  const float room = street.width - 20.0f;
  const std::string& font = DataShared::getInstance().fontName;
  const std::vector<std::string> texts = widestLines(font, base, 8);
  ASSERT_EQ(texts.size(), 8u);

  for (const std::string& text : texts) {
    useWindow(window);
    qw::RefPtr<qw::Label> label(qw::Label::createWithSystemFont(text, font, base));
    fitLabel(label.get(), base, 12.0f, room, 0.0f);
    EXPECT_LE(label->getContentSize().width, room + 0.01f) << window.what << ": " << text;
    // The same label drawn after the window changed to each other size: the
    // glyphs round differently at another pixel scale and the line may grow
    // into the side margin by a few points, never past the street's edge.
    for (const Window& other : kWindows) {
      useWindow(other);
      ASSERT_NE(label->getTexture(), nullptr);
      EXPECT_LE(label->getContentSize().width, street.width - 2.0f)
          << "fitted in the " << window.what << " window, drawn in the " << other.what << " one: " << text;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndWindows, WindowTextFit,
                         ::testing::Combine(::testing::Values(DataShared::kArabic, DataShared::kEnglish,
                                                              DataShared::kTurkish),
                                            ::testing::Values(0, 1, 2)));

}  // namespace
}  // namespace quizway::test
