#pragma once
// What the gem shop asks of the screen it was opened over: the world map
// shows the gem count and refreshes it after a sale.

namespace quizway {

class ShopHost {
 public:
  /// Rewrites the screen's gem count from the store.
  virtual void updateGemsNumber() = 0;

 protected:
  ~ShopHost() = default;
};

}  // namespace quizway
