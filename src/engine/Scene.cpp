#include "engine/Scene.h"

#include "engine/Director.h"

namespace qw {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
  setAnchorPoint({0.5f, 0.5f});
  setIgnoreAnchorPointForPosition(true);
  setContentSize(Director::getInstance().getWinSize());
  return true;
}

}  // namespace qw
