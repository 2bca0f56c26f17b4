#pragma once
// A full-screen layer a desktop plug-in puts over the running scene, the way a
// phone shows an advert or a games-service screen over the game.
//
// [X] covers the whole design area above every node of the scene and takes
//     every touch while it is up (the game below gets none)
// [X] a close box in the top-right corner; a tap on it (press and release
//     inside) closes the layer
// [X] leaves the screen when the scene it sits on goes
// [ ] no keys: the back key still reaches the screen underneath

#include <string>

#include "engine/EventListener.h"
#include "engine/Geometry.h"
#include "engine/Node.h"

namespace qw {
class Label;
}

namespace qw::plugin {

class PluginOverlay : public qw::Node {
 public:
  static constexpr int kZOrder = 1 << 20;        // above anything a screen adds
  static constexpr float kCloseBoxSize = 44.0f;  // points; a comfortable finger target

  bool init() override;

  /// The close box in the overlay's (and the scene's) coordinates.
  [[nodiscard]] Rect getCloseBoxRect() const;
  /// Closes as a tap on the close box does.
  void close();
  /// Takes the overlay off the screen without telling anyone.
  void dismiss();

  void onEnter() override;
  void onExit() override;
  void draw(qw::Renderer& renderer, const qw::AffineTransform& nodeToWorld) override;

 protected:
  /// Puts the overlay on the running scene; false when no scene runs.
  bool attachToRunningScene();
  /// The player closed it (close box or close()); the overlay is leaving.
  virtual void onClosed() {}
  /// The scene under it went away before anyone closed it.
  virtual void onLostScene() {}
  /// Adds a line of text centred at `position` in the overlay's coordinates.
  qw::Label* addText(const std::string& text, float fontSize, const qw::Vec2& position);

  qw::Color4B backgroundColor_{12, 12, 20, 235};

 private:
  void removeListener();
  void leave();

  RefPtr<EventListenerTouchOneByOne> listener_;
  bool closePressed_ = false;
  bool leaving_ = false;
};

}  // namespace qw::plugin
