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

  static int panelsOn(MapScene* map) {
    int count = 0;
    for (qw::Node* child : map->getUINode()->getChildren())
      count += child->getTag() == OverlayPanel::kPanelTag;
    return count;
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

TEST_F(StoreNoticeTest, AMapWithNothingToTellOpensNoPanel) {
  MapScene* map = MapScene::createScene();
  ASSERT_TRUE(show(map));
  stepSeconds(1.0);
  EXPECT_EQ(panelsOn(map), 0);
}

}  // namespace
}  // namespace quizway
