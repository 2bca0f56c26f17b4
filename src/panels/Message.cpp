#include "panels/Message.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "data/DataShared.h"
#include "engine/Actions.h"
#include "engine/Device.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "panels/DialogText.h"
#include "services/EditionConfig.h"

namespace quizway {

namespace {

constexpr float kHeightDivisor = 2.5f;
constexpr float kPictureY = 2.4f;      // bh / this
constexpr float kShortTextY = 1.55f;   // bh / this
constexpr float kLongTextY = 1.4f;     // bh / this, for texts over 100 bytes
constexpr float kTextTopShare = 0.9f;  // of bh: the top of the white area, under the header band
constexpr float kTextFontDivisor = 20.0f;
constexpr float kTextBoxWidth = 1.1f;   // bw / this
constexpr float kTextBoxHeight = 2.0f;  // bh / this
constexpr float kTextGap = 4.0f;        // points between the text and a picture or button
constexpr float kPromoScale = 0.6f;
constexpr float kPromoFadeSeconds = 1.0f;
constexpr float kPromoHeightDivisor = 3.0f;  // y = scene height / this, in the asset

}  // namespace

OverlayStyle Message::style() {
  OverlayStyle style;
  style.assetName = kAssetName;
  style.assetFile = kAssetFile;
  style.heightDivisor = kHeightDivisor;
  style.enterButton = kOkButton;
  return style;
}

Message::Message(LHScene* hostScene, std::function<void()> confirmAction)
    : overlay_(hostScene, style()), confirmAction_(std::move(confirmAction)) {}

Message* Message::open(LHScene* hostScene, std::function<void()> confirmAction,
                       const std::string& pictureFrame, const std::string& text,
                       const std::string& buttonText) {
  std::shared_ptr<Message> panel(new Message(hostScene, std::move(confirmAction)));
  if (!panel->overlay_.isOpen() || !panel->build(pictureFrame, text, buttonText)) return nullptr;
  return panel->overlay_.startPanel(panel);
}

bool Message::build(const std::string& pictureFrame, const std::string& text, const std::string& buttonText) {
  qw::Node* banner = overlay_.findInAsset(kBanner);
  if (!banner) {
    qw::log("Message: the asset %s has no node %s; the dialog is not shown", kAssetFile, kBanner);
    overlay_.abandon();
    return false;
  }
  const qw::Size bannerSize = banner->getContentSize();
  const float bw = bannerSize.width;
  const float bh = bannerSize.height;

  // A frame that is not loaded yields no sprite; the dialog goes on without it.
  qw::Sprite* picture = qw::Sprite::createWithSpriteFrameName(pictureFrame);
  if (picture) {
    picture->setPosition(bw / 2.0f, bh / kPictureY);
    banner->addChild(picture);
  }

  // The text's box keeps clear of the picture below it and of the buttons, so
  // a long text shrinks instead of running under them; a short one, drawn
  // from the top of the box, stays where it is.
  const float textY = text.size() > kLongTextBytes ? bh / kLongTextY : bh / kShortTextY;
  const qw::Size designed{bw / kTextBoxWidth, bh / kTextBoxHeight};
  // The text is drawn from the top of its box: a raised long text would start
  // in the header band beside the close button, so its box comes down to the
  // white area and keeps its height.
  const float boxTop = std::min(textY + designed.height / 2.0f, bh * kTextTopShare);
  qw::Rect textBox{bw / 2.0f - designed.width / 2.0f, boxTop - designed.height, designed.width,
                   designed.height};
  const qw::Size narrowest{bw / 2.0f, bh / 8.0f};
  if (picture) textBox = OverlayPanel::keepClearOf(textBox, picture->getBoundingBox(), kTextGap, narrowest);
  for (const char* button : {kOkButton, kExitButton}) {
    if (qw::Node* node = banner->getChildByName(button))
      textBox = OverlayPanel::keepClearOf(textBox, node->getBoundingBox(), kTextGap, narrowest);
  }

  addDialogText(banner, text, bw / kTextFontDivisor, textBox);
  if (qw::Node* ok = banner->getChildByName(kOkButton)) addButtonCaption(ok, buttonText);
  addNimbro();
  return true;
}

void Message::addNimbro() {
  const int language = DataShared::getInstance().language;
  const char* family = "Data/nimbro_en_%i.png";
  if (language == DataShared::kArabic) {
    promoChoice_ = static_cast<int>(OverlayPanel::draw() % 2u);
    family = promoChoice_ == 0 ? "Data/nimbro_ar_%i.png" : "Data/quolt_ar_%i.png";
  } else if (language == DataShared::kTurkish) {
    family = "Data/nimbro_tr_%i.png";
  }
  char file[64];
  std::snprintf(file, sizeof file, family, static_cast<int>(OverlayPanel::draw() % 2u) + 1);
  promoImage_ = file;

  LHAsset* asset = overlay_.getAsset();
  if (!asset) return;
  // Read afresh and kept out of the texture cache: the cache would hold
  // every one of the eight pictures a game may show here to its end.
  qw::Sprite* promo = qw::Sprite::createUncached(promoImage_);
  if (!promo) return;
  const float sceneHeight = overlay_.getHost()->getContentSize().height;
  promo->setPosition(0.0f, sceneHeight / kPromoHeightDivisor);
  asset->addChild(promo);
  promo->setOpacity(0);
  promo->runAction(qw::FadeTo::create(kPromoFadeSeconds, 255));
  promo->setScale(kPromoScale);
  promoSprite_ = promo;
}

void Message::handleNodesAtLocation(qw::Vec2 location) {
  if (overlay_.isClosing()) return;
  qw::Node* banner = overlay_.findInAsset(kBanner);
  if (!banner) return;
  const qw::Vec2 local = banner->convertToNodeSpace(location);

  // The promo picture opens its store page and the dialog stays; the same
  // touch still goes on to the buttons.
  qw::Sprite* promo = promoSprite_.get();
  LHAsset* asset = overlay_.getAsset();
  if (promo && asset && promo->getBoundingBox().containsPoint(asset->convertToNodeSpace(location))) {
    const std::string& link = EditionConfig::getInstance().getPromoLink(DataShared::getInstance().language);
    if (!link.empty()) qw::Device::openURL(link);
  }

  if (isButton(local, kExitButton, banner)) {
    closeLayer();
  } else if (isButton(local, kOkButton, banner)) {
    if (confirmAction_) confirmAction_();
    closeLayer();
  }
}

}  // namespace quizway
