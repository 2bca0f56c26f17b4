#include "panels/MessageTut.h"

#include <algorithm>
#include <memory>

#include "data/DataShared.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "panels/DialogText.h"

namespace quizway {

namespace {

constexpr float kHeightDivisor = 2.0f;
constexpr float kTextFontDivisor = 15.0f;  // bw / this
constexpr float kTextBoxWidth = 1.5f;      // bw / this
constexpr float kTextBoxHeight = 2.0f;     // bh / this
constexpr float kPictureX = 9.0f;          // bw / this
constexpr float kPictureScale = 1.2f;
constexpr float kTextGap = 4.0f;              // points between the text and a picture or button
constexpr float kNarrowestTextShare = 0.45f;  // of the banner's width, whatever the picture

}  // namespace

MessageTut::Lesson MessageTut::lessonFor(int variant) {
  return variant == 1 ? Lesson{"SI6-2", "setting-86.png"} : Lesson{"SI5-2", "setting-85.png"};
}

OverlayStyle MessageTut::style(int variant) {
  OverlayStyle style;
  style.assetName = "MessageT" + std::to_string(variant);
  style.assetFile = style.assetName + ".lhasset";
  style.heightDivisor = kHeightDivisor;
  style.enterButton = kOkButton;
  return style;
}

MessageTut::MessageTut(LHScene* hostScene, int variant, std::function<void()> confirmAction)
    : overlay_(hostScene, style(variant)), confirmAction_(std::move(confirmAction)), variant_(variant) {}

MessageTut* MessageTut::open(LHScene* hostScene, std::function<void()> confirmAction) {
  const int variant = static_cast<int>(OverlayPanel::draw() % 2u) + 1;
  std::shared_ptr<MessageTut> panel(new MessageTut(hostScene, variant, std::move(confirmAction)));
  if (!panel->overlay_.isOpen() || !panel->build()) return nullptr;
  return panel->overlay_.startPanel(panel);
}

bool MessageTut::build() {
  qw::Node* banner = overlay_.findInAsset(kBanner);
  if (!banner) {
    qw::log("MessageTut: the asset %s has no node %s; the tutorial is not shown",
            overlay_.getStyle().assetFile.c_str(), kBanner);
    overlay_.abandon();
    return false;
  }
  DataShared& data = DataShared::getInstance();
  const Lesson lesson = lessonFor(variant_);
  const float bw = banner->getContentSize().width;
  const float bh = banner->getContentSize().height;

  // The picture sits left of the text's box and the button below it: the box
  // keeps clear of both, or a wide picture would cover the ends of
  // right-to-left lines and a third line would run under the button.
  const qw::Size designed{bw / kTextBoxWidth, bh / kTextBoxHeight};
  qw::Rect textBox{bw / 2.0f - designed.width / 2.0f, bh / 2.0f - designed.height / 2.0f, designed.width,
                   designed.height};
  const qw::Size narrowest{bw * kNarrowestTextShare, bh / 8.0f};
  qw::Sprite* picture = qw::Sprite::createWithSpriteFrameName(lesson.pictureFrame);
  if (picture) {
    picture->setPosition(bw / kPictureX, bh / 2.0f);
    picture->setScale(kPictureScale);
    textBox = OverlayPanel::keepClearOf(textBox, picture->getBoundingBox(), kTextGap, narrowest);
  }
  qw::Node* ok = banner->getChildByName(kOkButton);
  if (ok) textBox = OverlayPanel::keepClearOf(textBox, ok->getBoundingBox(), kTextGap, narrowest);

  addDialogText(banner, data.getTextName(lesson.textKey), bw / kTextFontDivisor, textBox);
  if (ok) addButtonCaption(ok, data.getTextName(kPlayTextKey));

  if (picture) banner->addChild(picture);
  return true;
}

void MessageTut::handleNodesAtLocation(qw::Vec2 location) {
  if (overlay_.isClosing()) return;
  qw::Node* banner = overlay_.findInAsset(kBanner);
  if (!banner) return;
  if (isButton(banner->convertToNodeSpace(location), kOkButton, banner)) {
    if (confirmAction_) confirmAction_();
    closeLayer();
  }
}

}  // namespace quizway
