/*
 * Checks the rules for saved progress: what a first run seeds, what later starts leave alone, how
 * power-ups are spent and how stars are kept. The fixture opens a store of its own in a temporary
 * folder, and the tests call the progress functions on it and read the keys back. The last test
 * needs no store and pins the key names themselves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "data/ProgressKeys.h"
#include "engine/SettingsStore.h"
#include "support/TempFolder.h"

namespace quizway::progress {
namespace {

class ProgressKeysTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(store.open((dir / "settings.sqlite").string())); }
  void TearDown() override { store.close(); }

  // Declared before the store, so it is destroyed after it.
  qw::test::TempFolder dir{"quizway-progress"};
  qw::SettingsStore store;
};

TEST_F(ProgressKeysTest, FreshInstallReadsZeroAndFirstRunSeedsExactlyTheDefaults) {
  for (const char* key : {kGems, kHearts, kSkip, kFreeze, kYourLevel})
    EXPECT_EQ(store.getIntegerForKey(key), 0);
  EXPECT_FLOAT_EQ(store.getFloatForKey(kMusicVolume), 0.0f);
  EXPECT_FALSE(store.getBoolForKey(characterUnlocked(0).c_str()));

  EXPECT_TRUE(seedFirstRun(store));
  EXPECT_EQ(store.getIntegerForKey(kGems), 10);
  EXPECT_EQ(store.getIntegerForKey(kHearts), 8);
  EXPECT_EQ(store.getIntegerForKey(kSkip), 10);
  EXPECT_EQ(store.getIntegerForKey(kFreeze), 10);
  EXPECT_FLOAT_EQ(store.getFloatForKey(kMusicVolume), 0.5f);
  EXPECT_FLOAT_EQ(store.getFloatForKey(kEffectsVolume), 1.0f);
  EXPECT_TRUE(store.getBoolForKey(characterUnlocked(0).c_str()));
  EXPECT_FALSE(store.getBoolForKey(characterUnlocked(1).c_str()));
}

TEST_F(ProgressKeysTest, SecondStartDoesNotReseed) {
  ASSERT_TRUE(seedFirstRun(store));
  store.setIntegerForKey(kGems, 3);
  store.setFloatForKey(kMusicVolume, 0.2f);
  store.setBoolForKey(characterUnlocked(0).c_str(), false);
  // Closing and reopening stands for a second start: the first-run mark has to come from the file,
  // not from memory. The seeding then returns false and leaves gems and volume as they were.
  store.close();
  ASSERT_TRUE(store.open((dir / "settings.sqlite").string()));
  EXPECT_FALSE(seedFirstRun(store));
  EXPECT_EQ(store.getIntegerForKey(kGems), 3);
  EXPECT_FLOAT_EQ(store.getFloatForKey(kMusicVolume), 0.2f);
  EXPECT_TRUE(store.getBoolForKey(characterUnlocked(0).c_str()));  // set on every start
}

// Progress copied without its first-run mark is still the player's: the
// first-run defaults fill only what the store does not hold.
TEST_F(ProgressKeysTest, AStoreWithProgressButNoFirstRunMarkKeepsIt) {
  store.setIntegerForKey(kGems, 95);
  // A stored 0 counts as held, so the seeding must ask whether the key exists, not whether its
  // value is 0. Otherwise a player who had used up the skips would get 10 again.
  store.setIntegerForKey(kSkip, 0);
  store.setFloatForKey(kMusicVolume, 0.1f);
  store.setIntegerForKey(kYourLevel, 40);
  EXPECT_TRUE(seedFirstRun(store));
  EXPECT_EQ(store.getIntegerForKey(kGems), 95);
  EXPECT_EQ(store.getIntegerForKey(kSkip), 0);
  EXPECT_FLOAT_EQ(store.getFloatForKey(kMusicVolume), 0.1f);
  EXPECT_EQ(store.getIntegerForKey(kYourLevel), 40);
  EXPECT_EQ(store.getIntegerForKey(kFreeze), 10);  // missing ones get the defaults
  EXPECT_EQ(store.getIntegerForKey(kHearts), 8);
  EXPECT_FLOAT_EQ(store.getFloatForKey(kEffectsVolume), 1.0f);
  EXPECT_TRUE(store.getBoolForKey(kFirstRunDone));
  EXPECT_FALSE(seedFirstRun(store));
}

// A use moves one unit from the stock to the usage counter: 1 and 0 become 0 and 1. With no stock
// the call returns false and changes neither, so the stock can't go below 0.
TEST_F(ProgressKeysTest, PowerUpUseNeedsStock) {
  store.setIntegerForKey(kSkip, 1);
  EXPECT_TRUE(usePowerUp(store, kSkip, kSkipCounter));
  EXPECT_EQ(store.getIntegerForKey(kSkip), 0);
  EXPECT_EQ(store.getIntegerForKey(kSkipCounter), 1);
  EXPECT_FALSE(usePowerUp(store, kSkip, kSkipCounter));
  EXPECT_EQ(store.getIntegerForKey(kSkip), 0);
  EXPECT_EQ(store.getIntegerForKey(kSkipCounter), 1);
}

TEST_F(ProgressKeysTest, StarsOnlyRise) {
  EXPECT_TRUE(raiseStars(store, 12, 2));
  // A worse replay, 1 star after 2, is refused and the 2 stay stored.
  EXPECT_FALSE(raiseStars(store, 12, 1));
  EXPECT_EQ(store.getIntegerForKey(starsForLevel(12).c_str()), 2);
  EXPECT_TRUE(raiseStars(store, 12, 3));
  EXPECT_EQ(store.getIntegerForKey("starsForLevel12"), 3);
}

TEST(ProgressKeyTable, NamesAreUniqueAndNumberedKeysFormatWithoutLeadingZeros) {
  std::set<std::string_view> names;
  for (const KeyInfo& key : allKeys()) EXPECT_TRUE(names.insert(key.pattern).second) << key.pattern;
  EXPECT_EQ(starsForLevel(5), "starsForLevel5");
  EXPECT_EQ(firstTimeLevel(85), "FirstTimeLevel85");
  // The spelling is part of the stored key. Under a changed name, a value already saved would read
  // as missing.
  EXPECT_EQ(characterUnlocked(26), "isCharacter26Unloched");
  EXPECT_EQ(newCharacter(3), "youGotNewCharacter3");
}

}  // namespace
}  // namespace quizway::progress
