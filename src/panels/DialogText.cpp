/*
 * Adds centred labels to a dialog's banner and confirm button. Each function attaches its label to
 * the given node and then lets fitLabel choose the final font size.
 */
#include "panels/DialogText.h"

#include "data/DataShared.h"
#include "panels/LabelFit.h"

namespace quizway {

namespace {
constexpr float kFloorFontShare = 0.6f;  // a text shrinks to this share of its size before it wraps
constexpr float kCaptionFontDivisor = 8.0f;
constexpr float kCaptionY = 1.8f;  // button height / this
}  // namespace

qw::Label* addDialogText(qw::Node* banner, const std::string& text, float fontSize, const qw::Rect& box) {
  qw::Label* label = qw::Label::createWithSystemFont(text, DataShared::getInstance().fontName, fontSize);
  label->setPosition(box.getMidX(), box.getMidY());
  banner->addChild(label);
  // Has to precede fitLabel, which lets a label with dimensions wrap at each size it tries.
  label->setDimensions(box.size.width, box.size.height);
  label->setHorizontalAlignment(qw::TextHAlignment::Center);
  label->setColor(kGreyOnWhite);
  fitLabel(label, fontSize, fontSize * kFloorFontShare, box.size.width, box.size.height);
  return label;
}

qw::Label* addButtonCaption(qw::Node* button, const std::string& text) {
  const qw::Size size = button->getContentSize();
  const float fontSize = size.width / kCaptionFontDivisor;
  qw::Label* caption = qw::Label::createWithSystemFont(text, DataShared::getInstance().fontName, fontSize);
  caption->setPosition(size.width / 2.0f, size.height / kCaptionY);
  button->addChild(caption);
  // Without dimensions the caption is tried on one line first. A button 160 wide starts at 20
  // points and may shrink to 12 before wrapping.
  fitLabel(caption, fontSize, fontSize * kFloorFontShare, size.width * 0.9f, size.height * 0.8f);
  return caption;
}

}  // namespace quizway
