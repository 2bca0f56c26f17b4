#pragma once
// The game's one shared data object: the quiz content of the current language
// (level table, 31 categories, interface texts, font) and the state of the
// play in progress, plus the draws that start levels, rounds and statements.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Value.h"

namespace qw {
class Node;
}

namespace quizway {

class DataShared {
 public:
  static constexpr int kCategoryCount = 31;
  static constexpr int kArithmeticCategory = 3;
  static constexpr int kComparisonCategory = 5;
  static constexpr int kArabic = 0;
  static constexpr int kEnglish = 1;
  static constexpr int kTurkish = 2;
  /// The question draw avoids the indices among this many first entries of
  /// the round's asked list.
  static constexpr size_t kAvoidRecentQuestions = 7;

  static DataShared& getInstance();
  /// Back to the state of first use: no content, no play, the engine's audio
  /// and random source (tests start each case from here).
  void reset();

  /// Reloads everything of `language` and resets the level and round counters.
  void loadData();
  /// The text for `key` in the current language; "" when the language code is
  /// not one of the three or the key is missing (logged once per key).
  [[nodiscard]] std::string getTextName(const std::string& key);

  /// Starts the level `currentLevel`: copies its record, clock multiplier and
  /// target, and clears the banked time and the won flag.
  void newLevel();
  /// Draws the next round's category and makes it the pool; in Turkish the
  /// category's name is spoken, one second later on `node` when given.
  void newRound(qw::Node* node);
  /// Plays the spoken name of category `category`.
  void palyVO(int category);
  /// The question draw: a fresh index into the pool that is none of the first
  /// seven of `askedQuestions`; appends it and makes it `questionIndex`.
  int drawQuestion(std::vector<int>& askedQuestions);

  [[nodiscard]] std::string getHeader(int index) const;
  /// Line 1 of the statement; for categories 3 and 5 this generates it.
  std::string getLine1(int index);
  [[nodiscard]] std::string getLine2(int index) const;
  [[nodiscard]] bool getAnswer(int index) const;
  [[nodiscard]] std::string getImage(int index) const;
  [[nodiscard]] std::string getExplanation(int index) const;

  /// The content language at start-up: the stored choice (1 or 2) when there
  /// is one, otherwise Turkish on a Turkish device and English elsewhere.
  [[nodiscard]] static int chooseStartLanguage(int storedChoice, const std::string& deviceLanguage);
  /// "Data/..." names of a language's files; empty for an unknown code.
  [[nodiscard]] static std::string levelFile(int language);
  [[nodiscard]] static std::string textFile(int language);
  [[nodiscard]] static std::string categoryFile(int language, int category);
  [[nodiscard]] static std::string fontFor(int language);

  /// Where spoken category names go (the audio engine's effect player by
  /// default); tests put a recorder here.
  void setEffectPlayer(std::function<void(const std::string&)> player) { effectPlayer_ = std::move(player); }
  /// The uniform 32-bit draws (the engine's shared source by default).
  void setRandomSource(std::function<uint32_t()> source) { random_ = std::move(source); }
  /// Back to the engine's audio and random source.
  void useEngineServices();

  // Members, in the game's documented order.
  std::string fontName;
  bool endedByTimeout = false;
  int language = kEnglish;
  int world = 1;
  int correctCount = 0;
  int questionIndex = 0;
  int roundCount = 0;
  int currentLevel = 1;
  int category = 0;
  int targetScore = 0;
  float bonusTime = 0.0f;
  float timerMultiplier = 0.0f;
  int poolSize = 0;
  bool levelWon = false;
  qw::ValueMap stringsAr;
  qw::ValueMap stringsEn;
  qw::ValueMap stringsTr;
  bool generatedAnswer = false;
  std::string generatedLine2;
  qw::ValueVector levels;
  qw::ValueMap levelData;
  qw::ValueVector pool;
  std::array<qw::ValueVector, kCategoryCount> categories;

 private:
  DataShared();
  uint32_t draw();
  std::string generateArithmetic();
  std::string generateComparison();
  [[nodiscard]] const qw::ValueMap& record(int index) const;
  [[nodiscard]] bool categoryEnabled(int c) const;
  int drawCategory();
  bool firstShortPoolReport();

  std::function<void(const std::string&)> effectPlayer_;
  std::function<uint32_t()> random_;
  std::vector<std::string> reportedMissingKeys_;
  // Categories whose pool was reported empty or too small since loadData:
  // said once, not on every draw.
  std::array<bool, kCategoryCount + 1> reportedShortPool_{};
};

}  // namespace quizway
