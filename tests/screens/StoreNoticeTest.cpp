// The map tells the player once, in their language, when their progress
// cannot be kept or was lost, and play goes on underneath.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "data/ProgressKeys.h"
#include "levelkit/LHUINode.h"
#include "panels/Message.h"
#include "panels/OverlayPanel.h"
#include "panels/StoreNotice.h"
#include "screens/MapScene.h"
#include "support/LogCapture.h"
#include "support/ScreenTestSupport.h"
#include "support/SqliteFaults.h"

namespace quizway {
namespace {

class StoreNoticeTest : public test::ContentScreenTest {
 protected:
  // Replaces the store file with bytes that are no database and opens it
  // again, as the next start would.
  void damageTheStore() {
    const std::string path = store().getPath();
    store().close();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "these bytes are no database at all";
    qw::test::LogCapture quiet;
    ASSERT_TRUE(store().open(path));
  }
};

TEST(StoreNoticeText, EveryNoticeHasItsOwnMessage) {
  using Notice = qw::SettingsStore::Notice;
  EXPECT_EQ(storeNoticeTextKey(Notice::None), "");
  std::vector<std::string> keys;
  for (Notice notice :
       {Notice::ReadOnly, Notice::NewerVersion, Notice::Damaged, Notice::Unavailable, Notice::WriteFailed}) {
    const std::string key = storeNoticeTextKey(notice);
    EXPECT_FALSE(key.empty());
    EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 0) << key;
    keys.push_back(key);
  }
}

TEST_F(StoreNoticeTest, ADamagedStoreIsToldOnTheMapOnceInEachLanguage) {
  for (int language : {DataShared::kEnglish, DataShared::kTurkish, DataShared::kArabic}) {
    SCOPED_TRACE(language);
    loadContent(language);
    damageTheStore();
    ASSERT_EQ(store().getNotice(), qw::SettingsStore::Notice::Damaged);
    const std::string text = DataShared::getInstance().getTextName("storeDamaged");
    ASSERT_FALSE(text.empty());

    MapScene* map = MapScene::createScene();
    ASSERT_TRUE(show(map));
    stepSeconds(1.5);  // the panel takes touches once it has slid in
    EXPECT_EQ(panelsOn(map), 1);
    EXPECT_NE(findLabel(text), nullptr);
    EXPECT_EQ(store().getNotice(), qw::SettingsStore::Notice::None);

    tap(Message::kOkButton);
    stepSeconds(1.3);
    EXPECT_EQ(panelsOn(map), 0);
    // Back on the map later in the run, and at the next start: not again.
    MapScene* again = MapScene::createScene();
    ASSERT_TRUE(show(again));
    stepSeconds(1.0);
    EXPECT_EQ(panelsOn(again), 0);
    const std::string path = store().getPath();
    store().close();
    ASSERT_TRUE(store().open(path));
    EXPECT_EQ(store().getNotice(), qw::SettingsStore::Notice::None);
    // Play goes on with the fresh store.
    store().setIntegerForKey(progress::kGems, 3);
    EXPECT_EQ(store().getIntegerForKey(progress::kGems), 3);
  }
}

TEST_F(StoreNoticeTest, AWriteThatFailsIsToldOnTheMapAndPlayGoesOn) {
  qw::test::SqliteFaults& faults = qw::test::SqliteFaults::install();
  const std::string path = store().getPath();
  store().close();
  ASSERT_TRUE(store().open(path));  // through the fault layer from now on
  ASSERT_FALSE(store().getBoolForKey(progress::kMapIntroSeen));
  const std::string text = DataShared::getInstance().getTextName("storeWriteFailed");
  ASSERT_FALSE(text.empty());

  MapScene* map = nullptr;
  {
    // The disk is full when the map, on its first visit, stores that its
    // introduction was seen.
    const qw::test::SqliteFaults::FailingWrites diskFull(faults);
    map = MapScene::createScene();
    ASSERT_TRUE(show(map));
    EXPECT_TRUE(log.contains(std::string("cannot write '") + progress::kMapIntroSeen));
  }
  stepSeconds(1.5);
  EXPECT_EQ(panelsOn(map), 1);
  EXPECT_NE(findLabel(text), nullptr);
  EXPECT_EQ(store().getNotice(), qw::SettingsStore::Notice::None);  // told once

  tap(Message::kOkButton);
  stepSeconds(1.3);
  EXPECT_EQ(panelsOn(map), 0);
  EXPECT_TRUE(store().getBoolForKey(progress::kMapIntroSeen));  // the run keeps what it set
  // With room on the disk again, what the game sets is kept.
  store().setIntegerForKey(progress::kGems, 7);
  store().close();
  ASSERT_TRUE(store().open(path));
  EXPECT_EQ(store().getIntegerForKey(progress::kGems), 7);
  EXPECT_FALSE(store().getBoolForKey(progress::kMapIntroSeen));
}

TEST_F(StoreNoticeTest, AMapWithNothingToTellOpensNoPanel) {
  MapScene* map = MapScene::createScene();
  ASSERT_TRUE(show(map));
  stepSeconds(1.0);
  EXPECT_EQ(panelsOn(map), 0);
}

}  // namespace
}  // namespace quizway
