#pragma once
// The general dialog: a picture, a text, an exit button and a confirm button
// whose caption and action the opener chooses, plus a promotional picture of
// another game of the same maker that opens its store page. Opened by the
// map (locked level, exit), the gem shop and the character shop.

#include <functional>
#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "panels/OverlayPanel.h"

class LHScene;

namespace quizway {

class Message {
 public:
  static constexpr const char* kAssetName = "Message";
  static constexpr const char* kAssetFile = "Message.lhasset";
  static constexpr const char* kBanner = "bannerMessage";
  static constexpr const char* kExitButton = "mExit";
  static constexpr const char* kOkButton = "mOk";
  static constexpr size_t kLongTextBytes = 100;  // longer texts sit higher, up to the white area

  /// Shows the dialog over `hostScene`. The texts come translated; the
  /// confirm action (may be empty) runs on "mOk" before the dialog closes.
  /// The answer is valid until the panel has removed itself; none when the
  /// asset or its banner is missing (nothing is shown then).
  static Message* open(LHScene* hostScene, std::function<void()> confirmAction,
                       const std::string& pictureFrame, const std::string& text,
                       const std::string& buttonText);

  void handleNodesAtLocation(qw::Vec2 location);
  bool isButton(qw::Vec2 point, const std::string& name, qw::Node* parent) {
    return overlay_.isButton(point, name, parent);
  }
  void closeLayer() { overlay_.closeLayer(); }
  void endChild() { overlay_.endChild(); }
  void enterSound() {}
  void addNimbro();

  [[nodiscard]] static OverlayStyle style();
  [[nodiscard]] const OverlayPanel& getOverlay() const { return overlay_; }
  [[nodiscard]] qw::Sprite* getPromoSprite() const { return promoSprite_.get(); }
  [[nodiscard]] const std::string& getPromoImage() const { return promoImage_; }
  [[nodiscard]] int getPromoChoice() const { return promoChoice_; }

 private:
  Message(LHScene* hostScene, std::function<void()> confirmAction);
  bool build(const std::string& pictureFrame, const std::string& text, const std::string& buttonText);

  OverlayPanel overlay_;
  std::function<void()> confirmAction_;
  qw::WeakPtr<qw::Sprite> promoSprite_;
  int promoChoice_ = 0;
  std::string promoImage_;  // the file shown, for the tests and the log
};

}  // namespace quizway
