// The question report: the screenshot's fit, the hand's place and the user
// code by the statement's truth, the three bodies byte for byte and the
// mailto: link they become.

#include <gtest/gtest.h>

#include <string>

#include "engine/Device.h"
#include "screens/Report.h"

namespace {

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
