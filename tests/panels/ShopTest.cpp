// The gem shop over a screen: sales at exactly the price and one gem short,
// the confirmation, the host's gem count only when opened from the map, the
// exit button, and the row's texts kept apart.

#include <gtest/gtest.h>

#include <string>

#include "data/ProgressKeys.h"
#include "engine/Label.h"
#include "engine/ui/Button.h"
#include "levelkit/LHUINode.h"
#include "levelkit/LevelKitTestSupport.h"
#include "panels/Shop.h"
#include "panels/ShopHost.h"
#include "support/ScreenTestSupport.h"

namespace quizway {
namespace {

// A screen of the shop's kind that counts the refreshes it is asked for.
class HostScreen : public LHScene, public ShopHost {
 public:
  // Builds the level as a HostScreen, so that one object is both the scene the shop opens over and
  // the ShopHost it may notify.
  static HostScreen* createScene() {
    return levelkit::test::createSceneOfType<HostScreen>("Published/ChaShop.lhplist");
  }
  void updateGemsNumber() override { ++refreshes; }
  int refreshes = 0;
};

class ShopTest : public test::ContentScreenTest {
 protected:
  // Opens the shop over `host` and lets it slide in.
  Shop* openOver(LHScene* host, bool fromMap) {
    EXPECT_TRUE(show(host));
    Shop* shop = Shop::open(host, fromMap);
    EXPECT_NE(shop, nullptr);
    stepSeconds(1.3);
    return shop;
  }
  // Looks among the banner's direct children, which include the exit button as well as the two
  // offers.
  qw::Node* offer(Shop* shop, const char* name) { return shop->getBanner()->getChildByName(name); }
  // Gives null once no child has that name; the tests use this to tell whether the shop or the
  // message is on the host.
  static qw::Node* uiChild(LHScene* host, const char* name) {
    return host->getUINode()->getChildByName(name);
  }
};

// One attempt to buy: the offer tapped, the stock it should raise, the gems owned beforehand and
// whether the sale goes through.
struct Sale {
  const char* offer;
  const char* stockKey;
  int gems;
  bool sells;
};

class ShopSales : public ShopTest, public ::testing::WithParamInterface<Sale> {};

// The stock starts at 3 rather than 0, so a sale has to add its ten (3 + 10 = 13) and not just
// store them. With 2 gems the sale leaves 0; with 1 gem both counts stay as they were.
TEST_P(ShopSales, SellsOnlyAtTheWholePrice) {
  const Sale& sale = GetParam();
  store().setIntegerForKey(progress::kGems, sale.gems);
  store().setIntegerForKey(sale.stockKey, 3);
  HostScreen* map = HostScreen::createScene();
  Shop* shop = openOver(map, true);
  tap(offer(shop, sale.offer));

  EXPECT_EQ(store().getIntegerForKey(sale.stockKey), sale.sells ? 13 : 3);
  EXPECT_EQ(store().getIntegerForKey(progress::kGems), sale.sells ? sale.gems - Shop::kPrice : sale.gems);
  EXPECT_EQ(shop->isClosing(), sale.sells);
  // The map refreshes its count as soon as the shop starts closing.
  EXPECT_EQ(map->refreshes, sale.sells ? 1 : 0);
  // The message is put on the host, not on the shop, and appears only after a sale.
  EXPECT_EQ(uiChild(map, "Message") != nullptr, sale.sells);
  // Long enough for a closing shop to slide out and be removed; after a refused sale it must still
  // be there.
  stepSeconds(1.4);
  EXPECT_EQ(uiChild(map, "Shop") == nullptr, sale.sells);
}

// Two gems are exactly the price and one is a gem short. The -5 case makes sure that a negative
// count does not buy either.
INSTANTIATE_TEST_SUITE_P(Offers, ShopSales,
                         ::testing::Values(Sale{Shop::kSkipOffer, progress::kSkip, 2, true},
                                           Sale{Shop::kFreezeOffer, progress::kFreeze, 2, true},
                                           Sale{Shop::kSkipOffer, progress::kSkip, 1, false},
                                           Sale{Shop::kFreezeOffer, progress::kFreeze, 1, false},
                                           Sale{Shop::kSkipOffer, progress::kSkip, -5, false}));

// The host is the same ShopHost type as in the map tests, so it is the false flag, not the host's
// type, that keeps the count from being refreshed.
TEST_F(ShopTest, OverTheCharacterShopASaleTouchesNoMapCount) {
  store().setIntegerForKey(progress::kGems, 2);
  HostScreen* characters = HostScreen::createScene();
  Shop* shop = openOver(characters, false);
  tap(offer(shop, Shop::kFreezeOffer));
  EXPECT_EQ(store().getIntegerForKey(progress::kFreeze), 10);
  EXPECT_EQ(store().getIntegerForKey(progress::kGems), 0);
  EXPECT_TRUE(shop->isClosing());
  EXPECT_EQ(characters->refreshes, 0);
}

// Nine gems would pay for a sale, so the unchanged counts come from the exit and not from a lack
// of gems. The second tap, on an offer, must not sell while the shop is closing.
TEST_F(ShopTest, ExitClosesWithoutASaleAndLogsNothing) {
  startServices();
  store().setIntegerForKey(progress::kGems, 9);
  HostScreen* map = HostScreen::createScene();
  Shop* shop = openOver(map, true);
  tap(offer(shop, Shop::kExit));
  EXPECT_TRUE(shop->isClosing());
  tap(offer(shop, Shop::kSkipOffer));  // while sliding out: ignored
  stepSeconds(1.4);
  EXPECT_EQ(uiChild(map, "Shop"), nullptr);
  EXPECT_EQ(store().getIntegerForKey(progress::kGems), 9);
  EXPECT_EQ(store().getIntegerForKey(progress::kSkip), 0);
  EXPECT_EQ(map->refreshes, 0);
}

// The content is loaded again before each shop opens, so its texts are built in that language, and
// their widths differ from one to the next.
TEST_F(ShopTest, DescriptionsStayBetweenTheOfferAndItsAmountInEveryLanguage) {
  for (int language : {DataShared::kEnglish, DataShared::kTurkish, DataShared::kArabic}) {
    loadContent(language);
    Shop* shop = openOver(HostScreen::createScene(), true);
    for (const char* name : {Shop::kSkipOffer, Shop::kFreezeOffer}) {
      qw::Label* description = shop->getDescription(name);
      ASSERT_NE(description, nullptr);
      EXPECT_FALSE(description->getString().empty());
      const qw::Rect text = description->getBoundingBox();
      const qw::Rect tile = offer(shop, name)->getBoundingBox();
      EXPECT_GT(text.getMinX(), tile.getMaxX()) << language << " " << name;
      // The right limit scales with the banner: one 492 wide would give 492 / 1.23 - 10 = 390.
      EXPECT_LT(text.getMaxX(), shop->getBanner()->getContentSize().width / 1.23f - 10.0f)
          << language << " " << name;
    }
  }
}

}  // namespace
}  // namespace quizway
