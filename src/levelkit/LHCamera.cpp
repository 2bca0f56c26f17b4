/*
 * Shows a part of the level by moving and scaling the game world layer: with the layer at p, the
 * world point (half the scene - p) / scale is in the middle of the view. A visit runs frameStep,
 * which advances the look-ahead and the animation, then the camera's own position, then the layer.
 * transformToRestrictivePosition does the placing in a fixed order: following, then a look, then
 * the world limits. Timed zooms and looks just record a start, a target and a Timing when asked
 * for; later passes work out how far they have got while the camera is active.
 */
#include "levelkit/LHCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/Log.h"
#include "levelkit/LHGameWorldNode.h"
#include "levelkit/LHScene.h"

namespace {

constexpr float kLoadedMinimumZoom = 0.1f;

bool isZero(qw::Vec2 point) { return point.x == 0.0f && point.y == 0.0f; }

// One axis of the look-ahead: the lead follows the movement (halved when
// smoothing) until it passes its target; a change of heading sets the target
// to the edge of the important area ahead (`half` from the centre).
void stepLookAhead(float movement, float previousMovement, float half, bool smooth, float& lead,
                   float& target, float& heading, bool& moving) {
  if (moving) {
    const float moved = lead + movement;
    // Smoothing adds half the movement: with a lead of 10 and a movement of 4 the lead becomes 12
    // instead of 14.
    lead = smooth ? 0.5f * moved + 0.5f * lead : moved;
    // Past the target depends on the heading: above it when heading is +1, below it when -1. The
    // lead then stops exactly on the target until the next change of heading.
    if (heading > 0.0f ? lead > target : target > lead) {
      lead = target;
      moving = false;
    }
  }
  const double now = movement;
  const double before = previousMovement;
  // The both-zero test comes first because 0 / 0 is not a number and would fail the comparison. A
  // quotient of zero or less means the axis stopped or turned: -2 after 3 gives about -0.67, so
  // the heading becomes -1 and the target -half.
  if ((now == 0.0 && before == 0.0) || now / before <= 0.0) {
    heading = movement >= 0.0f ? 1.0f : -1.0f;
    target = half * heading;
    moving = true;
  }
}

}  // namespace

LHCamera* LHCamera::nodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  return LHCreateNodeWithDictionary<LHCamera>(dict, parent);
}

// A null node answers false, since a dynamic_cast of null gives null.
bool LHCamera::isLHCamera(const qw::Node* node) { return dynamic_cast<const LHCamera*>(node) != nullptr; }

bool LHCamera::initWithDictionary(LHDictionary dict, qw::Node* parent) {
  if (!qw::Node::init()) return false;
  if (parent) parent->addChild(this);
  loadGenericInfoFromDictionary(dict);
  loadTransformationInfoFromDictionary(dict);
  loadChildrenFromDictionary(dict);
  followed_.loadFromDictionary(dict);
  active_ = dict.boolForKey("activeCamera");
  restricted_ = dict.boolForKey("restrictToGameWorld");
  createAnimationsFromDictionary(dict);

  const qw::Size size = sceneSize();
  const qw::Vec2 placed = getPosition();
  // The loaded position is the world point to centre on, while the camera keeps a layer position,
  // hence the subtraction: in a 750 x 1334 scene a camera placed at (500, 700) asks for (-125,
  // -33). The base setter is called directly so that an active camera does not run the transform a
  // second time.
  qw::Node::setPosition(
      transformToRestrictivePosition({size.width * 0.5f - placed.x, size.height * 0.5f - placed.y}));
  minimumZoom_ = kLoadedMinimumZoom;
  if (const LHScene* scene = LHScene::findScene(this); scene && restricted_) {
    // The rectangle's height can be negative, as its origin is the top-left corner, so sizes are
    // compared by magnitude.
    const qw::Size world{std::fabs(scene->getGameWorldRect().size.width),
                         std::fabs(scene->getGameWorldRect().size.height)};
    if (world.width > size.width || world.height > size.height) {
      // The larger ratio wins so that the scaled world still fills the scene on both axes. A 1500
      // x 2000 world in a 750 x 1334 scene gives 0.5 and 0.667; at 0.667 it measures about 1000 x
      // 1334, while 0.5 would leave a gap in height.
      minimumZoom_ = std::max(world.height > 0.0f ? size.height / world.height : 0.0f,
                              world.width > 0.0f ? size.width / world.width : 0.0f);
    }
  }
  // Without "offset" the remaining keys are not read, "zoomValue" included: the members keep their
  // defaults and the layer keeps its scale.
  if (!dict.containsKey("offset")) return true;

  zoomOnPinchOrScroll_ = dict.boolForKey("zoomOnPinchOrScroll");
  lockX_ = dict.boolForKey("lockX");
  lockY_ = dict.boolForKey("lockY");
  importantArea_ = dict.sizeForKey("importantArea");
  smoothMovement_ = dict.boolForKey("smoothMovement");
  offset_ = dict.pointForKey("offset");
  float zoom = dict.containsKey("zoomValue") ? dict.floatForKey("zoomValue") : 1.0f;
  if (!std::isfinite(zoom) || zoom <= 0.0f) {
    qw::logToStandardOutput("WARNING: camera %s has the zoom %g; it starts at 1 instead.", getName().c_str(),
                            static_cast<double>(zoom));
    zoom = 1.0f;
  }
  setZoomValue(zoom);
  return true;
}

// --- state ----------------------------------------------------------------------------------

qw::Node* LHCamera::gameWorld() const {
  LHScene* scene = LHScene::findScene(this);
  return scene ? scene->getGameWorldNode() : nullptr;
}

qw::Size LHCamera::sceneSize() const {
  const LHScene* scene = LHScene::findScene(this);
  return scene ? scene->getContentSize() : qw::Size{};
}

qw::Vec2 LHCamera::positionInGameWorld(const qw::Node& node) const {
  const qw::Node* world = gameWorld();
  const qw::Node* parent = node.getParent();
  // A child of the game world is already in its space, and without a world or a parent there is
  // nothing to convert through. Other nodes go through world space.
  if (!world || parent == world || !parent) return node.getPosition();
  return world->convertToNodeSpace(parent->convertToWorldSpace(node.getPosition()));
}

void LHCamera::setActive(bool active) {
  if (LHScene* scene = LHScene::findScene(this)) {
    // All the scene's cameras are switched off first, this one included, so passing false leaves
    // none of them active and the layer stays as it is.
    for (LHCamera* camera : scene->getChildrenOfType<LHCamera>()) camera->resetActiveState();
  }
  active_ = active;
  setSceneView();
}

qw::Node* LHCamera::followedNode() {
  if (qw::Node* node = followed_.held(*this, "camera", "the view stays where it is")) return node;
  // With no node held, the followed node is looked up by name on each call, so it can be picked up
  // after this camera was loaded. Binding it goes through followNode, which also clears the
  // look-ahead history.
  qw::Node* node = followed_.findNamed(*this);
  if (node) followNode(node);
  return node;
}

void LHCamera::followNode(qw::Node* node) {
  followed_.follow(node);
  // Zero marks "no history" for updateLookAhead, which then takes the new node's position as its
  // starting point instead of reading the jump between two nodes as movement.
  previousFollowedPosition_ = {};
  previousMovement_ = {};
}

float LHCamera::getZoomValue() const {
  const qw::Node* world = gameWorld();
  return world ? world->getScale() : 1.0f;
}

// --- timed moves ------------------------------------------------------------------------------

double LHCamera::Timing::progress() const {
  // A zero length counts as finished, which also keeps the division below from dividing by zero.
  if (duration <= 0.0) return 1.0;
  // The director's clock is a sum of frame times: a glide of 0.5 s at 60
  // frames a second must end on its 30th frame, not one late by a rounding.
  const double elapsed = qw::Director::getInstance().getTotalTime() - start;
  if (elapsed >= duration - 1e-9) return 1.0;
  return elapsed / duration;
}

LHCamera::Timing LHCamera::startTiming(float seconds, const char* what) const {
  if (!std::isfinite(seconds) || seconds < 0.0f) {
    qw::logToStandardOutput("WARNING: camera %s: %s over %g seconds; it happens at once.", getName().c_str(),
                            what, static_cast<double>(seconds));
    seconds = 0.0f;
  }
  return {qw::Director::getInstance().getTotalTime(), seconds};
}

void LHCamera::setZoomValue(float zoom) {
  qw::Node* world = gameWorld();
  if (!world || !std::isfinite(zoom)) return;
  // Worked out before the scale changes, because the transform reads the layer's current scale.
  const qw::Vec2 position = transformToRestrictivePosition(getPosition());
  const LHScene* scene = LHScene::findScene(this);
  // The layer keeps its scale while the level loads; the zoom waits for the first pass.
  if (scene && scene->isLoading()) pendingZoom_ = zoom;
  world->setScale(zoom);
  world->setPosition(position);
}

void LHCamera::zoomByValueInSeconds(float delta, float seconds) {
  if (!active_ || !std::isfinite(delta)) return;
  zoomToValueInSeconds(getZoomValue() + delta, seconds);
}

void LHCamera::zoomToValueInSeconds(float value, float seconds) {
  if (!active_ || !std::isfinite(value)) return;
  zooming_ = true;
  zoomTiming_ = startTiming(seconds, "a zoom");
  // Starting from the present scale lets a new zoom replace a running one without a jump.
  zoomStart_ = getZoomValue();
  zoomTarget_ = std::max(value, minimumZoom_);
}

void LHCamera::lookAtPositionInSeconds(qw::Vec2 point, float seconds) {
  if (looking_) {
    qw::logToStandardOutput(
        "Camera is already looking somewhere. Please first reset lookAt by calling resetLookAt");
    return;
  }
  lookAtTarget_ = point;
  lookAtNode_.reset();
  // The centre stored by the latest transform, taken before the world limits are applied.
  lookAtStart_ = currentCenter_;
  lookAtTiming_ = startTiming(seconds, "a look");
  looking_ = true;
}

void LHCamera::lookAtNodeInSeconds(qw::Node* node, float seconds) {
  if (looking_) {
    qw::logToStandardOutput(
        "Camera is already looking somewhere. Please first reset lookAt by calling resetLookAt");
    return;
  }
  if (!node) return;
  lookAtNode_ = node;
  // While the node lives the transform reads its current position; this copy is the fallback, so a
  // look at a node that has gone stays on the place it had at this call.
  lookAtTarget_ = positionInGameWorld(*node);
  lookAtStart_ = currentCenter_;
  lookAtTiming_ = startTiming(seconds, "a look");
  looking_ = true;
}

void LHCamera::resetLookAtInSeconds(float seconds) {
  if (!looking_) {
    qw::logToStandardOutput("[ lookAtPosition: inSeconds:] must be used first. Cannot reset camera look.");
    return;
  }
  if (qw::Node* node = lookAtNode_.get()) lookAtTarget_ = positionInGameWorld(*node);
  lookAtNode_.reset();
  // The glide back starts where the look has got to, even halfway.
  lookAtStart_ = currentCenter_;
  lookAtTiming_ = startTiming(seconds, "a look back");
  // looking_ stays true until the transform sees the glide finished, so a new look is refused
  // until then, even after a reset over 0 seconds.
  resetting_ = true;
}

void LHCamera::pinchZoomWithScaleDeltaAndCenter(float delta, qw::Vec2 center) {
  qw::Node* world = gameWorld();
  if (!world || !std::isfinite(delta)) return;
  const float oldScale = world->getScale();
  const float newScale = std::max(oldScale + delta, minimumZoom_);
  // Must be taken before the scale changes: it is the world point now under the centre.
  const qw::Vec2 v = world->convertToNodeSpace(center);
  world->setScale(newScale);
  // A world point v appears at position + v * scale, so the position takes up the difference. With
  // v.x = 100 and a scale going from 1 to 1.5, x moves by -50, and the point stays put: 0 + 100 =
  // -50 + 150.
  setPosition(getPosition() + v * oldScale - v * newScale);
  frameStep();
}

// --- the view ---------------------------------------------------------------------------------

qw::Vec2 LHCamera::transformToRestrictivePosition(qw::Vec2 position) {
  // More than a query: it may bind the followed node, it stores the unclamped position and the
  // current centre, and it ends a look whose glide back is done.
  const qw::Size size = sceneSize();
  const qw::Vec2 half{size.width * 0.5f, size.height * 0.5f};
  const qw::Node* world = gameWorld();
  // A missing layer or a zero scale counts as 1, because the scale is divided by below.
  const float scale = world && world->getScale() != 0.0f ? world->getScale() : 1.0f;
  qw::Vec2 p = position;

  if (qw::Node* followed = followedNode()) {
    // The layer position that centres the followed node: half 375, node at 500 and scale 2 give
    // 375 - 1000 = -625. Subtracting a lead of 100 gives -725, which shows the node 100 left of
    // the middle with more room on its right.
    const qw::Vec2 e = half - positionInGameWorld(*followed) * scale;
    if (!lockX_) p.x = e.x - lookAheadLead_.x;
    if (!lockY_) p.y = e.y - lookAheadLead_.y;
    // The offset is a fraction of the scene size: 0.1 of a width of 750 shifts the layer by 75.
    p.x += offset_.x * size.width;
    p.y += offset_.y * size.height;
  }
  unclampedPosition_ = p;
  // The point of the game world at the middle of the view without any look:
  // where a look starts from and where its reset returns to.
  const qw::Vec2 home = (half - p) * (1.0f / scale);

  if (looking_) {
    const double t = lookAtTiming_.progress();
    qw::Vec2 target = lookAtTarget_;
    if (resetting_) {
      // Taken afresh on each pass, so the glide back meets a followed node that has moved
      // meanwhile.
      target = home;
    } else if (const qw::Node* node = lookAtNode_.get()) {
      target = positionInGameWorld(*node);
    }
    // A straight-line glide: from 100 to 300 at t = 0.25 the centre is 150. At the end the target
    // is used itself, so no rounding remains, and a look that is not being reset holds there.
    const qw::Vec2 d = t >= 1.0 ? target : lookAtStart_ + (target - lookAtStart_) * static_cast<float>(t);
    if (resetting_ && t >= 1.0) {
      looking_ = false;
      resetting_ = false;
    }
    p = half - d * scale;
  }
  currentCenter_ = (half - p) * (1.0f / scale);

  const LHScene* scene = LHScene::findScene(this);
  const qw::Rect rect = scene ? scene->getGameWorldRect() : qw::Rect{};
  // An all-zero rectangle counts as no game world rectangle, and nothing is limited.
  const bool zeroRect =
      rect.origin.x == 0.0f && rect.origin.y == 0.0f && rect.size.width == 0.0f && rect.size.height == 0.0f;
  if (restricted_ && !zeroRect) {
    const float rx = rect.origin.x * scale;
    const float ry = rect.origin.y * scale;
    const float rw = rect.size.width * scale;
    const float rh = rect.size.height * scale;  // negative: the origin is the top-left corner
    // Keeps the view between the left and right edges: a scene 750 wide and a world from 0 to 1500
    // allow x from -750 to 0. The order matters when the world is narrower than the view: the
    // second test wins and lines up the left edges.
    if (p.x < size.width - (rx + rw)) p.x = size.width - (rx + rw);
    if (p.x > -rx) p.x = -rx;
    // With the top at 1334 and a height of -2000 the bottom is at -666, so y may run from 0 to 666
    // in a scene 1334 high. For a world lower than the view the last test wins and lines up the
    // top edges.
    if (p.y > -(ry + rh)) p.y = -(ry + rh);
    if (p.y < size.height - ry) p.y = size.height - ry;
  }
  return p;
}

void LHCamera::setPosition(const qw::Vec2& position) {
  if (!active_) {
    qw::Node::setPosition(position);
    return;
  }
  qw::Vec2 restricted = transformToRestrictivePosition(position);
  // A locked axis takes the requested value as it is, without following, look or world limits.
  if (lockX_) restricted.x = position.x;
  if (lockY_) restricted.y = position.y;
  qw::Node::setPosition(restricted);
}

void LHCamera::setSceneView() {
  if (!active_) return;
  qw::Node* world = gameWorld();
  if (!world) return;
  const qw::Vec2 position = transformToRestrictivePosition(getPosition());
  if (zooming_) {
    const double t = zoomTiming_.progress();
    // The scale changes evenly with time: from 1 to 2 over 0.5 s it is 1.25 after 0.125 s.
    const float target = std::max(zoomTarget_, minimumZoom_);
    if (t >= 1.0) {
      world->setScale(target);
      zooming_ = false;
    } else {
      world->setScale(zoomStart_ + (target - zoomStart_) * static_cast<float>(t));
    }
  }
  world->setPosition(position);
}

void LHCamera::updateLookAhead(qw::Node& followed) {
  const qw::Vec2 c = followed.getPosition();
  const qw::Size size = sceneSize();
  const float halfWidth = importantArea_.width * size.width * 0.5f;
  const float halfHeight = importantArea_.height * size.height * 0.5f;
  // The first pass for a node just seeds the history and the lead, then returns at the next test.
  // An important area 0.4 wide in a 750 scene gives a half width of 150 and a starting lead of
  // -150.
  if (isZero(previousFollowedPosition_)) {
    previousFollowedPosition_ = c;
    lookAheadLead_ = {-halfWidth, halfHeight};
  }
  // A node at rest leaves the history alone, so its next step is compared with its last real
  // movement.
  if (c == previousFollowedPosition_) return;
  const qw::Vec2 movement = c - previousFollowedPosition_;
  // The first movement is compared with itself, so an axis that moved has the quotient 1 and does
  // not count as a turn.
  if (isZero(previousMovement_)) previousMovement_ = movement;
  stepLookAhead(movement.x, previousMovement_.x, halfWidth, smoothMovement_, lookAheadLead_.x,
                lookAheadTarget_.x, headingX_, movingX_);
  stepLookAhead(movement.y, previousMovement_.y, halfHeight, smoothMovement_, lookAheadLead_.y,
                lookAheadTarget_.y, headingY_, movingY_);
  previousMovement_ = movement;
  previousFollowedPosition_ = c;
}

void LHCamera::frameStep() {
  if (!active_) return;
  if (pendingZoom_ > 0.0f) {
    // Cleared before the call, because setZoomValue stores the zoom again if the scene is still
    // loading.
    const float zoom = std::exchange(pendingZoom_, 0.0f);
    setZoomValue(zoom);
  }
  // Comes before the position is set, since the transform subtracts the lead worked out here.
  if (qw::Node* followed = followedNode()) updateLookAhead(*followed);
  visitActiveAnimation();
  // Following replaces the unlocked axes; a locked axis keeps the camera's
  // own value (the followed node's coordinate is no layer position).
  if (followedNode()) setPosition(transformToRestrictivePosition(getPosition()));
  setSceneView();
}

void LHCamera::visit(qw::Renderer& renderer, const qw::AffineTransform& parentToWorld) {
  // The animation may tell the scene, which may remove this camera.
  const qw::RefPtr<qw::Node> alive(this);
  frameStep();
  qw::Node::visit(renderer, parentToWorld);
  visited_ = true;
}
