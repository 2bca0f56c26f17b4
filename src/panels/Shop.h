#pragma once
// The gem shop: an overlay panel that sells ten skips or ten freezes for two
// gems each. Opened from the world map (its "shop" button, or an unlock the
// player cannot pay) and from the character shop (a character the player
// cannot pay). After a sale it confirms with a message, refreshes the map's
// gem count when it was opened from the map, and closes.
//
// [X] a sale needs the whole price: one gem short changes nothing and the
//     panel stays open
// [X] texts fitted to their row: the description shrinks, then wraps,
//     between the offer and its "+10"
// [ ] no real-money purchases

#include <memory>
#include <string>

#include "engine/Geometry.h"
#include "panels/OverlayPanel.h"

namespace qw {
class Label;
class Node;
}  // namespace qw

namespace quizway {

class Shop {
 public:
  static constexpr int kPrice = 2;      // gems a pack costs
  static constexpr int kPackSize = 10;  // power-ups a pack adds
  static constexpr const char* kAssetName = "Shop";
  static constexpr const char* kBanner = "ShopBanner";
  static constexpr const char* kSkipOffer = "iteamS5";
  static constexpr const char* kFreezeOffer = "iteamS6";
  static constexpr const char* kExit = "ShopExit";

  /// Builds and shows the panel over `host`. With `openedFromMap` the host
  /// must be a ShopHost (the map), whose gem count a sale refreshes. Valid
  /// until the panel has removed itself; none when the asset is missing.
  static Shop* open(LHScene* host, bool openedFromMap);

  void handleNodesAtLocation(qw::Vec2 location);
  bool isButton(qw::Vec2 point, const std::string& name, qw::Node* parent);
  void closeLayer();
  void endChild();
  void enterSound() {}

  [[nodiscard]] bool isClosing() const { return overlay_.isClosing(); }
  [[nodiscard]] qw::Node* getBanner() const { return banner_.get(); }
  /// The description label of an offer ("iteamS5" or "iteamS6"), or none.
  [[nodiscard]] qw::Label* getDescription(const std::string& offer) const;

 private:
  Shop(LHScene* host, bool openedFromMap);
  void buildContent();
  void buy(const char* stockKey, const char* action);

  OverlayPanel overlay_;
  bool openedFromMap_ = false;
  qw::WeakPtr<qw::Node> banner_;
  qw::WeakPtr<qw::Label> skipDescription_;
  qw::WeakPtr<qw::Label> freezeDescription_;
};

}  // namespace quizway
