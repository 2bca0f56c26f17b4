#pragma once
// The bot's steps beyond the game screen: the world map, the result screen's
// way back, and a scripted tour of every screen (`--tour FILE`).
//
// Endless play (`--autoplay` without `--play`): on the map the bot taps the
// current level's button (dragging the map to it when it is out of sight),
// plays it, and from the result screen goes on to the next level after a win
// or back to the map after a loss.
//
// A tour is one step a line; each waits until its screen (or panel) is up and
// has settled, then acts; "#" starts a comment:
//
//   <where> <action> [arguments]
//   where:   map game result report characters settings, or a panel over
//            the running screen: shop message
//   tap NODE              taps the named node (a button or a panel's button)
//   tap-level N           taps level N's button on the map, dragging to it
//   play                  (game) the bot plays the level until it ends
//   lose                  (game) the bot judges the next statement wrongly
//   swipe left|right      drags across the screen's middle
//   slide NODE PERCENT    drags the slider inside NODE to PERCENT
//   key back|home
//   expect KEY VALUE      the store's KEY reads VALUE (a number)
//   expect-won yes|no     the play just ended was won (result)
//   shot NAME             writes NAME-<language>.png into --shots DIR
//   wait SECONDS
//
// A step that does not find its screen within kStepTimeout seconds, a node
// that is not there or an expectation that fails ends the run with a message
// and marks the tour failed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quizway {

class AutoPlay;

class Tour;

/// What an endless play went through, watched at each result screen: one
/// line a play on standard output, and the store's rules (a level's stars
/// never lowered, gems never negative, "Your-Level" never going back).
class WorldRun {
 public:
  explicit WorldRun(int lastLevel) : lastLevel_(lastLevel) {}

  /// Called on a result screen once it has settled: prints the play's line,
  /// checks the store, and ends the run when the last level is won.
  void playEnded(int level, bool won, uint64_t frame);
  /// Checks the store once more (the run's end).
  void check();

  [[nodiscard]] int getLastLevel() const { return lastLevel_; }
  [[nodiscard]] int getPlays() const { return plays_; }
  /// The highest level won so far.
  [[nodiscard]] int getLevelsWon() const { return won_; }
  [[nodiscard]] bool reachedTheEnd() const { return won_ >= lastLevel_; }
  /// A round of the side screens the bot makes between plays.
  void addDetour(std::shared_ptr<Tour> detour) { detours_.push_back(std::move(detour)); }
  /// Whether a round of the side screens stopped on a step it could not do.
  [[nodiscard]] bool detourFailed() const;
  /// The store's rules broken so far, one sentence each.
  [[nodiscard]] const std::vector<std::string>& getBrokenRules() const { return broken_; }

 private:
  int lastLevel_;
  int plays_ = 0;
  int won_ = 0;
  int yourLevel_ = 0;
  std::vector<int> stars_;
  std::vector<std::string> broken_;
  std::vector<std::shared_ptr<Tour>> detours_;
};

/// The map and result steps of endless play, until `lastLevel` is won.
std::shared_ptr<WorldRun> addWorldSteps(AutoPlay& bot, int lastLevel = 85);

class Tour {
 public:
  static constexpr float kStepTimeout = 60.0f;   // seconds of game time a step may wait for its screen
  static constexpr float kSettleSeconds = 0.6f;  // a screen's fade and slide-ins are over by then

  struct Step {
    int line = 0;
    std::string where;
    std::string action;
    std::vector<std::string> arguments;
  };

  /// Parses a tour; none (with `error` naming the line) when a line is malformed.
  [[nodiscard]] static std::optional<Tour> parse(const std::string& text, std::string& error);
  [[nodiscard]] static std::optional<Tour> load(const std::string& path, std::string& error);

  /// Follows the tour through `bot`'s frames; `shotsFolder` empty skips shots.
  /// An idle tour waits for restart(); with `endWhenDone` the run ends once
  /// the last step is done.
  void attach(AutoPlay& bot, const std::string& shotsFolder, bool idle = false, bool endWhenDone = false);

  [[nodiscard]] const std::vector<Step>& steps() const { return steps_; }
  [[nodiscard]] size_t stepsDone() const;
  /// Set when a step failed; the run then ends.
  [[nodiscard]] bool failed() const;
  /// Whether every step ran.
  [[nodiscard]] bool finished() const;
  /// Whether it is attached, has not failed and has steps left.
  [[nodiscard]] bool running() const;
  /// Takes the steps again from the first, from game time `now`; not after a failure.
  void restart(double now);

 private:
  struct Progress;
  std::vector<Step> steps_;
  std::shared_ptr<Progress> progress_;
};

}  // namespace quizway
