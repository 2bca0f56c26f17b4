// Every content text of the three languages through the labels it goes into,
// at the sizes the screens ask for, shrunk no further than the screens'
// floors: none may clip or run past its box.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataShared.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "levelkit/LHGameWorldNode.h"
#include "levelkit/LHScene.h"
#include "panels/LabelFit.h"

namespace quizway::test {
namespace {

// One place a text is shown in: the size the screen asks for first, the smallest size the text may
// be shrunk to, and the room it has. `what` only names the place in a failure message.
struct Box {
  std::string what;
  float fontSize;
  float floorSize;
  float width;
  float height;  // 0: any height
  bool wrap;
};

// Measures a named direct child of the scene's game world. A missing node is reported with EXPECT,
// because googletest's ASSERT macros cannot be used in a function that returns a value; the caller
// then goes on with a zero size.
qw::Size nodeSize(LHScene* scene, const char* name) {
  qw::Node* node = LHGetNodeProtocol(scene->getGameWorldNode())->getChildNodeWithName(name);
  EXPECT_NE(node, nullptr) << name;
  return node ? node->getContentSize() : qw::Size{};
}

class TextFit : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    qw::FileUtils::getInstance()->setSearchPaths({QUIZWAY_ASSETS_DIR});
    qw::Director::getInstance().reset();
    DataShared& data = DataShared::getInstance();
    // The language has to be set before loadData, which takes no argument and would otherwise load
    // for whatever the previous test left in this shared object.
    data.language = GetParam();
    data.loadData();
  }
  void TearDown() override { qw::Director::getInstance().reset(); }

  // Measures one text twice and fails only when it does not fit at the floor size. Empty texts are
  // neither measured nor counted.
  void expectFits(const std::string& text, const Box& box) {
    if (text.empty()) return;
    const std::string& font = DataShared::getInstance().fontName;
    ++checked;
    // Missing the screen's own size is only counted. With the "lookQ" box, for example, a text
    // that fits at 15 pt but not at 22 pt adds one to `shrunk` and still passes, since the floor
    // there is 9 pt.
    if (!textFits(text, font, box.fontSize, box.width, box.height, box.wrap)) ++shrunk;
    EXPECT_TRUE(textFits(text, font, box.floorSize, box.width, box.height, box.wrap))
        << box.what << " clips at " << box.floorSize << " pt in " << box.width << " x " << box.height << ": "
        << text;
  }

  // Both start at zero for each language, because googletest builds a new fixture object for every
  // test it runs.
  int checked = 0;
  int shrunk = 0;
};

// Box sizes come from the nodes of the published scenes and not from constants, so a changed
// layout changes what is demanded of the texts.
TEST_P(TextFit, EveryContentTextStaysInsideItsBox) {
  DataShared& data = DataShared::getInstance();
  qw::RefPtr<LHScene> game(LHScene::createWithContentOfFile("Published/GamePlay1.lhplist"));
  qw::RefPtr<LHScene> result(LHScene::createWithContentOfFile("Published/Result.lhplist"));
  ASSERT_TRUE(game && result);
  const qw::Size header = nodeSize(game.get(), "LabelNode1");
  const qw::Size street = nodeSize(game.get(), "Street");
  const qw::Size expl = nodeSize(result.get(), "expl");

  // The game screen's header and statement lines (the side margins of the street).
  const Box headerBox{"header", header.width / 8.0f, 12.0f, header.width * 1.1f, header.height * 2.0f, true};
  // A statement line may not wrap, so only its width is limited: a street 320 wide leaves 300 for
  // the text.
  const Box lineBox{"statement line", header.width / 7.0f, 14.0f, street.width - 20.0f, 0.0f, false};
  const Box explBox{"explanation", expl.width / 13.0f, 12.0f, expl.width, expl.height, true};
  for (const qw::ValueVector& category : data.categories) {
    // The title is read from the first record, and front() on an empty vector is undefined, so an
    // empty category has to be left out first.
    if (category.empty()) continue;
    expectFits(category.front().asValueMap()["Q Title"].asString(), headerBox);
    for (const qw::Value& entry : category) {
      const qw::ValueMap& record = entry.asValueMap();
      const std::string line1 = record["Answer Line 1"].asString();
      // A first line of "{}" is not measured as text; the second line of the same record still is.
      if (line1 != "{}") expectFits(line1, lineBox);
      expectFits(record["Answer Line 2"].asString(), lineBox);
      expectFits(record["Explanation"].asString(), explBox);
    }
  }
  for (int note = 1; note <= 7; ++note)
    expectFits(data.getTextName("EndNote" + std::to_string(note)), explBox);
  expectFits(data.getTextName("TextQWrong"), explBox);
  // The screens' own captions, in the room the screens give them on one line.
  const qw::Size levelBox = nodeSize(result.get(), "highScore");
  const qw::Size scoreBox = nodeSize(result.get(), "Score1");
  const qw::Size report = nodeSize(result.get(), "ReportQ");
  for (const char* key : {"score", "best"})  // either may take the large place
    expectFits(data.getTextName(key), {key, levelBox.width / 3.0f, 9.0f, levelBox.width * 1.4f, 0.0f, false});
  expectFits(data.getTextName("scoreNow"),
             {"scoreNow", scoreBox.width / 7.0f, 9.0f, scoreBox.width * 1.2f, 0.0f, false});
  expectFits(data.getTextName("lookQ"),
             {"lookQ", 22.0f, 9.0f, report.width * 0.8f, report.height * 0.8f, false});
  for (int world = 1; world <= 4; ++world) {
    qw::RefPtr<LHScene> level(
        LHScene::createWithContentOfFile("Published/GamePlay" + std::to_string(world) + ".lhplist"));
    ASSERT_TRUE(level);
    qw::Node* road = LHGetNodeProtocol(level->getGameWorldNode())->getChildNodeWithName("Street");
    // Each lookup depends on the one before, so a missing street or car ends as a null sign, and
    // the single assertion below reports it with its world number instead of crashing.
    qw::Node* car = road ? LHGetNodeProtocol(road)->getChildNodeWithName("car") : nullptr;
    qw::Node* sign = car ? LHGetNodeProtocol(car)->getChildNodeWithName("LabelCar") : nullptr;
    ASSERT_NE(sign, nullptr) << world;
    const qw::Size size = sign->getContentSize();
    expectFits(data.getTextName("NewRound"),
               {"car sign of world " + std::to_string(world), header.width / 7.0f, 12.0f, size.width * 0.92f,
                size.height, false});
  }
  // Comparison statements carry the relation word between two numbers.
  for (const char* word : {"larger", "smaller"}) expectFits("99 " + data.getTextName(word) + " ", lineBox);
  // Keeps the test from passing on next to nothing: if the content failed to load, few texts would
  // be measured and no expectation above would fail.
  EXPECT_GT(checked, 500);
  std::printf("language %d: %d texts, %d shrunk below the screen's size\n", GetParam(), checked, shrunk);
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFit,
                         ::testing::Values(DataShared::kArabic, DataShared::kEnglish, DataShared::kTurkish));

}  // namespace
}  // namespace quizway::test
