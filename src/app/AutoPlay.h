#pragma once
// A bot that plays the real game through its own input (`--autoplay`): it
// looks at the running screen once a frame, reads what a player would read
// (the statement's labels, the buttons on show) and answers with injected
// touches only, at a human pace.
//
// Each screen has its own step function; a step answers whether it knew the
// running screen. Screens without a step are left alone. More steps (the
// world map's) are added with addScreenStep.
//
// [X] game: judges each statement right with the set accuracy, otherwise
//     wrong, 0.4 to 1.5 s after it appears; closes the tutorial panel; takes
//     a continue offer with gems when it can, else by video
// [X] result: stops the run (--play) a moment after the screen has settled,
//     otherwise goes back to the map
// [ ] map, shops, settings: their steps come with those screens

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace qw {
class Node;
class Scene;
}  // namespace qw

namespace quizway {

class AutoPlay {
 public:
  struct Options {
    double accuracy = 0.9;     // chance of judging a statement right
    uint32_t seed = 0;         // the run's seed: the bot's draws are its own
    bool stopOnResult = true;  // end the run on the result screen (--play)
  };

  /// One screen's step: false when `scene` is not the screen it knows.
  using ScreenStep = std::function<bool(qw::Scene* scene, AutoPlay& bot)>;

  explicit AutoPlay(Options options);
  ~AutoPlay();
  AutoPlay(const AutoPlay&) = delete;
  AutoPlay& operator=(const AutoPlay&) = delete;

  /// Looks at the screen once a frame from the next frame on.
  void start();
  void stop();
  void addScreenStep(ScreenStep step);

  // --- what steps use ---------------------------------------------------------
  /// A touch down at `worldPoint` now and up on the next frame.
  void tap(qw::Vec2 worldPoint);
  /// Taps the centre of `node` (any node of the running scene).
  void tapNode(const qw::Node* node);
  /// True once `seconds` have passed since the last call with a new `key`.
  bool waited(const std::string& key, float seconds);
  /// A uniform draw in [low, high].
  double uniform(double low, double high);
  [[nodiscard]] bool chance(double probability);
  [[nodiscard]] const Options& getOptions() const { return options_; }
  /// How often the game step judges right from now on (a tour's play or loss).
  void setAccuracy(double accuracy) { options_.accuracy = accuracy; }
  /// While held, the game step leaves the game screen to the screen steps
  /// (a tour waiting or taking a picture there); its clock still runs.
  void holdGame(bool held) { gameHeld_ = held; }
  /// Seconds of game time since start.
  [[nodiscard]] double now() const { return clock_; }

  /// Whether the statement on the game screen is true, worked out from its
  /// labels (sums and comparisons by reading them, facts by finding them in
  /// the round's questions); none when the screen shows no statement.
  [[nodiscard]] static std::optional<bool> readTruth(qw::Scene* gameScene);

  /// Answers given so far (right and wrong judgements), for the run's log.
  [[nodiscard]] int getAnswers() const { return answers_; }

 private:
  void frame(float dt);
  bool stepGame(qw::Scene* scene);
  bool stepResult(qw::Scene* scene);

  Options options_;
  std::mt19937 random_;
  std::vector<ScreenStep> steps_;
  double clock_ = 0.0;
  std::optional<qw::Vec2> pendingRelease_;
  std::string waitKey_;
  double waitStart_ = 0.0;
  // The game's statement in hand: when it appeared and what the bot will do.
  qw::WeakPtr<qw::Scene> game_;  // the play the numbers below belong to
  int statement_ = 0;            // the game's statement number in hand
  double answerAt_ = 0.0;
  bool answerRight_ = true;
  bool answered_ = false;
  int answers_ = 0;
  int offerHandled_ = 0;  // the game's offer number the bot has answered
  bool gameHeld_ = false;
};

}  // namespace quizway
