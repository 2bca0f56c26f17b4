/*
 * Sells packs of skips and freezes for gems in a panel laid over a host screen. Opening loads the
 * asset through the overlay, fills its banner with texts and hands shared ownership to the
 * overlay. Touches are tested against the banner's buttons and lead to a purchase or to closing. A
 * purchase changes the settings store first, then shows a message, logs the event, refreshes the
 * map if needed and closes the panel. The banner and the description labels are held weakly, so
 * code that uses them has to expect them gone.
 */
#include "panels/Shop.h"

#include <algorithm>

#include "data/DataShared.h"
#include "data/ProgressKeys.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "panels/DialogText.h"
#include "panels/LabelFit.h"
#include "panels/Message.h"
#include "panels/ShopHost.h"
#include "services/SDKShared.h"

namespace quizway {

namespace {
constexpr const char* kBoughtPicture = "map-07.png";
constexpr float kAssetHeightDivisor = 1.75f;
constexpr qw::Color3B kTitleColor{217, 37, 77};
constexpr qw::Color3B kSkipPriceColor{255, 121, 21};
constexpr qw::Color3B kFreezePriceColor{21, 117, 170};
constexpr float kRowGap = 6.0f;             // points kept free beside a description
constexpr float kDescriptionShrink = 0.9f;  // a description shrinks this far, then wraps onto more lines

OverlayStyle shopStyle() {
  OverlayStyle style;
  style.assetName = Shop::kAssetName;
  style.assetFile = "ShopA.lhasset";
  style.heightDivisor = kAssetHeightDivisor;
  style.buttonLookup = OverlayStyle::ButtonLookup::ChildrenOfParent;
  style.tintButtonChildren = true;
  style.enterButton = Shop::kExit;
  return style;
}

qw::Label* addLabel(qw::Node* parent, const std::string& text, float size, qw::Vec2 at,
                    const qw::Color3B& colour) {
  qw::Label* label = qw::Label::createWithSystemFont(text, DataShared::getInstance().fontName, size);
  label->setPosition(at);
  label->setColor(colour);
  parent->addChild(label);
  return label;
}
}  // namespace

Shop::Shop(LHScene* host, bool openedFromMap) : overlay_(host, shopStyle()), openedFromMap_(openedFromMap) {}

Shop* Shop::open(LHScene* host, bool openedFromMap) {
  // The constructor is private, so the shared pointer takes a plain new instead of make_shared. It
  // is local: an early return destroys the panel.
  std::shared_ptr<Shop> panel(new Shop(host, openedFromMap));
  if (!panel->overlay_.isOpen()) return nullptr;
  qw::Node* banner = panel->overlay_.findInAsset(kBanner);
  if (!banner) {
    qw::log("Shop: ShopA.lhasset has no node \"%s\"; the shop is not shown", kBanner);
    // The overlay is already open here, so it is abandoned before the panel is dropped.
    panel->overlay_.abandon();
    return nullptr;
  }
  panel->banner_ = banner;
  panel->buildContent();
  return panel->overlay_.startPanel(panel);
}

void Shop::buildContent() {
  DataShared& data = DataShared::getInstance();
  qw::Node* banner = banner_.get();
  const qw::Size bannerSize = banner->getContentSize();
  const float bw = bannerSize.width;
  // Sizes follow the banner: 700 wide and 540 high gives a font size of 50 and a y of 500.
  addLabel(banner, data.getTextName("ShopTitle"), bw / 14.0f, {bw / 2.0f, bannerSize.height / 1.08f},
           kTitleColor);

  struct Offer {
    const char* name;
    const char* textKey;
    qw::Color3B priceColour;
    qw::WeakPtr<qw::Label>* description;
  };
  const Offer offers[] = {{kSkipOffer, "SI5-2", kSkipPriceColor, &skipDescription_},
                          {kFreezeOffer, "SI6-2", kFreezePriceColor, &freezeDescription_}};
  for (const Offer& offer : offers) {
    qw::Node* node = banner->getChildByName(offer.name);
    if (!node) {
      qw::log("Shop: ShopA.lhasset has no offer \"%s\"", offer.name);
      // The offer's description pointer stays empty, so getDescription answers none for it.
      continue;
    }
    const qw::Size size = node->getContentSize();
    const float y = node->getPositionY();
    const float amountSize = size.width / 4.0f;
    addLabel(node, "-" + std::to_string(kPrice), amountSize, {size.width / 1.4f, size.height / 2.0f},
             offer.priceColour);
    // This label hangs on the banner, not on the offer as the price does, so its box and the
    // offer's can be compared in the banner's coordinates.
    qw::Label* amount =
        addLabel(banner, "+" + std::to_string(kPackSize), amountSize, {bw / 1.23f, y}, kGreyOnWhite);

    // The description is centred on the banner: it may use as much room on
    // each side as lies between the centre and the nearer neighbour.
    const float left = node->getBoundingBox().getMaxX() + kRowGap;
    const float right = amount->getBoundingBox().getMinX() - kRowGap;
    // With a banner 400 wide, left at 120 and right at 300, the sides offer 80 and 100, so the
    // width is twice 80, or 160. A neighbour that reaches past the centre would make it negative,
    // hence the floor of 0.
    const float width = std::max(0.0f, 2.0f * std::min(bw / 2.0f - left, right - bw / 2.0f));
    const float descriptionSize = size.width / 6.0f;
    qw::Label* description =
        addLabel(banner, data.getTextName(offer.textKey), descriptionSize, {bw / 2.0f, y}, kGreyOnWhite);
    description->setHorizontalAlignment(qw::TextHAlignment::Center);
    fitLabel(description, descriptionSize, descriptionSize * kDescriptionShrink, width, size.height * 1.3f);
    *offer.description = description;
  }
}

qw::Label* Shop::getDescription(const std::string& offer) const {
  if (offer == kSkipOffer) return skipDescription_.get();
  if (offer == kFreezeOffer) return freezeDescription_.get();
  return nullptr;
}

void Shop::handleNodesAtLocation(qw::Vec2 location) {
  // A sale ends in closeLayer, so ignoring touches while closing keeps a second tap from buying
  // again.
  if (overlay_.isClosing()) return;
  qw::Node* banner = banner_.get();
  if (!banner) return;
  const qw::Vec2 local = banner->convertToNodeSpace(location);
  if (isButton(local, kSkipOffer, banner)) {
    buy(progress::kSkip, "skip");
  } else if (isButton(local, kFreezeOffer, banner)) {
    buy(progress::kFreeze, "freeze");
  } else if (isButton(local, kExit, banner)) {
    closeLayer();
  }
}

bool Shop::isButton(qw::Vec2 point, const std::string& name, qw::Node* parent) {
  return overlay_.isButton(point, name, parent);
}

void Shop::buy(const char* stockKey, const char* action) {
  qw::SettingsStore& store = *qw::SettingsStore::getInstance();
  const int gems = store.getIntegerForKey(progress::kGems);
  // Exactly 2 gems is enough and leaves 0, so a sale can't take the count below zero.
  if (gems < kPrice) return;
  store.setIntegerForKey(stockKey, store.getIntegerForKey(stockKey) + kPackSize);
  store.setIntegerForKey(progress::kGems, gems - kPrice);
  DataShared& data = DataShared::getInstance();
  LHScene* host = overlay_.getHost();
  Message::open(host, {}, kBoughtPicture, data.getTextName("messageShop"), data.getTextName("Ok"));
  SDKShared::getInstance()->logEvent("Shop", action, "", 0);
  // The map rewrites its count from the store, so this has to follow the writes above. A host that
  // isn't a ShopHost is passed over.
  if (openedFromMap_) {
    if (auto* map = dynamic_cast<ShopHost*>(host)) map->updateGemsNumber();
  }
  closeLayer();
}

void Shop::closeLayer() { overlay_.closeLayer(); }

void Shop::endChild() { overlay_.endChild(); }

}  // namespace quizway
