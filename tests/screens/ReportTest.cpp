// The question report: the screenshot's fit, the hand's place and the user
// code by the statement's truth, the three bodies byte for byte and the
// mailto: link they become.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/ProgressKeys.h"
#include "engine/Device.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "panels/HandlerNotice.h"
#include "panels/Message.h"
#include "plugins/LocalGamesService.h"
#include "screens/Report.h"
#include "screens/Result.h"
#include "services/GooglePlayGamesHelper.h"
#include "support/ScreenTestSupport.h"

namespace {

using quizway::Report;

struct FitCase {
  const char* what;
  qw::Size picture;
  float expectedScale;
  bool heightDecides;
};

// The screen is 375 x 667: the box is 280.46 x 505.08 points.
class ReportFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(ReportFit, PictureFitsTheBoxAndTouchesOneSide) {
  const FitCase& c = GetParam();
  const qw::Size screen{375.0f, 667.0f};
  const float boxWidth = 375.0f / 1.3f - 8.0f;
  const float boxHeight = 667.0f / 1.3f - 8.0f;
  const float scale = Report::screenshotScale(screen, c.picture);
  EXPECT_NEAR(scale, c.expectedScale, 1e-4f) << c.what;
  EXPECT_LE(c.picture.width * scale, boxWidth + 1e-3f) << c.what;
  EXPECT_LE(c.picture.height * scale, boxHeight + 1e-3f) << c.what;
  if (c.heightDecides) {
    EXPECT_NEAR(c.picture.height * scale, boxHeight, 1e-3f) << c.what;
  } else {
    EXPECT_NEAR(c.picture.width * scale, boxWidth, 1e-3f) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screenshots, ReportFit,
    ::testing::Values(
        FitCase{"tall phone capture", {450.0f, 1000.0f}, (667.0f / 1.3f - 8.0f) / 1000.0f, true},
        FitCase{"wide capture", {800.0f, 450.0f}, (375.0f / 1.3f - 8.0f) / 800.0f, false},
        FitCase{"the game's own 450 x 800", {450.0f, 800.0f}, (375.0f / 1.3f - 8.0f) / 450.0f, false},
        FitCase{"a small picture grows", {100.0f, 100.0f}, (375.0f / 1.3f - 8.0f) / 100.0f, false}));

TEST(ReportFit, EmptyPictureHasNoScale) {
  EXPECT_EQ(Report::screenshotScale({375.0f, 667.0f}, {0.0f, 800.0f}), 0.0f);
  EXPECT_EQ(Report::screenshotScale({375.0f, 667.0f}, {450.0f, 0.0f}), 0.0f);
}

TEST(ReportHand, PointsAtTheRightAnswerAndCodesTheUser) {
  const qw::Size picture{450.0f, 800.0f};
  const qw::Vec2 onRight = Report::handPosition(picture, true);
  const qw::Vec2 onWrong = Report::handPosition(picture, false);
  EXPECT_FLOAT_EQ(onRight.x, 90.0f);   // a fifth of the width: the "right" button
  EXPECT_FLOAT_EQ(onWrong.x, 375.0f);  // 1/1.2 of it: the "wrong" button
  EXPECT_FLOAT_EQ(onRight.y, 800.0f / 7.0f);
  EXPECT_FLOAT_EQ(onWrong.y, 800.0f / 7.0f);
  EXPECT_EQ(Report::userCode(true), 0);
  EXPECT_EQ(Report::userCode(false), 1);
}

struct BodyCase {
  int language;
  const char* expected;
};

class ReportBody : public ::testing::TestWithParam<BodyCase> {};

TEST_P(ReportBody, KeepsEveryLanguagesSpacing) {
  const BodyCase& c = GetParam();
  EXPECT_EQ(Report::reportBody(c.language, 12, 34, "flag-tr", 1), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ReportBody,
    ::testing::Values(BodyCase{0, "***** Error Code 5 : DATA: 12   Q: 34  H:flag-tr A ***** User: 1"},
                      BodyCase{1, "***** Error Code 5 : DATA: 12   Q: 34 H:flag-tr   E ***** User: 1"},
                      BodyCase{2, "***** Error Code 5 : DATA: 12   Q: 34 H:flag-tr  T ***** User: 1 "},
                      // an unknown code is reported in the English form
                      BodyCase{7, "***** Error Code 5 : DATA: 12   Q: 34 H:flag-tr   E ***** User: 1"}));

TEST(ReportBody, QuestionWithoutPictureLeavesTheFieldEmpty) {
  EXPECT_EQ(Report::reportBody(1, 3, 0, "", 0), "***** Error Code 5 : DATA: 3   Q: 0 H:   E ***** User: 0");
}

TEST(ReportBody, BecomesAFullyEncodedMailtoLink) {
  const std::string body = Report::reportBody(2, 7, 3, "flag-tr", 0);
  EXPECT_EQ(qw::Device::mailtoURL("destek@example.com", Report::kSubject, body),
            "mailto:destek%40example.com?subject=Question%20Report&body="
            "%2A%2A%2A%2A%2A%20Error%20Code%205%20%3A%20DATA%3A%207%20%20%20Q%3A%203%20H%3Aflag-tr%20%20T%20"
            "%2A%2A%2A%2A%2A%20User%3A%200%20");
}

}  // namespace

// --- the screen ------------------------------------------------------------------

namespace quizway {
namespace {

class ReportScreenTest : public test::ContentScreenTest {
 protected:
  void SetUp() override {
    ContentScreenTest::SetUp();
    DataShared& data = DataShared::getInstance();
    data.category = 7;
    data.questionIndex = 0;
  }
  // The question in hand: its truth and its picture.
  static void question(bool statementTrue, const std::string& image = "flag-tr") {
    DataShared& data = DataShared::getInstance();
    data.pool = qw::ValueVector{qw::ValueMap{{"Correct Answer", statementTrue}, {"Image", image}}};
    data.poolSize = 1;
  }
  // A screenshot of `width` x `height` pixels, as the end of a play leaves it.
  void screenshot(int width, int height) {
    const std::string path = dataFolder.string() + "/screen1.jpg";
    ASSERT_TRUE(qw::Image(width, height).save(path));
    SDKShared::getInstance()->OnScreenshotSaved(true, path);
  }
  Report* enter() { return showNew<Report>(); }
  // The result screen of a level-4 play that left a 450 x 800 screenshot.
  Result* resultAfterPlay(bool won) {
    DataShared& data = DataShared::getInstance();
    data.levelWon = won;
    data.endedByTimeout = false;
    data.currentLevel = 4;
    question(won);
    screenshot(450, 800);
    Result* result = Result::createScene();
    return show(result) ? result : nullptr;
  }
};

TEST_F(ReportScreenTest, TallAndWideScreenshotsFitTheFrame) {
  for (const auto& [w, h] : {std::pair{450, 800}, std::pair{900, 300}}) {
    screenshot(w, h);
    question(true);
    Report* report = enter();
    qw::Sprite* picture = report->getScreenshot();
    ASSERT_NE(picture, nullptr);
    const qw::Rect shown = picture->getBoundingBox();
    EXPECT_LE(shown.size.width, 375.0f / 1.3f - 8.0f + 0.01f) << w << "x" << h;
    EXPECT_LE(shown.size.height, 667.0f / 1.3f - 8.0f + 0.01f) << w << "x" << h;
    EXPECT_NEAR(shown.getMidX(), report->getContentSize().width / 2.0f, 0.01f);
    EXPECT_NEAR(shown.getMidY(), report->getContentSize().height / 2.0f, 0.01f);
  }
}

// Each play's picture is read afresh, even under a name an earlier play used,
// and none is left in the texture cache once its report has gone.
TEST_F(ReportScreenTest, EachPlaysPictureIsReadAfreshAndNotKept) {
  qw::TextureCache& cache = qw::TextureCache::getInstance();
  for (const auto& [w, h] : {std::pair{450, 800}, std::pair{900, 300}}) {
    screenshot(w, h);
    question(true);
    Report* report = enter();
    ASSERT_NE(report->getScreenshot(), nullptr);
    const qw::Size own = report->getScreenshot()->getContentSize();
    EXPECT_FLOAT_EQ(own.width / own.height, static_cast<float>(w) / static_cast<float>(h)) << w << "x" << h;
    EXPECT_EQ(cache.getTextureForKey(dataFolder.string() + "/screen1.jpg"), nullptr);
  }
}

TEST_F(ReportScreenTest, HandAndReportFollowTheStatementsTruth) {
  for (bool statementTrue : {true, false}) {
    openedLinks.clear();
    screenshot(450, 800);
    question(statementTrue);
    Report* report = enter();
    ASSERT_NE(report->getScreenshot(), nullptr);
    const std::vector<qw::Node*>& onPicture = report->getScreenshot()->getChildren();
    ASSERT_EQ(onPicture.size(), 1u);
    const qw::Size own = report->getScreenshot()->getContentSize();
    EXPECT_FLOAT_EQ(onPicture.front()->getPositionX(), statementTrue ? own.width / 5.0f : own.width / 1.2f);
    qw::Label* caption = findLabel("Right answer", onPicture.front());
    ASSERT_NE(caption, nullptr);
    // The caption stays on the picture, whichever side the hand is on.
    const qw::Rect onScreen = report->getScreenshot()->getBoundingBox();
    const float left = caption->convertToWorldSpace({0.0f, 0.0f}).x;
    const float right = caption->convertToWorldSpace({caption->getContentSize().width, 0.0f}).x;
    EXPECT_GE(left, onScreen.getMinX() - 0.5f);
    EXPECT_LE(right, onScreen.getMaxX() + 0.5f);

    tap("Next");
    ASSERT_EQ(openedLinks.size(), 1u);
    const std::string body = Report::reportBody(1, 7, 0, "flag-tr", statementTrue ? 0 : 1);
    EXPECT_EQ(openedLinks.front(), qw::Device::mailtoURL("support@example.com", "Question Report", body));
    EXPECT_NE(openedLinks.front().find(statementTrue ? "User%3A%200" : "User%3A%201"), std::string::npos);
    tap("Next");  // the report can be sent again
    EXPECT_EQ(openedLinks.size(), 2u);
  }
}

// With no desktop opener (no mail program), the report button must say so
// rather than seem to do nothing; the report can be tried again after.
TEST_F(ReportScreenTest, AReportNobodyTookIsToldToThePlayer) {
  qw::Device::setOpener([this](const std::string& url) {
    openedLinks.push_back(url);
    return false;
  });
  screenshot(450, 800);
  question(true);
  enter();
  const std::string notice = DataShared::getInstance().getTextName(kNoHandlerTextKey);
  ASSERT_FALSE(notice.empty());
  EXPECT_EQ(findLabel(notice), nullptr);
  tap("Next");
  stepSeconds(1.0f);
  EXPECT_EQ(openedLinks.size(), 1u);
  EXPECT_NE(findLabel(notice), nullptr);
  Report* report = runningAs<Report>();
  ASSERT_NE(report, nullptr) << "the player stays on the report";

  // The message covers the play's picture: drawn after it, not under it.
  std::vector<const qw::Node*> drawn;
  std::function<void(const qw::Node*)> visit = [&](const qw::Node* node) {
    std::vector<qw::Node*> children = node->getChildren();
    std::stable_sort(children.begin(), children.end(), [](const qw::Node* a, const qw::Node* b) {
      return a->getLocalZOrder() < b->getLocalZOrder();
    });
    for (const qw::Node* child : children)
      if (child->getLocalZOrder() < 0) visit(child);
    drawn.push_back(node);
    for (const qw::Node* child : children)
      if (child->getLocalZOrder() >= 0) visit(child);
  };
  visit(report);
  const auto at = [&](const qw::Node* node) {
    return std::find(drawn.begin(), drawn.end(), node) - drawn.begin();
  };
  const qw::Node* panel = findNode(Message::kAssetName);
  ASSERT_TRUE(panel && report->getScreenshot());
  EXPECT_LT(at(report->getScreenshot()), at(panel));
}

TEST_F(ReportScreenTest, WithoutAScreenshotFileTheButtonsStillWork) {
  SDKShared::getInstance()->OnScreenshotSaved(true, dataFolder.string() + "/screen9.jpg");  // never written
  question(false, "");
  Report* report = enter();
  EXPECT_EQ(report->getScreenshot(), nullptr);
  EXPECT_EQ(findLabel("Right answer"), nullptr);
  tap("Next");
  ASSERT_EQ(openedLinks.size(), 1u);
  EXPECT_NE(openedLinks.front().find("H%3A%20%20%20E"), std::string::npos);  // an empty picture field
  tap("back2");
  stepSeconds(0.5);
  EXPECT_NE(runningAs<Result>(), nullptr);
}

// Coming back from the report, by its button or the back key, builds a new
// result screen for the same play: nothing of the play may be counted again.
TEST_F(ReportScreenTest, BackToTheResultSettlesNothingTwice) {
  GooglePlayGamesHelper::getInstance()->loadPlugin();
  startServices();
  auto* games =
      dynamic_cast<qw::plugin::LocalGamesService*>(GooglePlayGamesHelper::getInstance()->getPlugin());
  ASSERT_NE(games, nullptr);
  ASSERT_TRUE(GooglePlayGamesHelper::getInstance()->isLogined());
  store().setIntegerForKey(progress::kYourLevel, 3);
  store().setIntegerForKey(progress::starsForLevel(1), 2);
  store().setIntegerForKey(progress::kGems, 4);
  DataShared& data = DataShared::getInstance();
  data.currentLevel = 4;
  data.correctCount = 3;
  data.targetScore = 8;
  data.levelWon = false;
  question(true);
  auto submissions = [games] {
    std::vector<qw::plugin::LeaderboardRecord> boards = games->getLeaderboards();
    return boards.empty() ? 0 : boards.front().submissions;
  };

  ASSERT_TRUE(show(Result::createScene()));
  const int64_t afterPlay = submissions();
  EXPECT_EQ(afterPlay, 1);
  // Back by the button, then by the back key (the home key stays).
  for (const bool byKey : {false, true}) {
    stepSeconds(1.0);
    tap("ReportQ");
    stepSeconds(0.5);
    ASSERT_NE(runningAs<Report>(), nullptr) << byKey;
    if (byKey) {
      pressHome();
      stepSeconds(0.5);
      ASSERT_NE(runningAs<Report>(), nullptr);
      pressBack();
    } else {
      tap("back2");
    }
    stepSeconds(0.5);
    ASSERT_NE(runningAs<Result>(), nullptr) << byKey;
    EXPECT_EQ(submissions(), afterPlay) << byKey;
    EXPECT_EQ(store().getIntegerForKey(progress::kGems), 4) << byKey;
    EXPECT_EQ(store().getIntegerForKey(progress::kYourLevel), 3) << byKey;
    EXPECT_EQ(store().getIntegerForKey(progress::kHighScore), 3) << byKey;
  }
}

// The result screen of a lost play reads the screenshot while it is up; the
// report it opens shows that picture without reading the file again, unless
// the last screenshot is no longer that file as it was read.
TEST_F(ReportScreenTest, TheResultReadsThePictureAheadAndTheReportUsesItOnlyWhileItIsCurrent) {
  struct Case {
    const char* what;
    std::function<void()> afterRead;
    bool readAheadShown;
    float aspect;  // of the picture shown; 0: none
  };
  const std::string first = dataFolder.string() + "/screen1.jpg";
  const Case cases[] = {
      {"unchanged", [] {}, true, 450.0f / 800.0f},
      {"written again under its name", [this] { screenshot(900, 300); }, false, 3.0f},
      {"a newer capture",
       [this] {
         const std::string path = dataFolder.string() + "/screen2.jpg";
         ASSERT_TRUE(qw::Image(300, 600).save(path));
         SDKShared::getInstance()->OnScreenshotSaved(true, path);
       },
       false, 0.5f},
      {"removed", [first] { std::filesystem::remove(first); }, false, 0.0f},
  };
  DataShared& data = DataShared::getInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Result* result = resultAfterPlay(false);
    ASSERT_TRUE(result && result->hasReportButton());
    EXPECT_EQ(result->getScreenshotAhead().texture, nullptr);  // not in the frame that builds the screen
    stepSeconds(1.0);
    const qw::RefPtr<qw::Texture> ahead = result->getScreenshotAhead().texture;
    ASSERT_NE(ahead, nullptr);
    c.afterRead();
    tap("ReportQ");
    stepSeconds(0.5);
    Report* report = runningAs<Report>();
    ASSERT_NE(report, nullptr);
    qw::Sprite* picture = report->getScreenshot();
    if (c.aspect == 0.0f) {
      EXPECT_EQ(picture, nullptr);
      continue;
    }
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getTexture() == ahead.get(), c.readAheadShown);
    const qw::Size own = picture->getContentSize();
    EXPECT_FLOAT_EQ(own.width / own.height, c.aspect);
    // The hand and its caption go on the picture either way.
    EXPECT_NE(findLabel(data.getTextName("ansRe"), picture), nullptr);
  }
}

// A won play offers no report: nothing is read or held for one.
TEST_F(ReportScreenTest, AWonPlayReadsNoPictureAhead) {
  Result* result = resultAfterPlay(true);
  ASSERT_NE(result, nullptr);
  stepSeconds(1.0);
  EXPECT_FALSE(result->hasReportButton());
  EXPECT_EQ(result->getScreenshotAhead().texture, nullptr);
}

TEST_F(ReportScreenTest, UnreadableScreenshotIsLeftOut) {
  const std::string path = dataFolder.string() + "/screen1.jpg";
  std::ofstream(path) << "not a picture";
  SDKShared::getInstance()->OnScreenshotSaved(true, path);
  question(true);
  Report* report = enter();
  EXPECT_EQ(report->getScreenshot(), nullptr);
}

}  // namespace
}  // namespace quizway
