#pragma once
// Every key of the player's progress in the settings store, in one table.
// Screens read and write these at the moment of use; nothing is cached.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qw {
class SettingsStore;
}

namespace quizway::progress {

enum class KeyType { Integer, Bool, Float, Double };

struct KeyInfo {
  std::string_view pattern;  // the key, with %i where a number goes
  KeyType type;
  int firstIndex = 0;  // range of %i (both 0 when there is none)
  int lastIndex = 0;
  std::optional<double> firstRun;  // value written by the first-run seeding
};

/// The whole table, in the order the game documents it.
const std::vector<KeyInfo>& allKeys();

// Plain keys.
inline constexpr const char* kYourLevel = "Your-Level";
inline constexpr const char* kHighScore = "HighScore";
inline constexpr const char* kGems = "Gems_number";
inline constexpr const char* kHearts = "Hearts_number";
inline constexpr const char* kSavedTime = "savedTimeKey";
inline constexpr const char* kSkip = "skip-Game";
inline constexpr const char* kFreeze = "freeze-Game";
inline constexpr const char* kPlayCounter = "playCounter";
inline constexpr const char* kCorrectCounter = "QSCounter";
inline constexpr const char* kSkipCounter = "skipCounter";
inline constexpr const char* kFreezeCounter = "freezeCounter";
inline constexpr const char* kVideoCounter = "videoAdsCounter";
inline constexpr const char* kSelectedCharacter = "selectedCharacter";
inline constexpr const char* kCharacterShopOpened = "isCharacterUnloched";
inline constexpr const char* kFirstRunDone = "firstTimeRunningLoad";
inline constexpr const char* kMusicVolume = "musicVolume";
inline constexpr const char* kEffectsVolume = "effectsVolume";
inline constexpr const char* kMuted = "muted";  // the desktop's M key: music and effects silenced
inline constexpr const char* kLanguage = "GameLangENTR";
inline constexpr const char* kMapIntroSeen = "gameFirstRunMapIntro";
inline constexpr const char* kAdsLaunched = "gameADsLunched";
inline constexpr const char* kForceToWatchVideo = "ForceToWatchVideo";

// Numbered keys.
inline constexpr int kLevelCount = 85;
inline constexpr int kCharacterCount = 27;
std::string starsForLevel(int level);          // "starsForLevel%i", levels 1..85
std::string firstTimeLevel(int level);         // "FirstTimeLevel%i"
std::string characterUnlocked(int character);  // "isCharacter%iUnloched", 0..26
std::string newCharacter(int character);       // "youGotNewCharacter%i"

// First-run values.
inline constexpr int kFirstRunGems = 10;
inline constexpr int kFirstRunHearts = 8;
inline constexpr int kFirstRunSkip = 10;
inline constexpr int kFirstRunFreeze = 10;
inline constexpr float kFirstRunMusicVolume = 0.5f;
inline constexpr float kFirstRunEffectsVolume = 1.0f;

/// The start-of-run seeding: marks character 0 owned on every start and, on
/// the first run only, writes the first-run values the store does not hold yet
/// and flushes. Answers true when it seeded (a first run).
bool seedFirstRun(qw::SettingsStore& store);

/// One use of a power-up: stock − 1 and counter + 1, or nothing when the
/// stock is empty. Answers whether the power-up was used.
bool usePowerUp(qw::SettingsStore& store, const char* stockKey, const char* counterKey);

/// Stores `stars` for `level` only when higher than what is stored.
bool raiseStars(qw::SettingsStore& store, int level, int stars);

}  // namespace quizway::progress
