#pragma once
// A screen opened from the map whose back key leads straight back to it: the
// character shop, the settings and the result. The key listener lives from
// onEnter to onExit, so a screen that is fading out no longer answers it.

#include "levelkit/LHScene.h"

namespace quizway {

class MapSideScreen : public LHScene {
 public:
  void onEnter() override;
  void onExit() override;
};

}  // namespace quizway
