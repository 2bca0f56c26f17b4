#include "panels/Message.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "data/DataShared.h"
#include "engine/Actions.h"
#include "engine/Device.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "panels/LabelFit.h"
#include "services/EditionConfig.h"

namespace quizway {

namespace {

constexpr float kHeightDivisor = 2.5f;
constexpr qw::Color3B kTextColor{167, 169, 172};
constexpr float kPictureY = 2.4f;      // bh / this
constexpr float kShortTextY = 1.55f;   // bh / this
constexpr float kLongTextY = 1.4f;     // bh / this, for texts over 100 bytes
constexpr float kTextTopShare = 0.9f;  // of bh: the top of the white area, under the header band
constexpr float kTextFontDivisor = 20.0f;
constexpr float kTextBoxWidth = 1.1f;   // bw / this
constexpr float kTextBoxHeight = 2.0f;  // bh / this
constexpr float kCaptionFontDivisor = 8.0f;
constexpr float kCaptionY = 1.8f;        // oh / this
constexpr float kFloorFontShare = 0.6f;  // a text shrinks to this share of its size before it wraps
constexpr float kTextGap = 4.0f;         // points between the text and a picture or button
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
  Message* raw = panel.get();
  panel->overlay_.start(panel, {[raw](qw::Vec2 at) { raw->handleNodesAtLocation(at); },
                                [raw] { raw->enterSound(); }, [raw] { raw->endChild(); }});
  return raw;
}

bool Message::build(const std::string& pictureFrame, const std::string& text, const std::string& buttonText) {
  qw::Node* banner = overlay_.findInAsset(kBanner);
  if (!banner) {
    qw::log("Message: the asset %s has no node %s; the dialog is not shown", kAssetFile, kBanner);
    overlay_.abandon();
    return false;
  }
  const DataShared& data = DataShared::getInstance();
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

  qw::Label* label = qw::Label::createWithSystemFont(text, data.fontName, bw / kTextFontDivisor);
  label->setPosition(textBox.getMidX(), textBox.getMidY());
  banner->addChild(label);
  label->setDimensions(textBox.size.width, textBox.size.height);
  label->setHorizontalAlignment(qw::TextHAlignment::Center);
  label->setColor(kTextColor);
  fitLabel(label, bw / kTextFontDivisor, bw / kTextFontDivisor * kFloorFontShare, textBox.size.width,
           textBox.size.height);

  if (qw::Node* ok = banner->getChildByName(kOkButton)) {
    const qw::Size okSize = ok->getContentSize();
    qw::Label* caption =
        qw::Label::createWithSystemFont(buttonText, data.fontName, okSize.width / kCaptionFontDivisor);
    caption->setPosition(okSize.width / 2.0f, okSize.height / kCaptionY);
    ok->addChild(caption);
    fitLabel(caption, okSize.width / kCaptionFontDivisor,
             okSize.width / kCaptionFontDivisor * kFloorFontShare, okSize.width * 0.9f, okSize.height * 0.8f);
  }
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
  qw::Sprite* promo = qw::Sprite::create(promoImage_);
  if (!asset || !promo) return;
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

bool Message::isButton(qw::Vec2 point, const std::string& name, qw::Node* parent) {
  return overlay_.isButton(point, name, parent);
}

void Message::closeLayer() { overlay_.closeLayer(); }
void Message::endChild() { overlay_.endChild(); }
void Message::enterSound() {}

}  // namespace quizway
