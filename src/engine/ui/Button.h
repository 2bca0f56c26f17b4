#pragma once
// A push button: a normal image, optional pressed and disabled images, and an
// optional title label.
//
// Images come from image files or, by name, from the sprite-frame cache. The
// button's size is its normal image's. Without a pressed image a pressed
// button grows by the zoom scale (0.1 by default) as feedback. The title is
// centred at (width / a, height / b) for the title position divisors (a, b);
// (2, 2) centres it.

#include <string>

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/ui/Widget.h"

namespace qw::ui {

class Button : public Widget {
 public:
  enum class TextureResType { Local, Plist };

  static Button* create();
  static Button* create(const std::string& normal, const std::string& pressed = {},
                        const std::string& disabled = {}, TextureResType type = TextureResType::Local);
  bool init() override;
  bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
            TextureResType type);

  void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::Local);
  void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::Local);
  void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::Local);
  void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                    TextureResType type = TextureResType::Local);
  [[nodiscard]] bool hasNormalImage() const { return normalLoaded_; }
  [[nodiscard]] bool hasPressedImage() const { return pressedLoaded_; }

  void setTitleText(const std::string& text);
  [[nodiscard]] std::string getTitleText() const;
  void setTitleFontName(const std::string& fontName);
  [[nodiscard]] std::string getTitleFontName() const;
  void setTitleFontSize(float size);
  [[nodiscard]] float getTitleFontSize() const;
  void setTitleColor(const Color3B& color);
  [[nodiscard]] Color3B getTitleColor() const;
  /// Centres the title at (width / a, height / b).
  void setTitlePositionDivisors(float a, float b);
  [[nodiscard]] Vec2 getTitlePositionDivisors() const { return titleDivisors_; }
  /// The title's label, made on first use.
  [[nodiscard]] Label* getTitleLabel();
  [[nodiscard]] Label* getTitleRenderer() { return getTitleLabel(); }

  void setZoomScale(float scale) { zoomScale_ = scale; }
  [[nodiscard]] float getZoomScale() const { return zoomScale_; }
  /// Also zoom when a pressed image is shown.
  void setPressedActionEnabled(bool enabled) { pressedActionEnabled_ = enabled; }

  [[nodiscard]] Sprite* getRendererNormal() const { return normal_; }
  [[nodiscard]] Sprite* getRendererClicked() const { return pressed_; }
  [[nodiscard]] Sprite* getRendererDisabled() const { return disabled_; }

  Button() = default;

 protected:
  void onPressStateChangedToNormal() override;
  void onPressStateChangedToPressed() override;
  void onPressStateChangedToDisabled() override;
  void onContentSizeChanged() override;

 private:
  bool load(Sprite* sprite, const std::string& name, TextureResType type);
  void layoutChildren();
  void showOnly(Sprite* shown);

  Sprite* normal_ = nullptr;  // children: owned by the tree
  Sprite* pressed_ = nullptr;
  Sprite* disabled_ = nullptr;
  Label* title_ = nullptr;
  bool normalLoaded_ = false;
  bool pressedLoaded_ = false;
  bool disabledLoaded_ = false;
  Vec2 titleDivisors_{2.0f, 2.0f};
  float zoomScale_ = 0.1f;
  bool pressedActionEnabled_ = false;
};

}  // namespace qw::ui
