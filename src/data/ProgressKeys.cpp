/*
 * Describes the stored progress keys in a table, builds the numbered key names, and applies the
 * three rules for changing progress: seeding, spending a power-up and raising stars. Each rule
 * reads the store passed in, decides, and writes back at once, so no state is kept here between
 * calls. Only the seeding flushes.
 */
#include "data/ProgressKeys.h"

#include <algorithm>
#include <cstdio>

#include "engine/SettingsStore.h"

namespace quizway::progress {

namespace {
std::string numbered(const char* format, int number) {
  // The longest key, "isCharacter%iUnloched", has 19 fixed characters and an int adds at most 11,
  // so 64 bytes suffice; snprintf would cut a longer pattern short.
  char key[64];
  std::snprintf(key, sizeof key, format, number);
  return key;
}
}  // namespace

const std::vector<KeyInfo>& allKeys() {
  using T = KeyType;
  // Built once, on the first call. The patterns are views of string literals, so they stay valid
  // for the whole process; a view of a temporary string would dangle.
  static const std::vector<KeyInfo> keys{
      {kYourLevel, T::Integer, 0, 0, std::nullopt},
      {"starsForLevel%i", T::Integer, 1, kLevelCount, std::nullopt},
      {"FirstTimeLevel%i", T::Bool, 1, kLevelCount, std::nullopt},
      {kHighScore, T::Integer, 0, 0, std::nullopt},
      {kGems, T::Integer, 0, 0, kFirstRunGems},
      {kHearts, T::Integer, 0, 0, kFirstRunHearts},
      {kSavedTime, T::Double, 0, 0, std::nullopt},
      {kSkip, T::Integer, 0, 0, kFirstRunSkip},
      {kFreeze, T::Integer, 0, 0, kFirstRunFreeze},
      {kPlayCounter, T::Integer, 0, 0, std::nullopt},
      {kCorrectCounter, T::Integer, 0, 0, std::nullopt},
      {kSkipCounter, T::Integer, 0, 0, std::nullopt},
      {kFreezeCounter, T::Integer, 0, 0, std::nullopt},
      {kVideoCounter, T::Integer, 0, 0, std::nullopt},
      {kSelectedCharacter, T::Integer, 0, 0, std::nullopt},
      {"isCharacter%iUnloched", T::Bool, 0, kCharacterCount - 1, std::nullopt},
      {"youGotNewCharacter%i", T::Bool, 0, kCharacterCount - 1, std::nullopt},
      {kCharacterShopOpened, T::Bool, 0, 0, std::nullopt},
      {kFirstRunDone, T::Bool, 0, 0, 1.0},
      {kMusicVolume, T::Float, 0, 0, kFirstRunMusicVolume},
      {kEffectsVolume, T::Float, 0, 0, kFirstRunEffectsVolume},
      {kLanguage, T::Integer, 0, 0, std::nullopt},
      {kMapIntroSeen, T::Bool, 0, 0, std::nullopt},
      {kAdsLaunched, T::Bool, 0, 0, std::nullopt},
      {kForceToWatchVideo, T::Bool, 0, 0, std::nullopt},
  };
  return keys;
}

std::string starsForLevel(int level) { return numbered("starsForLevel%i", level); }
std::string firstTimeLevel(int level) { return numbered("FirstTimeLevel%i", level); }
std::string characterUnlocked(int character) { return numbered("isCharacter%iUnloched", character); }
std::string newCharacter(int character) { return numbered("youGotNewCharacter%i", character); }

bool seedFirstRun(qw::SettingsStore& store) {
  // Comes before the first-run test so that character 0 is owned on later starts too.
  store.setBoolForKey(characterUnlocked(0).c_str(), true);
  if (store.getBoolForKey(kFirstRunDone)) return false;
  // A store that lost only its first-run mark (copied by hand, or from a tool)
  // still holds the player's gems and stock: the defaults fill what is missing
  // and overwrite nothing. On a fresh install every one of them is missing.
  auto seedInteger = [&store](const char* key, int value) {
    // The test is for presence, not value: a player who has spent down to 0 gems keeps 0 instead
    // of getting 10 again.
    if (!store.hasKey(key)) store.setIntegerForKey(key, value);
  };
  auto seedFloat = [&store](const char* key, float value) {
    if (!store.hasKey(key)) store.setFloatForKey(key, value);
  };
  seedInteger(kGems, kFirstRunGems);
  store.setBoolForKey(kFirstRunDone, true);
  seedFloat(kEffectsVolume, kFirstRunEffectsVolume);
  seedFloat(kMusicVolume, kFirstRunMusicVolume);
  seedInteger(kHearts, kFirstRunHearts);
  seedInteger(kSkip, kFirstRunSkip);
  seedInteger(kFreeze, kFirstRunFreeze);
  store.flush();
  return true;
}

bool usePowerUp(qw::SettingsStore& store, const char* stockKey, const char* counterKey) {
  int stock = store.getIntegerForKey(stockKey);
  // Neither counter moves on an empty stock, so the stock never drops below zero here. With stock
  // 10 and counter 4, one use leaves 9 and 5.
  if (stock <= 0) return false;
  store.setIntegerForKey(counterKey, store.getIntegerForKey(counterKey) + 1);
  store.setIntegerForKey(stockKey, stock - 1);
  return true;
}

bool raiseStars(qw::SettingsStore& store, int level, int stars) {
  std::string key = starsForLevel(level);
  // An equal result writes nothing either: with 2 stored, a replay worth 1 or 2 returns false,
  // while 3 is stored and returns true.
  if (stars <= store.getIntegerForKey(key.c_str())) return false;
  store.setIntegerForKey(key.c_str(), std::clamp(stars, 0, 3));
  return true;
}

}  // namespace quizway::progress
