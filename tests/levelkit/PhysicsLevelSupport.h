#pragma once
// Levels of physics nodes for the kit's tests: nodes placed in design points
// (y upward) in the game world, the scene loaded and run on the headless
// director at 60 frames a second.

#include <cmath>
#include <memory>
#include <string>

#include "engine/Director.h"
#include "engine/PhysicsWorld.h"
#include "engine/Renderer.h"
#include "engine/Value.h"
#include "levelkit/LHPhysicsProtocol.h"
#include "levelkit/LHScene.h"
#include "levelkit/LevelKitTestSupport.h"

namespace levelkit::test {

inline std::string pointText(float x, float y) {
  return "{" + std::to_string(x) + ", " + std::to_string(y) + "}";
}

// The placement keys of a node at (x, y) design points in a layer.
inline qw::ValueMap placed(float x, float y, qw::ValueMap extra = {}) {
  extra.insert_or_assign("generalPosition", pointText(x / 375.0f, 1.0f - y / 667.0f));
  return extra;
}

inline qw::ValueMap bodyOf(int shape, int type, qw::ValueMap extra = {}) {
  extra.insert_or_assign("shape", shape);
  extra.insert_or_assign("type", type);
  return extra;
}

// A plain node of that size with a body.
inline qw::ValueMap bodyNode(std::string_view name, float x, float y, float w, float h, qw::ValueMap physics,
                             qw::ValueMap extra = {}) {
  extra.insert_or_assign("size", pointText(w, h));
  if (!physics.empty()) extra.insert_or_assign("nodePhysics", std::move(physics));
  return node("LHNode", name, placed(x, y, std::move(extra)));
}

class PhysicsLevelTest : public LevelKitTest {
 protected:
  // Loads a level whose game world holds `children` and runs it.
  template <class SceneType = LHScene>
  qw::RefPtr<SceneType> play(qw::ValueVector children, float gravityY = -980.0f) {
    writePlist("Published/Physics.lhplist",
               level({node("LHGameWorldNode", "world", {}, std::move(children))}));
    qw::RefPtr<SceneType> scene;
    if constexpr (std::is_same_v<SceneType, LHScene>) {
      scene = LHScene::createWithContentOfFile("Published/Physics.lhplist");
    } else {
      scene = SceneType::create("Published/Physics.lhplist");
    }
    if (!scene) return scene;
    scene->setGlobalGravity({0.0f, gravityY});
    // Drawing passes happen only with a renderer: one that just lists commands.
    qw::Director& director = qw::Director::getInstance();
    if (!director.getRenderer()) director.setRenderer(std::make_unique<qw::DrawListRenderer>());
    director.runWithScene(scene.get());
    return scene;
  }
  static void frames(int n) { qw::Director::getInstance().stepFrames(n); }

  template <class T = qw::Node>
  static T* find(LHScene& scene, const std::string& name) {
    return dynamic_cast<T*>(scene.getChildNodeWithName(name));
  }
  static qw::PhysicsBody* body(LHScene& scene, const std::string& name) {
    auto* physics = dynamic_cast<LHPhysicsProtocol*>(scene.getChildNodeWithName(name));
    return physics ? physics->getPhysicsBody() : nullptr;
  }
};

}  // namespace levelkit::test
