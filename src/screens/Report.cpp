#include "screens/Report.h"

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <utility>

#include "data/DataShared.h"
#include "engine/Device.h"
#include "engine/DrawNode.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "levelkit/LHGameWorldNode.h"
#include "levelkit/LHSprite.h"
#include "levelkit/LHUINode.h"
#include "panels/HandlerNotice.h"
#include "panels/LabelFit.h"
#include "panels/OverlayPanel.h"
#include "screens/Result.h"
#include "screens/ScreenConventions.h"
#include "services/EditionConfig.h"
#include "services/SDKShared.h"

namespace quizway {

namespace {
constexpr const char* kSendButton = "Next";
constexpr const char* kBackButton = "back2";
constexpr const char* kHandFrame = "HandT";

constexpr float kBoxDivisor = 1.3f;  // the picture takes about three quarters of the screen
constexpr float kBoxMargin = 8.0f;   // points kept free inside that box
constexpr int kHandZOrder = 100;
constexpr float kHandScale = 1.3f;
constexpr float kSendTitleSize = 26.0f;
constexpr float kSendTitleFloor = 14.0f;
constexpr float kBackingRadiusShare = 0.42f;  // of the caption's line height
constexpr float kBackingOverhang = 0.5f;      // of the radius, past the letters at each end
constexpr qw::Color4F kBackingColour{0.12f, 0.15f, 0.25f, 0.78f};

// The three bodies differ in their spacing; support tools read them as they are.
constexpr const char* kBodyArabic = "***** Error Code 5 : DATA: %i   Q: %i  H:%s A ***** User: %i";
constexpr const char* kBodyEnglish = "***** Error Code 5 : DATA: %i   Q: %i H:%s   E ***** User: %i";
constexpr const char* kBodyTurkish = "***** Error Code 5 : DATA: %i   Q: %i H:%s  T ***** User: %i ";

// Size and write time of the file at `path`; false when it cannot be read.
bool fileStamp(const std::string& path, std::uintmax_t& bytes, std::filesystem::file_time_type& written) {
  std::error_code error;
  bytes = std::filesystem::file_size(path, error);
  if (error) return false;
  written = std::filesystem::last_write_time(path, error);
  return !error;
}
}  // namespace

Report* Report::createScene() { return createScreen<Report>(kLevelFile); }

Report::ScreenshotAhead Report::readScreenshotAhead() {
  ScreenshotAhead ahead;
  ahead.path = SDKShared::getInstance()->getLastScreenshotPath();
  if (ahead.path.empty() || !fileStamp(ahead.path, ahead.bytes, ahead.written)) return ahead;
  // Read the same way the report reads it, so the picture is the same.
  ahead.texture =
      qw::Texture::createWithFileData(qw::FileUtils::getInstance()->getDataFromFile(ahead.path), ahead.path);
  return ahead;
}

Report* Report::createScene(ScreenshotAhead ahead) {
  return qw::createAutoreleasedWith<Report>([&ahead](Report& scene) {
    scene.ahead_ = std::move(ahead);
    return scene.initWithContentOfFile(kLevelFile);
  });
}

bool Report::initWithContentOfFile(const std::string& fileName) {
  if (!LHScene::initWithContentOfFile(fileName)) return false;
  screenSize_ = getContentSize();
  showScreenshot();

  DataShared& data = DataShared::getInstance();
  LHGameWorldNode* world = getGameWorldNode();
  if (qw::ui::Button* button = makeLevelButton(world, kSendButton)) {
    button->addTouchEventListener(
        [this](qw::Ref* sender, qw::ui::TouchEventType type) { reportQF(sender, type); });
    fitTitle(button, data.getTextName("reportQ"), data.fontName, kSendTitleSize, kSendTitleFloor,
             button->getContentSize().width * 0.85f, button->getContentSize().height * 0.8f);
    button->setTitlePositionDivisors(2.0f, 1.8f);
  }
  if (qw::ui::Button* button = makeLevelButton(world, kBackButton)) {
    button->addTouchEventListener(
        [this](qw::Ref* sender, qw::ui::TouchEventType type) { goToMain(sender, type); });
  }
  return true;
}

void Report::showScreenshot() {
  const std::string& path = SDKShared::getInstance()->getLastScreenshotPath();
  if (path.empty() || !qw::FileUtils::getInstance()->isFileExist(path)) return;
  // Each play leaves a new picture, sometimes under a name used before: it is
  // read afresh (or taken from what was read ahead of this very file) and
  // never goes into the texture cache, which would show a stale picture and
  // hold every play's picture until the game ends.
  const ScreenshotAhead ahead = std::exchange(ahead_, {});
  std::uintmax_t bytes = 0;
  std::filesystem::file_time_type written{};
  const bool readAhead = ahead.texture && ahead.path == path && fileStamp(path, bytes, written) &&
                         bytes == ahead.bytes && written == ahead.written;
  qw::Sprite* picture =
      readAhead ? qw::Sprite::createWithTexture(ahead.texture.get()) : qw::Sprite::createUncached(path);
  if (!picture) {
    qw::log("Report: the screenshot %s cannot be read; the report is shown without it", path.c_str());
    return;
  }
  const qw::Size own = picture->getContentSize();
  const float scale = screenshotScale(screenSize_, own);
  if (scale <= 0.0f) return;
  // On the UI layer under the panels' dim, so a message opened over the
  // report covers the picture instead of showing through it.
  qw::Node* ui = getUINode();
  if (ui) {
    ui->addChild(picture, OverlayPanel::kDimZOrder - 1);
    picture->setPosition(ui->convertToNodeSpace({screenSize_.width / 2.0f, screenSize_.height / 2.0f}));
  } else {
    addChild(picture);
    picture->setPosition(screenSize_.width / 2.0f, screenSize_.height / 2.0f);
  }
  picture->setScale(scale);
  screenshot_ = picture;

  DataShared& data = DataShared::getInstance();
  qw::Sprite* hand = qw::Sprite::createWithSpriteFrameName(kHandFrame);
  if (!hand) return;
  picture->addChild(hand, kHandZOrder);
  hand->setScale(kHandScale);
  hand->setPosition(handPosition(own, data.getAnswer(data.questionIndex)));

  const qw::Size handSize = hand->getContentSize();
  qw::Label* caption =
      qw::Label::createWithSystemFont(data.getTextName("ansRe"), data.fontName, handSize.width / 2.0f);
  if (!caption) return;
  // A long caption is shrunk, then wrapped, to stay on the picture.
  const float size = handSize.width / 2.0f;
  fitLabel(caption, size, size / 2.0f, own.width / kHandScale, 0.0f);
  // Centred under the hand, unless that runs past the picture's side (the
  // "wrong" button sits near the right edge): then moved in just enough.
  const qw::Size text = caption->getContentSize();
  const float backingRadius = text.height * kBackingRadiusShare;
  const float half = (text.width / 2.0f + backingRadius * kBackingOverhang) * kHandScale;
  const float handX = hand->getPositionX();
  float shift = 0.0f;
  if (handX + half > own.width) shift = own.width - (handX + half);
  if (handX - half + shift < 0.0f) shift = half - handX;
  const qw::Vec2 at{handSize.width / 2.0f + shift / kHandScale, -handSize.height / 4.0f};
  caption->setPosition(at);

  // White letters alone vanish on the pale street of the screenshot: a dark
  // pill under them reads on every world's picture.
  qw::DrawNode* backing = qw::DrawNode::create();
  const float reach = std::max(0.0f, text.width / 2.0f - backingRadius * (1.0f - kBackingOverhang));
  backing->drawSegment({at.x - reach, at.y}, {at.x + reach, at.y}, backingRadius, kBackingColour);
  hand->addChild(backing);
  hand->addChild(caption);
}

float Report::screenshotScale(qw::Size screen, qw::Size picture) {
  if (picture.width <= 0.0f || picture.height <= 0.0f) return 0.0f;
  const float boxWidth = screen.width / kBoxDivisor - kBoxMargin;
  const float boxHeight = screen.height / kBoxDivisor - kBoxMargin;
  return std::min(boxWidth / picture.width, boxHeight / picture.height);
}

qw::Vec2 Report::handPosition(qw::Size picture, bool statementTrue) {
  const float x = statementTrue ? picture.width / 5.0f : picture.width / 1.2f;
  return {x, picture.height / 7.0f};
}

std::string Report::reportBody(int language, int category, int questionIndex, const std::string& image,
                               int user) {
  const char* format = language == DataShared::kArabic    ? kBodyArabic
                       : language == DataShared::kTurkish ? kBodyTurkish
                                                          : kBodyEnglish;
  const int length = std::snprintf(nullptr, 0, format, category, questionIndex, image.c_str(), user);
  if (length < 0) return {};
  std::string body(static_cast<size_t>(length) + 1, '\0');
  std::snprintf(body.data(), body.size(), format, category, questionIndex, image.c_str(), user);
  body.resize(static_cast<size_t>(length));
  return body;
}

void Report::reportQF(qw::Ref* sender, qw::ui::TouchEventType type) {
  (void)sender;
  if (!setSoundsButton(type)) return;
  DataShared& data = DataShared::getInstance();
  const bool statementTrue = data.getAnswer(data.questionIndex);
  const std::string body = reportBody(data.language, data.category, data.questionIndex,
                                      data.getImage(data.questionIndex), userCode(statementTrue));
  const std::string& to = EditionConfig::getInstance().getSupportAddress(data.language);
  if (to.empty()) {
    qw::log("Report: config.json names no support address for language %d; nothing is sent", data.language);
    return;
  }
  if (!qw::Device::sendEmail(to, kSubject, body)) {
    qw::log("Report: no mail handler took the report");
    showNoHandlerNotice(this);
  }
}

void Report::goToMain(qw::Ref* sender, qw::ui::TouchEventType type) {
  (void)sender;
  if (!setSoundsButton(type)) return;
  goBack();
}

void Report::goBack() { changeScene(&Result::createSceneAgain, Result::kLevelFile); }

}  // namespace quizway
