#pragma once
// The steps every modal dialog shares, held by each panel class (Message,
// MessageTut, DeathTimer, Shop) as a member: no base class.
//
// Opening (the constructor, in order): a full-screen dim layer (99, 152, 254)
// fading from 0 to 166 over 1 s at z 2 of the host's UI layer; the panel asset
// built into that layer; each direct child of the asset sliding in from the
// left or right (0.2 s or 1.2 s, ease back out) to where the file put it; tag
// 21; z 3 at (W/2, H/k). start() then adds a swallowing one-by-one listener at
// the asset's scene-graph priority (every touch-down is claimed and handed to
// the panel, hit or not), a key listener that turns a release of Enter into a
// touch-down on the style's enterButton, and the enterSound hook 0.5 s later.
// Closing: the closing flag (touches ignored from then on), every child slides
// out (ease back in), the dim layer fades out over 1 s, and 1.3 s later the
// host scene (not the asset, so the call survives the panel's nodes) runs
// endChild: both nodes and the asset's listener are removed.
//
// Ownership: the opener keeps nothing. A panel is made only by its
// `PanelClass::open(host, ...)`, which builds it in a std::shared_ptr and
// hands that to start(); from then on the touch listener holds the panel and,
// once closing, so does the host's pending endChild call. The panel is freed
// after endChild has returned (when that action is released), or with the
// host scene if the screen goes away first. open() answers a non-owning
// pointer that is valid until endChild; none when the asset (or the banner the
// panel needs) is missing, and then nothing is left on screen.
//
//   Message* Message::open(LHScene* host, ...) {
//     std::shared_ptr<Message> panel(new Message(host, ...));  // builds and shows it
//     if (!panel->overlay_.isOpen()) return nullptr;
//     return panel->overlay_.startPanel(panel);
//   }
//
// The panel's own nodes and listener die with the host scene; the helper never
// touches a node in its destructor (it may run while the asset is destroyed).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Geometry.h"
#include "engine/LayerColor.h"
#include "engine/Ref.h"
#include "levelkit/LHAsset.h"
#include "levelkit/LHScene.h"

namespace quizway {

/// The values that differ between the panels.
struct OverlayStyle {
  enum class ButtonLookup {
    WholeScene,        // the first node of that name in the host scene's tree
    ChildrenOfParent,  // a direct child of the node given to isButton
  };

  std::string assetName;          // the asset node's name, e.g. "Message"
  std::string assetFile;          // beside the host's level file, e.g. "Message.lhasset"
  float heightDivisor = 2.0f;     // the asset sits at (W/2, H / heightDivisor)
  bool slideIn = true;            // children slide in from a side; else they stay put
  bool tagged = true;             // tag 21 on the asset
  float exitSlideSeconds = 0.3f;  // each child's slide out
  bool enterSound = true;         // the enterSound hook 0.5 s after opening
  bool pressSound = true;         // "sounds/pressOn.wav" on a button hit
  ButtonLookup buttonLookup = ButtonLookup::WholeScene;
  bool tintButtonChildren = false;  // the press tint also runs on the button's children
  std::string enterButton;          // the button the Enter key presses; empty: Enter does nothing
};

class OverlayPanel {
 public:
  static constexpr int kPanelTag = 21;  // the map's back key does nothing while one is up
  static constexpr int kDimZOrder = 2;
  static constexpr int kAssetZOrder = 3;
  static constexpr qw::Color3B kDimColor{99, 152, 254};
  static constexpr uint8_t kDimOpacity = 166;
  static constexpr float kDimFadeSeconds = 1.0f;
  static constexpr float kEnterSoundDelay = 0.5f;
  static constexpr float kRemovalDelay = 1.3f;  // closeLayer to endChild
  static constexpr const char* kPressSound = "sounds/pressOn.wav";
  static constexpr const char* kDimLayerName = "overlayDim";

  /// What the helper calls back into the panel that holds it.
  struct Hooks {
    std::function<void(qw::Vec2 location)> touchDown;  // the panel's handleNodesAtLocation
    std::function<void()> enterSound;                  // when the style has one
    std::function<void()> endChild;                    // the panel's endChild
  };

  /// The opening steps up to the position (see the top of this file). Check
  /// isOpen(): false when the host is null or the asset file is missing, and
  /// then nothing was left on screen.
  OverlayPanel(LHScene* host, OverlayStyle style);
  ~OverlayPanel();
  OverlayPanel(const OverlayPanel&) = delete;
  OverlayPanel& operator=(const OverlayPanel&) = delete;

  [[nodiscard]] bool isOpen() const { return open_; }
  /// Whether a panel is up over `host` (open or still closing): its screen's
  /// keys then wait, as its touches do.
  [[nodiscard]] static bool isShownOver(LHScene* host);
  /// The listener and the enterSound hook; `owner` is the panel object, kept
  /// alive by them as described above. Call once, after the panel's content.
  void start(std::shared_ptr<void> owner, Hooks hooks);
  /// start() with the panel's own handleNodesAtLocation, enterSound and
  /// endChild as the hooks; answers the pointer open() hands out.
  template <class Panel>
  Panel* startPanel(std::shared_ptr<Panel> panel) {
    Panel* raw = panel.get();
    start(std::move(panel), {[raw](qw::Vec2 at) { raw->handleNodesAtLocation(at); },
                             [raw] { raw->enterSound(); }, [raw] { raw->endChild(); }});
    return raw;
  }
  /// Takes back everything opening added, for a panel that cannot build its
  /// content (a missing banner); the panel is then never started.
  void abandon();

  /// While true (from closeLayer on) touches are claimed and ignored.
  [[nodiscard]] bool isClosing() const { return closing_; }

  /// Hit test and press feedback of one button: found by name (see the
  /// style's lookup), its bounding box tested against `point` (in the space
  /// of the button's parent, i.e. the banner's), then the tint and the press
  /// sound. False when not found or missed.
  bool isButton(qw::Vec2 point, const std::string& name, qw::Node* parent);

  /// The exit slide, the dim fade and endChild 1.3 s later. Once only.
  void closeLayer();
  /// Removes the dim layer, the asset and the asset's own listeners.
  void endChild();

  /// `name` anywhere in the asset (the level kit's lookup), or none.
  [[nodiscard]] qw::Node* findInAsset(const std::string& name) const;
  /// The asset's direct child `name`, or none.
  [[nodiscard]] qw::Node* findDirectChild(const std::string& name) const;

  [[nodiscard]] LHScene* getHost() const { return host_.get(); }
  [[nodiscard]] LHAsset* getAsset() const { return asset_.get(); }
  [[nodiscard]] qw::LayerColor* getDimLayer() const { return dim_.get(); }
  [[nodiscard]] const OverlayStyle& getStyle() const { return style_; }

  /// A text box cut back until it keeps `gap` clear of `obstacle` (a picture
  /// or a button in the same space): narrowed about its centre, or its bottom
  /// raised, whichever keeps the most area and at least `floor` (its top
  /// never moves: texts are drawn from the top of their box).
  /// Unchanged when they do not meet; as it was when no cut keeps the floor.
  [[nodiscard]] static qw::Rect keepClearOf(const qw::Rect& box, const qw::Rect& obstacle, float gap,
                                            qw::Size floor);

  /// One uniform 32-bit draw for the panels' random choices (sides, slide
  /// times, variants), from the engine's shared source unless replaced.
  [[nodiscard]] static uint32_t draw();
  /// Tests script the draws here; an empty function restores the engine's.
  static void setRandomSource(std::function<uint32_t()> source);

 private:
  void slideChildrenIn(float width);
  void removeNodes();

  OverlayStyle style_;
  bool closing_ = false;
  bool open_ = false;
  bool started_ = false;
  qw::WeakPtr<qw::LayerColor> dim_;
  qw::WeakPtr<LHAsset> asset_;
  qw::WeakPtr<LHScene> host_;
  qw::WeakPtr<qw::Node> uiNode_;  // the host's UI layer (or the host itself without one)
  std::weak_ptr<void> owner_;
  Hooks hooks_;
};

}  // namespace quizway
