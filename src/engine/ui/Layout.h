#pragma once
// A plain container widget: a size, an optional solid background, optional
// clipping. Pages of a page view and the scroll view's inner container are
// layouts. Children keep the positions they are given.

#include "engine/ui/Widget.h"

namespace qw::ui {

class Layout : public Widget {
 public:
  enum class BackGroundColorType { None, Solid };

  static Layout* create();
  bool init() override;

  void setBackGroundColorType(BackGroundColorType type) { backgroundType_ = type; }
  [[nodiscard]] BackGroundColorType getBackGroundColorType() const { return backgroundType_; }
  void setBackGroundColor(const Color3B& color) { backgroundColor_ = color; }
  [[nodiscard]] const Color3B& getBackGroundColor() const { return backgroundColor_; }
  void setBackGroundColorOpacity(uint8_t opacity) { backgroundOpacity_ = opacity; }
  [[nodiscard]] uint8_t getBackGroundColorOpacity() const { return backgroundOpacity_; }

  void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

  Layout() = default;

 private:
  BackGroundColorType backgroundType_ = BackGroundColorType::None;
  Color3B backgroundColor_{255, 255, 255};
  uint8_t backgroundOpacity_ = 255;
};

}  // namespace qw::ui
