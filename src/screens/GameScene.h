#pragma once
// The screen a level is played on: statements judged right or wrong against a
// clock marker ("Snake") sliding along the street, rounds of one category, a
// car crossing the street on every round change, skip and freeze power-ups,
// and the continue offer when a play of six or more correct answers is lost.
//
// The play's shared state (level, counts, banked time, won flag) lives in
// DataShared; the screen only holds what one visit needs.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/ui/Widget.h"
#include "levelkit/LHScene.h"
#include "panels/DeathTimerHost.h"

namespace qw {
class Label;
class MotionStreak;
class Sprite;
namespace ui {
class Button;
}
namespace skel {
class SkeletonAnimation;
}
}  // namespace qw

class GameScene : public LHScene, public DeathTimerHost {
 public:
  static constexpr int kClockActionTag = 1;  // the marker's clock, the only action that banks time
  static constexpr int kHandActionTag = 2;   // the pending hint hand
  static constexpr int kTrailTag = 22;
  static constexpr float kCharacterScale = 0.4f;
  static constexpr float kTouchPauseSeconds = 0.3f;  // after an answer, and before gameOver on a wrong one
  static constexpr float kRoundTouchOffSeconds = 3.5f;
  static constexpr float kCarSeconds = 3.0f;
  static constexpr float kSwipeDistance = 100.0f;  // points of vertical travel that make a swipe

  // Names the screen gives the nodes it makes, so tests and the bot can read
  // the screen as a player would.
  static constexpr const char* kHeaderLabelName = "headerLabel";
  static constexpr const char* kLine1LabelName = "line1Label";
  static constexpr const char* kLine2LabelName = "line2Label";
  static constexpr const char* kProgressLabelName = "progressLabel";
  static constexpr const char* kCarLabelName = "carLabel";
  static constexpr const char* kPictureName = "questionPicture";
  static constexpr const char* kHandName = "tutorialHand";
  static constexpr const char* kCharacterName = "character";

  /// The screen of DataShared's currentLevel: sets the world, starts the level
  /// and loads "Published/GamePlay%i.lhplist". None when the file fails.
  [[nodiscard]] static GameScene* createScene();
  /// 1 below level 26, 2 below 51, 3 below 76, else 4.
  [[nodiscard]] static int worldForLevel(int level);
  /// The colour of a statement's text for the random draw `r`: one of seven,
  /// each readable on every world's street.
  [[nodiscard]] static qw::Color3B statementColour(uint32_t r);
  static constexpr int kWorldCount = 4;
  /// "Published/GamePlay<world>.lhplist".
  [[nodiscard]] static std::string levelFileForWorld(int world);
  /// The file createScene builds the play of DataShared's current level from.
  [[nodiscard]] static std::string levelFileForCurrentLevel();

  bool initWithContentOfFile(const std::string& fileName) override;

  void reloadData() override;
  void gameOver() override;
  void setSkipped(bool skipped) override { skipped_ = skipped; }
  void reEnableTouch() { touchDisabled_ = false; }
  void goToResult();
  void goMainMenu();
  void tutorialHand();
  void skipFunction();
  void freezeFunction();
  void okFunction();
  void noFunction();

  bool onTouchBegan(qw::Touch* touch) override;
  void onTouchMoved(qw::Touch* touch) override;
  void onTouchEnded(qw::Touch* touch) override;

  void onEnter() override;
  void onExit() override;

  // --- what tests and the bot read ------------------------------------------
  [[nodiscard]] bool isTouchDisabled() const { return touchDisabled_; }
  [[nodiscard]] bool isRoundChanging() const { return roundChanging_; }
  [[nodiscard]] bool isSkipped() const { return skipped_; }
  [[nodiscard]] bool isFrozen() const { return frozen_; }
  [[nodiscard]] bool isGameEnded() const { return gameEnded_; }
  [[nodiscard]] int getOfferedThisStatement() const { return offeredThisStatement_; }
  [[nodiscard]] int getContinueOffers() const { return continueOffers_; }
  [[nodiscard]] float getClockDuration() const { return clockDuration_; }
  /// Counts the statements shown on this visit (1 for the first).
  [[nodiscard]] int getStatementNumber() const { return statementNumber_; }
  [[nodiscard]] const std::vector<int>& getAskedQuestions() const { return askedQuestions_; }
  [[nodiscard]] qw::Vec2 getRightButtonPos() const { return rightButtonPos_; }
  [[nodiscard]] qw::Vec2 getWrongButtonPos() const { return wrongButtonPos_; }
  [[nodiscard]] qw::Node* getSnake() const { return snake_; }
  [[nodiscard]] qw::Node* getCar() const { return car_; }
  [[nodiscard]] qw::Node* getStreet() const { return street_; }
  [[nodiscard]] qw::Label* getHeaderLabel() const { return headerLabel_; }
  [[nodiscard]] qw::Label* getLine1Label() const { return line1Label_; }
  [[nodiscard]] qw::Label* getLine2Label() const { return line2Label_; }
  [[nodiscard]] qw::Label* getProgressLabel() const { return progressLabel_; }
  [[nodiscard]] qw::Label* getCarLabel() const { return carLabel_; }
  [[nodiscard]] qw::Sprite* getQuestionPicture() const { return questionPicture_.get(); }
  [[nodiscard]] qw::Sprite* getHand() const { return hand_.get(); }
  [[nodiscard]] qw::MotionStreak* getTrail() const { return trail_; }
  [[nodiscard]] qw::skel::SkeletonAnimation* getCharacter() const { return character_; }
  [[nodiscard]] qw::ui::Button* getButton(const std::string& name) const;
  /// The clock left on the running statement, or a negative value when the
  /// marker runs no tagged clock.
  [[nodiscard]] float clockLeft() const;

  GameScene() = default;

 private:
  bool buildScreen();
  bool soundsButton(qw::ui::TouchEventType type) const;
  qw::ui::Button* makeButton(const char* name, qw::Node* layer, const std::string& pressedFrame,
                             void (GameScene::*action)());
  void wobble(qw::Node* button, float degrees, float seconds);
  void updatePowerUpTitle(qw::ui::Button* button, const char* stockKey, float a);
  void startClock();
  void stopClock();
  void freezePlay();
  void judge(bool saidRight);
  void showJudgementMark(bool correct);
  void showStatement();
  void startRoundChange();
  void fitStatementLines();
  /// Takes the hint hand away and cancels a pending one.
  void removeHand();

  bool touchDisabled_ = false;
  bool roundChanging_ = false;
  bool skipped_ = false;
  bool frozen_ = false;
  bool gameEnded_ = false;
  int offeredThisStatement_ = 0;
  int continueOffers_ = 0;
  float clockDuration_ = 0.0f;
  float snakeStartX_ = 0.0f;
  float snakeEndX_ = 0.0f;
  qw::Vec2 touchStart_;
  std::vector<int> askedQuestions_;
  qw::Vec2 rightButtonPos_;
  qw::Vec2 wrongButtonPos_;

  // Nodes of the screen's own tree: the tree owns them for the screen's life.
  qw::Node* gameWorld_ = nullptr;
  qw::Node* ui_ = nullptr;
  qw::Node* labelBox_ = nullptr;
  qw::Node* street_ = nullptr;
  qw::Node* snake_ = nullptr;
  qw::Node* car_ = nullptr;
  qw::Node* carSign_ = nullptr;
  qw::Label* headerLabel_ = nullptr;
  qw::Label* line1Label_ = nullptr;
  qw::Label* line2Label_ = nullptr;
  qw::Label* progressLabel_ = nullptr;
  qw::Label* carLabel_ = nullptr;
  qw::MotionStreak* trail_ = nullptr;
  qw::skel::SkeletonAnimation* character_ = nullptr;
  qw::ui::Button* skipButton_ = nullptr;
  qw::ui::Button* freezeButton_ = nullptr;
  qw::ui::Button* rightButton_ = nullptr;
  qw::ui::Button* wrongButton_ = nullptr;
  qw::ui::Button* backButton_ = nullptr;
  // Removed and replaced during the play: held so a stale one is never used.
  qw::RefPtr<qw::Sprite> questionPicture_;
  qw::RefPtr<qw::Sprite> hand_;
  float line1BaseFont_ = 0.0f;
  int statementNumber_ = 0;
};
