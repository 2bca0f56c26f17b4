#pragma once
// A screen opened from the map whose back key leads straight back to it: the
// character shop, the settings and the result (the question report, opened
// from the result, goes back there instead). The key listener lives from
// onEnter to onExit, so a screen that is fading out no longer answers it.

#include "levelkit/LHScene.h"

namespace quizway {

class MapSideScreen : public LHScene {
 public:
  void onEnter() override;
  void onExit() override;

 protected:
  /// What the back key does: the map with the usual fade.
  virtual void goBack();
};

}  // namespace quizway
