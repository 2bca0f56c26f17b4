#pragma once
// The tutorial dialog: one of two lessons (drawn at random), a picture, a
// text and a single button captioned "Play" whose confirm action lets the
// game scene go on. It has no other way out.

#include <functional>
#include <string>

#include "engine/Geometry.h"
#include "panels/OverlayPanel.h"

class LHScene;

namespace quizway {

class MessageTut {
 public:
  static constexpr const char* kBanner = "bannerMessageADs1";
  static constexpr const char* kOkButton = "mOkADs1";
  static constexpr const char* kPlayTextKey = "Play";

  /// The lesson of a variant (1 or 2): its text key and picture frame.
  struct Lesson {
    const char* textKey;
    const char* pictureFrame;
  };
  [[nodiscard]] static Lesson lessonFor(int variant);

  /// Shows a tutorial over `hostScene`; `confirmAction` (may be empty) runs on
  /// the button before the panel closes. Valid until the panel has removed
  /// itself; none when the asset or its banner is missing.
  static MessageTut* open(LHScene* hostScene, std::function<void()> confirmAction);

  void handleNodesAtLocation(qw::Vec2 location);
  bool isButton(qw::Vec2 point, const std::string& name, qw::Node* parent) {
    return overlay_.isButton(point, name, parent);
  }
  void closeLayer() { overlay_.closeLayer(); }
  void endChild() { overlay_.endChild(); }
  void enterSound() {}

  [[nodiscard]] static OverlayStyle style(int variant);
  [[nodiscard]] const OverlayPanel& getOverlay() const { return overlay_; }
  [[nodiscard]] int getVariant() const { return variant_; }

 private:
  MessageTut(LHScene* hostScene, int variant, std::function<void()> confirmAction);
  bool build();

  OverlayPanel overlay_;
  std::function<void()> confirmAction_;
  int variant_ = 1;
};

}  // namespace quizway
