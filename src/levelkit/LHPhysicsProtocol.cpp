/*
 * Turns a node's physics dictionary into a body and manages its tie to the node and the physics
 * world. Loading picks a geometry by the shape number, then applies type, filter and motion
 * settings, and finally hands the body to setPhysicsBody, which replaces the previous one. Each
 * geometry is checked on the way, so a bad size ends the load while a bad polygon or edge is only
 * left out. The class is mixed into node classes and reaches the node through dynamic_cast.
 */
#include "levelkit/LHPhysicsProtocol.h"

#include <cmath>
#include <vector>

#include "engine/Log.h"
#include "engine/Node.h"
#include "levelkit/LHArray.h"
#include "levelkit/LHAsset.h"
#include "levelkit/LHBezier.h"
#include "levelkit/LHScene.h"
#include "levelkit/LHShape.h"
#include "levelkit/LHUtils.h"

namespace {

// Values of the "shape" key; any other number leaves the node without a new body.
enum Shape { kBox = 0, kCircle = 1, kTriangles = 2, kChain = 3, kFixtures = 4, kTraced = 5 };
constexpr float kEdgeBorder = 1.0f;  // points

const char* nameOf(const qw::Node* node) { return node ? node->getName().c_str() : ""; }

// The material of a body's shapes: the default, with what the fixture says.
qw::PhysicsMaterial materialFrom(LHDictionary fixture) {
  qw::PhysicsMaterial material = qw::kPhysicsMaterialDefault;
  if (!fixture) return material;
  const auto take = [&fixture](const char* key, float& into) {
    if (fixture.containsKey(key)) {
      const float v = fixture.floatForKey(key);
      // A negative, infinite or NaN value leaves the default in place.
      if (std::isfinite(v) && v >= 0.0f) into = v;
    }
  };
  take("density", material.density);
  take("friction", material.friction);
  take("restitution", material.restitution);
  return material;
}

// Fixtures as lists of point texts; each list of more than 2 points becomes a
// polygon (x × sx, −y × sy). Refused ones are reported and left out.
void addFixtures(qw::PhysicsBody& body, LHArray fixtures, qw::Vec2 scale, const qw::PhysicsMaterial& material,
                 const qw::Node* node) {
  std::vector<qw::Vec2> points;
  for (std::size_t i = 0; i < fixtures.count(); ++i) {
    const LHArray fixture = fixtures.arrayAtIndex(i);
    if (fixture.count() <= 2) continue;
    points.clear();
    for (std::size_t j = 0; j < fixture.count(); ++j) {
      const qw::Vec2 p = LHUtils::pointFromString(fixture.stringAtIndex(j));
      // The y sign changes because fixture points run downward: (10, 20) at scale (2, 2) becomes
      // (20, -40).
      points.push_back({p.x * scale.x, -p.y * scale.y});
    }
    if (!body.addPolygon(points, material)) {
      qw::log("WARNING: node %s: fixture %zu is not a convex polygon of positive area; it is left out.",
              nameOf(node), i);
    }
  }
}

}  // namespace

// Unbinds the body as well, so one that is still referenced elsewhere does not point to a
// destroyed node. removeBody needs no cast of this, which matters here because the derived parts
// are already gone.
LHPhysicsProtocol::~LHPhysicsProtocol() { removeBody(); }

void LHPhysicsProtocol::loadPhysicsFromDictionary(LHDictionary dict, LHScene* scene) {
  if (!dict) return;
  auto* node = dynamic_cast<qw::Node*>(this);
  if (!node) return;
  const int shape = dict.intForKey("shape");
  int type = dict.intForKey("type");
  const qw::Vec2 scale{node->getScaleX(), node->getScaleY()};
  const qw::Size content = node->getContentSize();
  // Signed on purpose of the checks below: a width of 40 at scale -2 gives -80, which the box
  // takes as 80 and the circle refuses.
  const float w = content.width * scale.x;
  const float h = content.height * scale.y;
  const LHDictionary generic = dict.dictForKey("genericFixture");
  const qw::PhysicsMaterial material = materialFrom(generic);

  qw::RefPtr<qw::PhysicsBody> body;
  switch (shape) {
    case kBox:
      if (!(std::isfinite(w) && std::isfinite(h) && std::fabs(w) > 0.0f && std::fabs(h) > 0.0f)) {
        qw::log("WARNING: node %s: a box body needs a finite size that is not zero; it gets no body.",
                nameOf(node));
        return;
      }
      body = qw::PhysicsBody::createBox({std::fabs(w), std::fabs(h)}, material);
      break;
    case kCircle:
      // Written as a negated test so that NaN, which fails each comparison, is refused too. Only
      // the width counts: 60 gives a radius of 30.
      if (!(std::isfinite(w) && w > 0.0f)) {
        qw::log("WARNING: node %s: a circle body needs a positive finite radius; it gets no body.",
                nameOf(node));
        return;
      }
      body = qw::PhysicsBody::createCircle(w * 0.5f, material);
      break;
    case kTriangles: {
      auto* textured = dynamic_cast<LHShape*>(node);
      if (!textured) return;
      body = qw::PhysicsBody::createDynamic();
      const std::vector<qw::Vec2> points = textured->trianglePoints();
      std::size_t refused = 0;
      // Three points make one triangle; an incomplete group at the end is ignored, so 7 points
      // give two triangles.
      for (std::size_t i = 0; i + 2 < points.size(); i += 3) {
        const qw::Vec2 corners[3] = {{points[i].x * scale.x, points[i].y * scale.y},
                                     {points[i + 1].x * scale.x, points[i + 1].y * scale.y},
                                     {points[i + 2].x * scale.x, points[i + 2].y * scale.y}};
        // Counted rather than logged one by one, so a shape with many flat triangles gives a
        // single message.
        if (!body->addPolygon(corners, material)) ++refused;
      }
      if (refused > 0)
        qw::log("WARNING: node %s: %zu flat or non-finite triangles are left out of its body.", nameOf(node),
                refused);
      break;
    }
    case kChain: {
      body = qw::PhysicsBody::createStatic();
      std::vector<qw::Vec2> points;
      bool closed = false;
      if (auto* curve = dynamic_cast<LHBezier*>(node)) {
        points = curve->linePoints();
      } else if (auto* textured = dynamic_cast<LHShape*>(node)) {
        points = textured->outlinePoints();
        closed = true;
      } else {
        if (!(std::isfinite(content.width) && std::isfinite(content.height))) {
          qw::log("WARNING: node %s: an edge box needs a finite size; it gets no body.", nameOf(node));
          return;
        }
        const float hw = content.width * 0.5f;
        const float hh = content.height * 0.5f;
        points = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        closed = true;
        // An edge box stays static whatever "type" says; the later type, bullet and rotation steps
        // all read this variable.
        type = 0;
      }
      if (points.size() < 2) {
        qw::log("WARNING: node %s: an edge chain needs at least two points; it gets no body.", nameOf(node));
        return;
      }
      // Four points give four edges when closed, the last joining point 3 to point 0 through the
      // modulo, and three edges when open.
      const std::size_t segments = closed ? points.size() : points.size() - 1;
      for (std::size_t i = 0; i < segments; ++i) {
        const qw::Vec2 from = points[i];
        const qw::Vec2 to = points[(i + 1) % points.size()];
        if (from == to) continue;  // repeated samples of a curve
        if (!body->addSegment(from, to, kEdgeBorder, material)) {
          qw::log("WARNING: node %s: an edge with a non-finite point is left out of its body.", nameOf(node));
        }
      }
      break;
    }
    case kFixtures:
    case kTraced: {
      LHArray fixtures;
      if (shape == kFixtures) {
        fixtures = dict.arrayForKey("ovalShape");
      } else {
        const std::string& uuid = dict.stringForKey("fixtureUUID");
        // The scene's traced fixtures come first; the nearest asset ancestor is asked only when
        // the scene has none, which requires the node to be attached to its parent already.
        if (scene) fixtures = scene->tracedFixturesWithUUID(uuid);
        if (!fixtures) {
          if (LHAsset* asset = assetParent()) fixtures = asset->tracedFixturesWithUUID(uuid);
        }
        if (!fixtures) return;
      }
      body = qw::PhysicsBody::createDynamic();
      addFixtures(*body, fixtures, scale, material, node);
      break;
    }
    default:
      return;
  }
  if (!body) return;

  // A type other than 0, 1 or 2 keeps what the geometry branch created: static for chains, dynamic
  // for triangles and fixture lists.
  if (type == 0) body->setType(qw::PhysicsBodyType::Static);
  // The editor's 1 is a kinematic body: moved by its node or its velocity,
  // never by gravity or collisions, and pushing dynamic bodies aside.
  if (type == 1) body->setType(qw::PhysicsBodyType::Kinematic);
  if (type == 2) body->setType(qw::PhysicsBodyType::Dynamic);
  // A key of our own: the world steps in parts while a bullet moves fast.
  if (type == 2) body->setBullet(dict.boolForKey("bullet"));

  // Filter, sensor, gravity and damping settings are all skipped when there is no "genericFixture"
  // dictionary.
  if (generic) {
    // A fixture that names neither keeps colliding with everything.
    qw::PhysicsFilter filter;
    if (generic.containsKey("category"))
      filter.category = static_cast<uint32_t>(generic.intForKey("category"));
    if (generic.containsKey("mask")) filter.mask = static_cast<uint32_t>(generic.intForKey("mask"));
    body->setFilter(filter);
    if (generic.boolForKey("sensor")) body->setSensor(true);
    if (type == 2) body->setRotationEnabled(!dict.boolForKey("fixedRotation"));
    // Chipmunk has a gravity scale per body through our velocity update: the
    // file's value is the multiplier (0: no gravity).
    if (dict.containsKey("gravityScale"))
      body->setGravityScale(static_cast<float>(dict.intForKey("gravityScale")));
    // This one key decides for all four values: velocities and linear damping are read only when
    // "angularDamping" is present.
    if (dict.containsKey("angularDamping")) {
      body->setAngularDamping(dict.floatForKey("angularDamping"));
      body->setAngularVelocity(dict.floatForKey("angularVelocity"));
      body->setLinearDamping(dict.floatForKey("linearDamping"));
      body->setVelocity(dict.pointForKey("linearVelocity"));
    }
  }
  // Done last, so the body enters the world with its type, filter and velocities already set.
  setPhysicsBody(body.get(), scene);
}

void LHPhysicsProtocol::setPhysicsBody(qw::PhysicsBody* body, LHScene* scene) {
  // Setting the same body again must not reach removeBody, which could drop the last reference to
  // it. It also means that such a call does not add the body to another scene's world.
  if (body == body_.get()) return;
  removeBody();
  body_ = body;
  if (!body_) return;
  // Bound before it joins the world, so the world never holds this body without its node. Without
  // a scene the body is bound but joins no world.
  body_->bindNode(dynamic_cast<qw::Node*>(this));
  if (scene) {
    if (qw::PhysicsWorld* world = scene->getPhysicsWorld()) world->addBody(body_.get());
  }
}

// Does nothing when there is no body, so repeated calls are harmless. The reference is dropped
// last because both calls before it still use the body.
void LHPhysicsProtocol::removeBody() {
  if (body_) {
    body_->bindNode(nullptr);
    body_->removeFromWorld();
  }
  body_.reset();
}

LHAsset* LHPhysicsProtocol::assetParent() const {
  const auto* self = dynamic_cast<const qw::Node*>(this);
  // Starts at the parent, so a node that is itself an LHAsset does not find itself.
  for (qw::Node* parent = self ? self->getParent() : nullptr; parent; parent = parent->getParent()) {
    if (auto* asset = dynamic_cast<LHAsset*>(parent)) return asset;
  }
  return nullptr;
}
