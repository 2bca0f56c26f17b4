#pragma once
// The screen after a play, won or lost: settles the play in the progress
// store (high score, level progress and its gem, stars, the leaderboard
// score), shows the outcome and the explanation of the last statement, and
// collects a rewarded video promised in the continue offer.
//
// Everything is written while the screen is built, so leaving it by any
// button or key keeps the play's consequences.

#include <string>

#include "engine/ui/Widget.h"
#include "screens/MapSideScreen.h"
#include "screens/Report.h"
#include "services/CBCallback.h"

namespace qw {
class Label;
namespace skel {
class SkeletonAnimation;
}
namespace ui {
class Button;
}
}  // namespace qw

class Result : public quizway::MapSideScreen, public iOSBridge::Callbacks::CBCallback {
 public:
  static constexpr float kLookForVideoDelay = 0.8f;
  // After a lost play the screenshot is read while the screen is up and
  // still (the fade is over long before), and handed to the renderer a few
  // frames later, so neither lands in the report's first frame.
  static constexpr float kScreenshotReadDelay = 0.5f;
  static constexpr float kScreenshotUploadDelay = 0.1f;
  static constexpr float kCharacterScale = 0.8f;
  static constexpr const char* kExplanationLabelName = "explanationLabel";
  static constexpr const char* kCountLabelName = "countLabel";
  static constexpr const char* kLevelLabelName = "levelLabel";
  static constexpr const char* kGemName = "gemReward";
  static constexpr const char* kLevelFile = "Published/Result.lhplist";

  /// Loads kLevelFile; none when the file fails.
  [[nodiscard]] static Result* createScene();
  /// The same screen for the play already settled, shown again on the way
  /// back from the question report: the store's rules are idempotent, but
  /// the leaderboard would get the play's score a second time, so it is not sent.
  [[nodiscard]] static Result* createSceneAgain();
  bool initWithContentOfFile(const std::string& fileName) override;

  /// Stars of a won play: 3 when the banked time beats correctCount × T/1.8,
  /// 2 when it beats correctCount × T/2.2, else 1; T = multiplier × 2.7.
  [[nodiscard]] static int starRating(double bonusTime, int correctCount, double timerMultiplier);

  void lookForVideo();
  void didFinshWatchingVideo(int) override;
  void reportQF();
  /// The report screen reportQF opens, given the screenshot read ahead.
  [[nodiscard]] quizway::Report* createReport();
  void goToNextLevel();
  void goToGamePlay();
  void goToMain();

  // --- what tests read ------------------------------------------------------
  [[nodiscard]] int getStars() const { return stars_; }
  [[nodiscard]] qw::ui::Button* getButton(const std::string& name) const;
  [[nodiscard]] qw::Label* getExplanationLabel() const { return explanation_; }
  [[nodiscard]] qw::Label* getCountLabel() const { return count_; }
  [[nodiscard]] qw::Label* getLevelLabel() const { return levelNumber_; }
  [[nodiscard]] qw::Label* getScoreCaption() const { return scoreCaption_; }
  [[nodiscard]] qw::Label* getBestCaption() const { return bestCaption_; }
  [[nodiscard]] qw::Label* getScoreNowCaption() const { return scoreNow_; }
  [[nodiscard]] qw::skel::SkeletonAnimation* getCharacter() const { return character_; }
  [[nodiscard]] bool hasReportButton() const { return reportButton_ != nullptr; }
  /// The screenshot read ahead for the report; no texture before the read or without a report button.
  [[nodiscard]] const quizway::Report::ScreenshotAhead& getScreenshotAhead() const {
    return screenshotAhead_;
  }

  Result() = default;

 private:
  bool buildScreen();
  qw::ui::Button* makeButton(const char* name, void (Result::*action)());
  void drift(qw::Node* node);
  void showGem();
  void readScreenshotAhead();

  qw::Node* world_ = nullptr;
  qw::ui::Button* reportButton_ = nullptr;
  qw::ui::Button* nextButton_ = nullptr;
  qw::ui::Button* restartButton_ = nullptr;
  qw::ui::Button* backButton_ = nullptr;
  qw::Label* explanation_ = nullptr;
  qw::Label* count_ = nullptr;
  qw::Label* levelNumber_ = nullptr;
  qw::Label* scoreCaption_ = nullptr;
  qw::Label* bestCaption_ = nullptr;
  qw::Label* scoreNow_ = nullptr;
  qw::skel::SkeletonAnimation* character_ = nullptr;
  int stars_ = 0;
  bool shownAgain_ = false;  // built by createSceneAgain
  quizway::Report::ScreenshotAhead screenshotAhead_;
};
