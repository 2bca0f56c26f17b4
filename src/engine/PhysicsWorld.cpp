/*
 * Wraps Chipmunk bodies, shapes and constraints in PhysicsBody, PhysicsJoint and PhysicsWorld, and
 * keeps bodies and the nodes bound to them in agreement. A step first carries node moves into the
 * bodies, then advances the space in one or more substeps, then writes the moved bodies back to
 * their nodes. User data on the Chipmunk objects leads back to the owning PhysicsBody, which the
 * velocity callback and the queries rely on. Joints are built from one or more constraints using
 * the bodies' poses at that moment, and can be added once both bodies are in the same world. The
 * world holds references to its bodies and joints, and takes a body's joints out before the body
 * itself.
 */
#include "engine/PhysicsWorld.h"

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_structs.h>

// Declared by hand because the two public headers above do not offer it; createPulley needs it to
// set up a constraint with its own solver functions. C linkage makes the name match the library's.
extern "C" void cpConstraintInit(cpConstraint* constraint, const cpConstraintClass* klass, cpBody* a,
                                 cpBody* b);

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "engine/Assert.h"
#include "engine/Node.h"

namespace qw {
namespace {

// Where `object` stands among the references a world holds (end when absent).
template <class T>
auto findHeld(std::vector<RefPtr<T>>& held, const T* object) {
  // Compares addresses in a linear search. The iterator dies with the next change to the vector,
  // so look the object up again after anything that may add or erase.
  return std::find_if(held.begin(), held.end(),
                      [object](const RefPtr<T>& each) { return each.get() == object; });
}

// Stands in for the moment as well as the mass when the shapes give no usable values.
constexpr float kUnitMass = 1.0f;  // a dynamic body without area still needs a mass to simulate
constexpr cpFloat kTwoPi = 2.0 * std::numbers::pi;

// Node coordinates are floats while cpFloat is normally a double, so the way into Chipmunk is
// exact and the way back rounds.
cpVect toCp(Vec2 v) { return cpv(static_cast<cpFloat>(v.x), static_cast<cpFloat>(v.y)); }
Vec2 fromCp(cpVect v) { return {static_cast<float>(v.x), static_cast<float>(v.y)}; }
bool finite(float v) { return std::isfinite(v); }
bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The rotation of a transform's x axis, counter-clockwise radians.
float angleOf(const AffineTransform& t) { return std::atan2(t.b, t.a); }

// Twice the signed area of the triangle o, a, b: positive when the path turns left. For (0,0),
// (1,0), (1,1) it is 1 * 1 - 0 * 1 = 1. Widening before subtracting keeps small turns from being
// lost in float rounding.
cpFloat cross(Vec2 o, Vec2 a, Vec2 b) {
  return (static_cast<cpFloat>(a.x) - o.x) * (static_cast<cpFloat>(b.y) - o.y) -
         (static_cast<cpFloat>(a.y) - o.y) * (static_cast<cpFloat>(b.x) - o.x);
}

// The effective mass a spring of a joint acts on: the lighter dynamic side.
cpFloat springMass(const cpBody* a, const cpBody* b) {
  const bool dynA = cpBodyGetType(const_cast<cpBody*>(a)) == CP_BODY_TYPE_DYNAMIC;
  const bool dynB = cpBodyGetType(const_cast<cpBody*>(b)) == CP_BODY_TYPE_DYNAMIC;
  const cpFloat ma = dynA ? cpBodyGetMass(const_cast<cpBody*>(a)) : 0.0;
  const cpFloat mb = dynB ? cpBodyGetMass(const_cast<cpBody*>(b)) : 0.0;
  // Two dynamic bodies share the motion, so the reduced mass applies: 2 and 3 give 6 / 5 = 1.2,
  // less than either. With one dynamic body its own mass counts, as the other side does not yield.
  if (dynA && dynB) return ma * mb / (ma + mb);
  return dynA ? ma : mb;
}

}  // namespace

// Accepts either winding; addPolygon puts the corners in order afterwards. A unit square makes
// four turns of a quarter circle, summing to 2 pi, and passes. A five-pointed star drawn in one
// stroke also turns one way throughout, but its turns sum to 4 pi, so it is refused.
bool isConvexPolygon(std::span<const Vec2> points) {
  const std::size_t n = points.size();
  if (n < 3) return false;
  for (const Vec2& p : points) {
    if (!finite(p)) return false;
  }
  // Every turn the same way (no straight or reflex corner) and the edges go
  // round exactly once: that excludes self-crossing outlines too.
  int sign = 0;
  double angleSum = 0.0;
  // Accumulates twice the signed area, as the shoelace sum is not halved; the threshold at the end
  // applies to that doubled value.
  double area = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2& a = points[i];
    const Vec2& b = points[(i + 1) % n];
    const Vec2& c = points[(i + 2) % n];
    const cpFloat turn = cross(a, b, c);
    // A zero turn covers repeated points as well as three corners in line; a non-finite one means
    // the coordinates were too large to multiply.
    if (turn == 0.0 || !std::isfinite(turn)) return false;
    const int s = turn > 0.0 ? 1 : -1;
    if (sign == 0) sign = s;
    if (s != sign) return false;
    const double e1 = std::atan2(static_cast<double>(b.y) - a.y, static_cast<double>(b.x) - a.x);
    const double e2 = std::atan2(static_cast<double>(c.y) - b.y, static_cast<double>(c.x) - b.x);
    // The difference of two atan2 results can be off by a full circle, so it is brought into (-pi,
    // pi]. Going from 3/4 pi to -3/4 pi gives -3/2 pi, which becomes the true left turn of pi / 2.
    double d = e2 - e1;
    while (d <= -std::numbers::pi) d += kTwoPi;
    while (d > std::numbers::pi) d -= kTwoPi;
    angleSum += d;
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  // The angle test allows for rounding; the area test drops outlines too thin to carry a mass.
  return std::fabs(std::fabs(angleSum) - kTwoPi) < 1e-3 && std::fabs(area) > 1e-9 && std::isfinite(area);
}

// Keeps Chipmunk's types within the implementation. The space lives exactly as long as the world
// object.
struct PhysicsWorld::Impl {
  cpSpace* space = nullptr;
};

// --- body ----------------------------------------------------------------------

struct PhysicsBody::Impl {
  // Set by createStatic or createDynamic; the shapes below point at it, so it must outlive them.
  cpBody* body = nullptr;
  // Owned here whether or not the body is in a world. They are in the space just as long as the
  // body is.
  std::vector<cpShape*> shapes;
  // Running totals, raised by the add functions whatever the body's type, so a static body turned
  // dynamic later already has its mass. refreshMass hands them to Chipmunk.
  cpFloat mass = 0.0;    // of the shapes, at their densities
  cpFloat moment = 0.0;  // of the shapes, about the body's origin
};

namespace {

// Gravity scale and per-body damping, which Chipmunk's own update lacks.
void updateVelocity(cpBody* cbody, cpVect gravity, cpFloat damping, cpFloat dt) {
  // Runs inside cpSpaceStep in place of Chipmunk's integrator. Spin and torque are read first
  // because cpBodyUpdateVelocity overwrites the one and clears the other.
  auto* body = static_cast<PhysicsBody*>(cpBodyGetUserData(cbody));
  const cpFloat spin = cpBodyGetAngularVelocity(cbody);
  const cpFloat torque = cpBodyGetTorque(cbody);
  // This form of decay stays between 0 and 1 however long the step is, so damping cannot reverse a
  // motion. Damping 1 over 0.5 s leaves 1 / 1.5, about 0.67 of the speed.
  const cpFloat linear = 1.0 / (1.0 + dt * body->getLinearDamping());
  const cpFloat angular = 1.0 / (1.0 + dt * body->getAngularDamping());
  // The linear factor passed here also slows the spin, so the angular velocity is worked out anew
  // below from the saved values.
  cpBodyUpdateVelocity(cbody, cpvmult(gravity, body->getGravityScale()), damping * linear, dt);
  const cpFloat moment = cpBodyGetMoment(cbody);
  // With rotation disabled the moment is infinite and torque adds nothing.
  const cpFloat drive = std::isfinite(moment) && moment > 0.0 ? torque / moment * dt : 0.0;
  cpBodySetAngularVelocity(cbody, spin * damping * angular + drive);
}

}  // namespace

// Leaves the cpBody null. The create functions must fill it in before the object is used, as the
// other methods do not check for it.
PhysicsBody::PhysicsBody() : impl_(std::make_unique<Impl>()) {}

PhysicsBody::~PhysicsBody() {
  // The world retains its bodies, so a body dies outside any world.
  QW_ASSERT(world_ == nullptr, "a physics body freed while in a world");
  // Shapes refer to the body, so they are freed before it.
  for (cpShape* shape : impl_->shapes) cpShapeFree(shape);
  if (impl_->body) cpBodyFree(impl_->body);
}

PhysicsBody* PhysicsBody::createStatic() {
  auto* body = new PhysicsBody();
  body->impl_->body = cpBodyNewStatic();
  // Lets updateVelocity get from the cpBody back to this object and its damping settings.
  cpBodySetUserData(body->impl_->body, body);
  body->type_ = PhysicsBodyType::Static;
  return autoreleased(body);
}

PhysicsBody* PhysicsBody::createDynamic() {
  auto* body = new PhysicsBody();
  // Provisional mass and moment, which refreshMass replaces once a shape with usable mass has been
  // added.
  body->impl_->body = cpBodyNew(kUnitMass, kUnitMass);
  cpBodySetUserData(body->impl_->body, body);
  body->type_ = PhysicsBodyType::Dynamic;
  return autoreleased(body);
}

// Non-finite ends make addSegment refuse the shape, and the result is then a static body without
// shapes, not null.
PhysicsBody* PhysicsBody::createEdgeSegment(Vec2 from, Vec2 to, float borderWidth) {
  PhysicsBody* body = createStatic();
  body->addSegment(from, to, borderWidth);
  return body;
}

PhysicsBody* PhysicsBody::createBox(Size size, const PhysicsMaterial& material) {
  // Written as a negated "greater than" so that NaN fails too. Checking before creation means no
  // shapeless body is handed out.
  if (!(size.width > 0.0f && size.height > 0.0f && finite(size.width) && finite(size.height))) return nullptr;
  PhysicsBody* body = createDynamic();
  body->addBox(size, {}, material);
  return body;
}

PhysicsBody* PhysicsBody::createCircle(float radius, const PhysicsMaterial& material) {
  if (!(radius > 0.0f && finite(radius))) return nullptr;
  PhysicsBody* body = createDynamic();
  body->addCircle(radius, {}, material);
  return body;
}

// Common end of the add functions: takes over the shape and gives it the body's current sensor
// flag and filter, so setSensor and setFilter may be called before or after adding shapes. The
// caller must have raised the mass totals already, since refreshMass reads them here. The shape
// comes as void* to keep Chipmunk's type out of the signature.
bool PhysicsBody::addShape(void* opaque, const PhysicsMaterial& material) {
  auto* shape = static_cast<cpShape*>(opaque);
  cpShapeSetElasticity(shape, material.restitution);
  cpShapeSetFriction(shape, material.friction);
  cpShapeSetSensor(shape, sensor_);
  cpShapeSetFilter(shape, cpShapeFilterNew(CP_NO_GROUP, filter_.category, filter_.mask));
  // The queries turn a hit shape back into its PhysicsBody through this pointer.
  cpShapeSetUserData(shape, this);
  impl_->shapes.push_back(shape);
  // Outside a world the shape waits in the list and addBody puts it in the space.
  if (world_) cpSpaceAddShape(world_->impl_->space, shape);
  refreshMass();
  return true;
}

namespace {
// Replaces bad fields one by one: density -1 with friction 0.5 becomes the default density and
// keeps the 0.5. Zero is a valid value in each field, and NaN fails the comparisons.
PhysicsMaterial saneMaterial(const PhysicsMaterial& m) {
  PhysicsMaterial out = m;
  if (!(finite(out.density) && out.density >= 0.0f)) out.density = kPhysicsMaterialDefault.density;
  if (!(finite(out.restitution) && out.restitution >= 0.0f))
    out.restitution = kPhysicsMaterialDefault.restitution;
  if (!(finite(out.friction) && out.friction >= 0.0f)) out.friction = kPhysicsMaterialDefault.friction;
  return out;
}
}  // namespace

bool PhysicsBody::addSegment(Vec2 from, Vec2 to, float radius, const PhysicsMaterial& material) {
  if (!finite(from) || !finite(to) || !finite(radius)) return false;
  const PhysicsMaterial m = saneMaterial(material);
  // A negative radius counts as a bare line.
  const cpFloat r = std::max(radius, 0.0f);
  cpShape* shape = cpSegmentShapeNew(impl_->body, toCp(from), toCp(to), r);
  // The area is that of a capsule. At radius 0 it is zero, so a bare line adds neither mass nor
  // moment.
  const cpFloat mass = m.density * cpAreaForSegment(toCp(from), toCp(to), r);
  impl_->mass += mass;
  if (mass > 0.0) impl_->moment += cpMomentForSegment(mass, toCp(from), toCp(to), r);
  segments_.push_back({from, to, radius});
  return addShape(shape, m);
}

bool PhysicsBody::addBox(Size size, Vec2 offset, const PhysicsMaterial& material) {
  if (!(size.width > 0.0f && size.height > 0.0f && finite(size.width) && finite(size.height) &&
        finite(offset)))
    return false;
  const PhysicsMaterial m = saneMaterial(material);
  // The box is given by its half sides around the offset: width 4 at offset x 1 spans -1 to 3.
  const cpBB box = cpBBNewForExtents(toCp(offset), size.width * 0.5, size.height * 0.5);
  cpShape* shape = cpBoxShapeNew2(impl_->body, box, 0.0);
  const cpFloat mass = m.density * static_cast<cpFloat>(size.width) * size.height;
  impl_->mass += mass;
  // The offset raises the moment, but nothing here shifts the centre of gravity: it stays at the
  // body's origin even when the shapes lie to one side.
  if (mass > 0.0) impl_->moment += cpMomentForBox2(mass, box);
  return addShape(shape, m);
}

bool PhysicsBody::addCircle(float radius, Vec2 offset, const PhysicsMaterial& material) {
  if (!(radius > 0.0f && finite(radius) && finite(offset))) return false;
  const PhysicsMaterial m = saneMaterial(material);
  cpShape* shape = cpCircleShapeNew(impl_->body, radius, toCp(offset));
  // The inner radius is 0, a full disc: density 1 and radius 2 give a mass of about 12.57.
  const cpFloat mass = m.density * cpAreaForCircle(0.0, radius);
  impl_->mass += mass;
  if (mass > 0.0) impl_->moment += cpMomentForCircle(mass, 0.0, radius, toCp(offset));
  return addShape(shape, m);
}

bool PhysicsBody::addPolygon(std::span<const Vec2> points, const PhysicsMaterial& material) {
  // Chipmunk's raw polygon constructor does not build a convex hull, so unsuitable outlines must
  // be turned away here.
  if (!isConvexPolygon(points)) return false;
  const PhysicsMaterial m = saneMaterial(material);
  std::vector<cpVect> verts;
  verts.reserve(points.size());
  for (const Vec2& p : points) verts.push_back(toCp(p));
  // Chipmunk wants the corners counter-clockwise.
  if (cpAreaForPoly(static_cast<int>(verts.size()), verts.data(), 0.0) < 0.0)
    std::reverse(verts.begin(), verts.end());
  const int count = static_cast<int>(verts.size());
  // Takes the corners as they stand, which is why winding and convexity are settled above. They
  // are copied into the shape, so the local vector may go.
  cpShape* shape = cpPolyShapeNewRaw(impl_->body, count, verts.data(), 0.0);
  const cpFloat mass = m.density * cpAreaForPoly(count, verts.data(), 0.0);
  impl_->mass += mass;
  if (mass > 0.0) impl_->moment += cpMomentForPoly(mass, count, verts.data(), cpvzero, 0.0);
  return addShape(shape, m);
}

// Brings Chipmunk's mass and moment in line with the totals, the type and the rotation flag; call
// it after changing one of them. Other types return early because Chipmunk gives them infinite
// mass and accepts a mass for dynamic bodies alone.
void PhysicsBody::refreshMass() {
  if (type_ != PhysicsBodyType::Dynamic) return;
  // Mass and moment are judged together: if either is zero or has overflowed, both fall back to
  // the unit value instead of forming a mismatched pair.
  const bool usable =
      impl_->mass > 0.0 && std::isfinite(impl_->mass) && impl_->moment > 0.0 && std::isfinite(impl_->moment);
  cpBodySetMass(impl_->body, usable ? impl_->mass : kUnitMass);
  // An infinite moment has an inverse of zero, so neither torque nor contacts can turn the body.
  cpBodySetMoment(impl_->body, !rotationEnabled_ ? INFINITY : (usable ? impl_->moment : kUnitMass));
}

std::size_t PhysicsBody::getShapeCount() const { return impl_->shapes.size(); }

void PhysicsBody::setType(PhysicsBodyType type) {
  if (type == type_) return;
  // Stored before refreshMass runs, as that decides by type_.
  type_ = type;
  cpBodySetType(impl_->body, type == PhysicsBodyType::Static      ? CP_BODY_TYPE_STATIC
                             : type == PhysicsBodyType::Kinematic ? CP_BODY_TYPE_KINEMATIC
                                                                  : CP_BODY_TYPE_DYNAMIC);
  // Must follow cpBodySetType, which resets the mass: on a change to dynamic it sums masses set on
  // the shapes themselves, and none are set in this code.
  refreshMass();
  // The custom integrator is installed just where it makes a difference. The choice is repeated on
  // each change of type because it applies to dynamic bodies alone.
  const bool custom = type == PhysicsBodyType::Dynamic &&
                      (gravityScale_ != 1.0f || linearDamping_ != 0.0f || angularDamping_ != 0.0f);
  cpBodySetVelocityUpdateFunc(impl_->body, custom ? updateVelocity : cpBodyUpdateVelocity);
}

Vec2 PhysicsBody::getPosition() const { return fromCp(cpBodyGetPosition(impl_->body)); }

void PhysicsBody::setPosition(Vec2 position) {
  if (!finite(position)) return;
  cpBodySetPosition(impl_->body, toCp(position));
  // Shapes cache their world place until the next step (static ones for
  // good): queries before that step must see the move.
  if (world_) cpSpaceReindexShapesForBody(world_->impl_->space, impl_->body);
}

float PhysicsBody::getAngle() const { return static_cast<float>(cpBodyGetAngle(impl_->body)); }

void PhysicsBody::setAngle(float radians) {
  if (!finite(radians)) return;
  cpBodySetAngle(impl_->body, radians);
  // Reindexed for the same reason as in setPosition: a query before the next step must see the
  // turned shapes.
  if (world_) cpSpaceReindexShapesForBody(world_->impl_->space, impl_->body);
}

Vec2 PhysicsBody::getVelocity() const { return fromCp(cpBodyGetVelocity(impl_->body)); }
void PhysicsBody::setVelocity(Vec2 velocity) {
  // A static body is given no velocity: the contact solver would carry along whatever touches it,
  // although the body itself stays put.
  if (finite(velocity) && !isStatic()) cpBodySetVelocity(impl_->body, toCp(velocity));
}
float PhysicsBody::getAngularVelocity() const {
  return static_cast<float>(cpBodyGetAngularVelocity(impl_->body));
}
void PhysicsBody::setAngularVelocity(float radiansPerSecond) {
  if (finite(radiansPerSecond) && !isStatic()) cpBodySetAngularVelocity(impl_->body, radiansPerSecond);
}
float PhysicsBody::getMass() const { return static_cast<float>(cpBodyGetMass(impl_->body)); }
float PhysicsBody::getMoment() const { return static_cast<float>(cpBodyGetMoment(impl_->body)); }

// Acts at the centre of gravity, so it adds no spin. Chipmunk's local-point call reads the impulse
// in the body's own axes: on a body turned a quarter circle counter-clockwise, (1, 0) pushes
// towards world (0, 1).
void PhysicsBody::applyImpulse(Vec2 impulse) {
  if (!isDynamic() || !finite(impulse)) return;
  cpBodyApplyImpulseAtLocalPoint(impl_->body, toCp(impulse), cpBodyGetCenterOfGravity(impl_->body));
}

// Uses the body's own axes, like applyImpulse. The velocity update clears the force, so it lasts
// for one cpSpaceStep and has to be applied again to keep pushing.
void PhysicsBody::applyForce(Vec2 force) {
  if (!isDynamic() || !finite(force)) return;
  cpBodyApplyForceAtLocalPoint(impl_->body, toCp(force), cpBodyGetCenterOfGravity(impl_->body));
}

// Two shapes meet when each one's category bits overlap the other's mask. Category 2 with mask 1
// passes through category 1 with mask 1, because the second mask lacks bit 2. The stored copy
// serves shapes added later.
void PhysicsBody::setFilter(PhysicsFilter filter) {
  filter_ = filter;
  for (cpShape* shape : impl_->shapes)
    cpShapeSetFilter(shape, cpShapeFilterNew(CP_NO_GROUP, filter.category, filter.mask));
}

void PhysicsBody::setSensor(bool sensor) {
  sensor_ = sensor;
  for (cpShape* shape : impl_->shapes) cpShapeSetSensor(shape, sensor);
}

// Stops the present spin, then lets refreshMass make the moment infinite; enabling again restores
// it from the totals. Joints look at this flag when they are created, so parts left out then are
// not added by a later change.
void PhysicsBody::setRotationEnabled(bool enabled) {
  rotationEnabled_ = enabled;
  if (!enabled && !isStatic()) cpBodySetAngularVelocity(impl_->body, 0.0);
  refreshMass();
}

// Also picks the integrator for the two damping values, which is why their setters call it with
// the scale unchanged.
void PhysicsBody::setGravityScale(float scale) {
  if (!finite(scale)) return;
  gravityScale_ = scale;
  const bool custom =
      isDynamic() && (gravityScale_ != 1.0f || linearDamping_ != 0.0f || angularDamping_ != 0.0f);
  cpBodySetVelocityUpdateFunc(impl_->body, custom ? updateVelocity : cpBodyUpdateVelocity);
}

void PhysicsBody::setLinearDamping(float damping) {
  if (!(finite(damping) && damping >= 0.0f)) return;
  linearDamping_ = damping;
  setGravityScale(gravityScale_);
}

void PhysicsBody::setAngularDamping(float damping) {
  if (!(finite(damping) && damping >= 0.0f)) return;
  angularDamping_ = damping;
  setGravityScale(gravityScale_);
}

void PhysicsBody::bindNode(Node* node) {
  node_ = node;
  // Makes the next sync take the node's placement even if it equals what was recorded from an
  // earlier node.
  synced_ = false;
}

// Places the body where the node stands: the position goes through the parent's world transform,
// and the node's clockwise degrees are subtracted as counter-clockwise radians. Under an unrotated
// parent, a rotation of 90 gives an angle of -pi / 2.
void PhysicsBody::syncFromNode() {
  if (!node_) return;
  const Node* parent = node_->getParent();
  const AffineTransform parentToWorld = parent ? parent->getNodeToWorldTransform() : AffineTransform{};
  setPosition(parentToWorld.apply(node_->getPosition()));
  setAngle(angleOf(parentToWorld) - degreesToRadians(node_->getRotation()));
  // Remembers the placement just taken, so syncBodiesFromNodes can tell a later move of the node
  // from one made by the simulation.
  syncedPosition_ = node_->getPosition();
  syncedRotation_ = node_->getRotation();
  synced_ = true;
}

// The reverse of syncFromNode, for a body with a node: angle pi / 2 under an unrotated parent
// becomes rotation -90. A null worldToParent means world and parent coordinates are the same. If
// the body's state is no longer finite, the node keeps its last placement.
void PhysicsBody::pullToNode(const AffineTransform* worldToParent, float parentAngle) {
  const Vec2 world = getPosition();
  const float angle = getAngle();
  if (!finite(world) || !finite(angle)) return;
  node_->setPosition(worldToParent ? worldToParent->apply(world) : world);
  node_->setRotation(radiansToDegrees(parentAngle - angle));
  // Read back from the node instead of reusing the computed values: the setters are virtual and
  // the later comparison is exact, so the record must match what the node really reports.
  syncedPosition_ = node_->getPosition();
  syncedRotation_ = node_->getRotation();
}

void PhysicsBody::removeFromWorld() {
  // The world may hold the last reference, so nothing touches the body after this call.
  if (world_) world_->removeBody(this);
}

// --- joints --------------------------------------------------------------------

struct PhysicsJoint::Impl {
  // Owned by the joint, which frees them in its destructor. The first is the main link; getMin and
  // getMax look at that one.
  std::vector<cpConstraint*> parts;
};

namespace {

bool canMove(const PhysicsBody* body) { return body->isDynamic(); }
bool canTurn(const PhysicsBody* body) { return body->isDynamic() && body->isRotationEnabled(); }

// Stiffness and damping of a spring of frequency f (Hz) and damping ratio z on mass m.
void springOf(cpFloat mass, float frequency, float dampingRatio, cpFloat& stiffness, cpFloat& damping) {
  // Mass 2 at 1 Hz gives omega 6.28 and a stiffness of about 79; ratio 1 then gives a damping of
  // about 25.1, which is critical damping. A negative ratio counts as 0.
  const cpFloat omega = kTwoPi * frequency;
  stiffness = mass * omega * omega;
  damping = 2.0 * mass * std::max(dampingRatio, 0.0f) * omega;
}

// A spring between the anchors of a and b, resting at length `rest`.
cpConstraint* springBetween(cpBody* a, cpBody* b, Vec2 anchorA, Vec2 anchorB, cpFloat rest, float frequency,
                            float dampingRatio) {
  // Worked out from the masses at creation. Shapes added to either body later do not retune the
  // spring.
  cpFloat stiffness = 0.0, damping = 0.0;
  springOf(springMass(a, b), frequency, dampingRatio, stiffness, damping);
  return cpDampedSpringNew(a, b, toCp(anchorA), toCp(anchorB), rest, stiffness, damping);
}

// A motor turning b against a at `speed` (radians a second) with at most `maxTorque`.
cpConstraint* motorBetween(cpBody* a, cpBody* b, float speed, float maxTorque) {
  cpConstraint* motor = cpSimpleMotorNew(a, b, speed);
  // Chipmunk's default limit is infinite; for a motor the "force" is a torque.
  cpConstraintSetMaxForce(motor, maxTorque);
  return motor;
}

// A rope over two fixed points: with uA, uB the unit vectors from the
// ground points to the anchors, the rope is taut when
//   C = |pA − gA| + ratio · |pB − gB| − total ≥ 0,
// and then its velocity Ċ = uA·vA + ratio · uB·vB must not grow, vA and vB
// the anchors' velocities. The impulse j ≤ 0 acts along uA on A and along
// ratio · uB on B, with the effective mass
//   1 / (mA⁻¹ + iA⁻¹ (rA × uA)² + ratio² (mB⁻¹ + iB⁻¹ (rB × uB)²)),
// solved like Chipmunk's own slide joint (accumulated, bias for the error).
struct PulleyConstraint {
  // Must stay the first member: Chipmunk passes a cpConstraint pointer around, the functions below
  // cast it back to the whole struct, and freeing it must release the whole block.
  cpConstraint constraint;
  // The anchors are in their body's coordinates, the ground points in the world's.
  cpVect anchorA, anchorB, groundA, groundB;
  // The total is the rope length, with B's side counted ratio times.
  cpFloat ratio, total;
  // From here on the fields belong to the current step: pulleyPreStep refreshes them and the
  // solver iterations read them. jAcc is the exception, as it carries over between steps.
  cpVect rA, rB, uA, uB;
  cpFloat mass, bias, jAcc;
  bool taut;
};

// Changes the velocity at once, so the next constraint solved sees it. Static and kinematic bodies
// have zero inverse mass and moment and are unaffected.
void pulleyApply(cpBody* body, cpVect r, cpVect j) {
  body->v = cpvadd(body->v, cpvmult(j, body->m_inv));
  body->w += body->i_inv * cpvcross(r, j);
}

// Runs once per space step before the iterations, fixing the geometry, effective mass and
// correction speed they share.
void pulleyPreStep(cpConstraint* c, cpFloat dt) {
  auto* p = reinterpret_cast<PulleyConstraint*>(c);
  cpBody* a = c->a;
  cpBody* b = c->b;
  // The lever arm from the centre of gravity, turned into world axes; body->p is the centre of
  // gravity in the world, so adding the two gives the anchor.
  p->rA = cpTransformVect(a->transform, cpvsub(p->anchorA, a->cog));
  p->rB = cpTransformVect(b->transform, cpvsub(p->anchorB, b->cog));
  const cpVect dA = cpvsub(cpvadd(a->p, p->rA), p->groundA);
  const cpVect dB = cpvsub(cpvadd(b->p, p->rB), p->groundB);
  const cpFloat lengthA = cpvlength(dA);
  const cpFloat lengthB = cpvlength(dB);
  // Lengths 3 and 2 with ratio 2 and total 6 give 3 + 4 - 6 = 1: the rope is overstretched by 1.
  const cpFloat error = lengthA + p->ratio * lengthB - p->total;
  p->taut = error > 0.0;
  if (!p->taut) {
    // A slack rope forgets its pull; otherwise the old impulse would jerk the bodies when it
    // tightens again.
    p->jAcc = 0.0;
    return;
  }
  // An anchor exactly on its ground point has no direction; a zero vector avoids dividing by zero.
  p->uA = lengthA > 0.0 ? cpvmult(dA, 1.0 / lengthA) : cpvzero;
  p->uB = lengthB > 0.0 ? cpvmult(dB, 1.0 / lengthB) : cpvzero;
  const cpFloat crossA = cpvcross(p->rA, p->uA);
  const cpFloat crossB = cpvcross(p->rB, p->uB);
  const cpFloat k =
      a->m_inv + a->i_inv * crossA * crossA + p->ratio * p->ratio * (b->m_inv + b->i_inv * crossB * crossB);
  // If neither side can yield along the rope, a mass of 0 makes the solver do nothing.
  p->mass = k > 0.0 ? 1.0 / k : 0.0;
  // errorBias is the share of the error left after one second, so this is the share to remove in
  // this step, whatever its length. The resulting bias is zero or negative, a speed that shortens
  // the rope.
  const cpFloat coef = 1.0 - std::pow(c->errorBias, dt);
  p->bias = std::clamp(-coef * error / dt, -c->maxBias, c->maxBias);
}

// Starts the solver from the previous step's impulse, which converges faster. dtCoef rescales it
// when the step length changes, as it does when the number of substeps varies.
void pulleyApplyCached(cpConstraint* c, cpFloat dtCoef) {
  auto* p = reinterpret_cast<PulleyConstraint*>(c);
  if (!p->taut) return;
  const cpFloat j = p->jAcc * dtCoef;
  pulleyApply(c->a, p->rA, cpvmult(p->uA, j));
  pulleyApply(c->b, p->rB, cpvmult(p->uB, j * p->ratio));
}

void pulleyApplyImpulse(cpConstraint* c, cpFloat dt) {
  auto* p = reinterpret_cast<PulleyConstraint*>(c);
  if (!p->taut) return;
  cpBody* a = c->a;
  cpBody* b = c->b;
  // Velocity of the anchor: the body's own plus the part due to its spin.
  const cpVect va = cpvadd(a->v, cpvmult(cpvperp(p->rA), a->w));
  const cpVect vb = cpvadd(b->v, cpvmult(cpvperp(p->rB), b->w));
  const cpFloat rate = cpvdot(p->uA, va) + p->ratio * cpvdot(p->uB, vb);
  const cpFloat j = (p->bias - rate) * p->mass;
  const cpFloat old = p->jAcc;
  // The sum is clamped, not the single correction, so a later iteration can take back part of an
  // earlier pull. With -2 accumulated and a correction of +3, the sum stops at 0 and +2 is
  // applied. The upper bound of 0 means the rope pulls and cannot push.
  p->jAcc = std::clamp(old + j, -c->maxForce * dt, 0.0);
  const cpFloat dj = p->jAcc - old;
  pulleyApply(a, p->rA, cpvmult(p->uA, dj));
  pulleyApply(b, p->rB, cpvmult(p->uB, dj * p->ratio));
}

// jAcc is zero or negative, while Chipmunk expects a magnitude.
cpFloat pulleyImpulse(cpConstraint* c) { return std::fabs(reinterpret_cast<PulleyConstraint*>(c)->jAcc); }

// The order is fixed by cpConstraintClass. The constraints keep a pointer to this table, so it
// must have static lifetime.
const cpConstraintClass kPulleyClass{pulleyPreStep, pulleyApplyCached, pulleyApplyImpulse, pulleyImpulse};

}  // namespace

PhysicsJoint::PhysicsJoint(PhysicsBody* a, PhysicsBody* b)
    : impl_(std::make_unique<Impl>()), bodyA_(a), bodyB_(b) {}

PhysicsJoint::~PhysicsJoint() {
  QW_ASSERT(world_ == nullptr, "a physics joint freed while in a world");
  for (cpConstraint* part : impl_->parts) cpConstraintFree(part);
}

// Shared check, run before a joint is allocated so that a refusal leaves nothing to free. Bodies
// not yet in a world are accepted; addJoint insists on a common world later.
bool PhysicsJoint::acceptable(PhysicsBody* a, PhysicsBody* b, std::initializer_list<Vec2> points) {
  if (!a || !b || a == b) return false;
  if (!canMove(a) && !canMove(b)) return false;  // Chipmunk cannot solve a joint nothing can move
  if (a->getWorld() && b->getWorld() && a->getWorld() != b->getWorld()) return false;
  for (const Vec2& p : points) {
    if (!finite(p)) return false;
  }
  return true;
}

PhysicsJoint* PhysicsJoint::createLimit(PhysicsBody* a, PhysicsBody* b, Vec2 anchorA, Vec2 anchorB, float min,
                                        float max) {
  // Reversed limits are refused here, whereas createRevolute and createPrismatic put them in
  // order. Equal limits are allowed and fix the distance.
  if (!acceptable(a, b, {anchorA, anchorB}) || !finite(min) || !finite(max) || min < 0.0f || max < min)
    return nullptr;
  auto* joint = new PhysicsJoint(a, b);
  joint->impl_->parts.push_back(
      cpSlideJointNew(a->impl_->body, b->impl_->body, toCp(anchorA), toCp(anchorB), min, max));
  return autoreleased(joint);
}

// A positive frequency makes a spring, anything else a rigid pin. Either way the length is the
// distance between the anchors now, so place the bodies first; a node moved since the last sync is
// not yet reflected in its body.
PhysicsJoint* PhysicsJoint::createDistance(PhysicsBody* a, PhysicsBody* b, Vec2 anchorA, Vec2 anchorB,
                                           float frequency, float dampingRatio) {
  if (!acceptable(a, b, {anchorA, anchorB}) || !finite(frequency) || !finite(dampingRatio)) return nullptr;
  auto* joint = new PhysicsJoint(a, b);
  cpBody* ba = a->impl_->body;
  cpBody* bb = b->impl_->body;
  if (frequency > 0.0f) {
    const cpFloat rest =
        cpvdist(cpBodyLocalToWorld(ba, toCp(anchorA)), cpBodyLocalToWorld(bb, toCp(anchorB)));
    joint->impl_->parts.push_back(springBetween(ba, bb, anchorA, anchorB, rest, frequency, dampingRatio));
  } else {
    joint->impl_->parts.push_back(cpPinJointNew(ba, bb, toCp(anchorA), toCp(anchorB)));
  }
  return autoreleased(joint);
}

PhysicsJoint* PhysicsJoint::createRevolute(PhysicsBody* a, PhysicsBody* b, Vec2 anchorA, Vec2 anchorB,
                                           const RevoluteOptions& o) {
  if (!acceptable(a, b, {anchorA, anchorB}) || !finite(o.lowerAngle) || !finite(o.upperAngle) ||
      !finite(o.motorSpeed) || !finite(o.maxMotorTorque))
    return nullptr;
  auto* joint = new PhysicsJoint(a, b);
  cpBody* ba = a->impl_->body;
  cpBody* bb = b->impl_->body;
  joint->impl_->parts.push_back(cpPivotJointNew2(ba, bb, toCp(anchorA), toCp(anchorB)));
  // The limit and motor act on rotation alone; if neither body can turn, their effective moment
  // would be a division by zero, so they are left out.
  const bool turns = canTurn(a) || canTurn(b);
  if (turns && o.limit) {
    // The limits apply to angle B minus angle A itself, not to the change since the joint was
    // made.
    const float lower = std::min(o.lowerAngle, o.upperAngle);
    const float upper = std::max(o.lowerAngle, o.upperAngle);
    joint->impl_->parts.push_back(cpRotaryLimitJointNew(ba, bb, lower, upper));
  }
  if (turns && o.motor && o.maxMotorTorque > 0.0f) {
    joint->impl_->parts.push_back(motorBetween(ba, bb, o.motorSpeed, o.maxMotorTorque));
  }
  return autoreleased(joint);
}

PhysicsJoint* PhysicsJoint::createPrismatic(PhysicsBody* a, PhysicsBody* b, Vec2 anchorA, Vec2 anchorB,
                                            Vec2 axis, float lower, float upper) {
  if (!acceptable(a, b, {anchorA, anchorB, axis}) || !finite(lower) || !finite(upper) || axis.isZero())
    return nullptr;
  // The axis is in A's coordinates. With unit length, the limits are plain distances along it from
  // anchorA.
  const Vec2 unit = axis.normalized();
  float from = std::min(lower, upper);
  float to = std::max(lower, upper);
  if (to - from < 1e-3f) to = from + 1e-3f;  // a groove needs a direction
  auto* joint = new PhysicsJoint(a, b);
  cpBody* ba = a->impl_->body;
  cpBody* bb = b->impl_->body;
  joint->impl_->parts.push_back(
      cpGrooveJointNew(ba, bb, toCp(anchorA + unit * from), toCp(anchorA + unit * to), toCp(anchorB)));
  if (canTurn(a) || canTurn(b)) {
    // A gear of ratio 1 keeps the present difference between the angles, leaving sliding as the
    // sole relative motion.
    const cpFloat phase = cpBodyGetAngle(bb) - cpBodyGetAngle(ba);
    joint->impl_->parts.push_back(cpGearJointNew(ba, bb, phase, 1.0));
  }
  return autoreleased(joint);
}

PhysicsJoint* PhysicsJoint::createWheel(PhysicsBody* a, PhysicsBody* b, Vec2 anchorA, Vec2 anchorB, Vec2 axis,
                                        const WheelOptions& o) {
  if (!acceptable(a, b, {anchorA, anchorB, axis}) || axis.isZero() || !finite(o.frequency) ||
      !finite(o.dampingRatio) || !(o.travel > 0.0f && finite(o.travel)) || !finite(o.motorSpeed) ||
      !finite(o.maxMotorTorque))
    return nullptr;
  const Vec2 unit = axis.normalized();
  auto* joint = new PhysicsJoint(a, b);
  cpBody* ba = a->impl_->body;
  cpBody* bb = b->impl_->body;
  // The groove reaches the travel to both sides of anchorA, so travel 5 allows 10 in all. Unlike
  // createPrismatic, no gear follows, and the wheel stays free to turn.
  joint->impl_->parts.push_back(cpGrooveJointNew(ba, bb, toCp(anchorA - unit * o.travel),
                                                 toCp(anchorA + unit * o.travel), toCp(anchorB)));
  if (o.frequency > 0.0f) {
    // Rest length 0 draws the wheel back to anchorA, the middle of the groove. Without a spring it
    // slides freely between the ends.
    joint->impl_->parts.push_back(springBetween(ba, bb, anchorA, anchorB, 0.0, o.frequency, o.dampingRatio));
  }
  if ((canTurn(a) || canTurn(b)) && o.motor && o.maxMotorTorque > 0.0f) {
    joint->impl_->parts.push_back(motorBetween(ba, bb, o.motorSpeed, o.maxMotorTorque));
  }
  return autoreleased(joint);
}

PhysicsJoint* PhysicsJoint::createWeld(PhysicsBody* a, PhysicsBody* b, Vec2 anchorA, Vec2 anchorB,
                                       float frequency, float dampingRatio) {
  if (!acceptable(a, b, {anchorA, anchorB}) || !finite(frequency) || !finite(dampingRatio)) return nullptr;
  auto* joint = new PhysicsJoint(a, b);
  cpBody* ba = a->impl_->body;
  cpBody* bb = b->impl_->body;
  // Holds the anchors together. The angle needs a part of its own, and none is added if neither
  // body can turn.
  joint->impl_->parts.push_back(cpPivotJointNew2(ba, bb, toCp(anchorA), toCp(anchorB)));
  if (canTurn(a) || canTurn(b)) {
    const cpFloat phase = cpBodyGetAngle(bb) - cpBodyGetAngle(ba);
    if (frequency > 0.0f) {
      // The moment the spring turns: the smaller finite one.
      const cpFloat ia = canTurn(a) ? cpBodyGetMoment(ba) : INFINITY;
      // INFINITY leaves a side that cannot turn out of the minimum: moments 3 and INFINITY give 3.
      // At least one side can turn here.
      const cpFloat ib = canTurn(b) ? cpBodyGetMoment(bb) : INFINITY;
      cpFloat stiffness = 0.0, damping = 0.0;
      // For rotation the moment takes the place of the mass, so the stiffness is a torque per
      // radian.
      springOf(std::min(ia, ib), frequency, dampingRatio, stiffness, damping);
      joint->impl_->parts.push_back(cpDampedRotarySpringNew(ba, bb, phase, stiffness, damping));
    } else {
      joint->impl_->parts.push_back(cpGearJointNew(ba, bb, phase, 1.0));
    }
  }
  return autoreleased(joint);
}

PhysicsJoint* PhysicsJoint::createPulley(PhysicsBody* a, PhysicsBody* b, Vec2 anchorA, Vec2 anchorB,
                                         Vec2 groundA, Vec2 groundB, float ratio) {
  if (!acceptable(a, b, {anchorA, anchorB, groundA, groundB}) || !(ratio > 0.0f && finite(ratio)))
    return nullptr;
  auto* joint = new PhysicsJoint(a, b);
  // Freed by cpConstraintFree, which releases with the C allocator.
  auto* p = static_cast<PulleyConstraint*>(std::calloc(1, sizeof(PulleyConstraint)));
  // Fills the common part with Chipmunk's defaults and links the solver functions. The zeroed
  // memory already says slack with no accumulated impulse.
  cpConstraintInit(&p->constraint, &kPulleyClass, a->impl_->body, b->impl_->body);
  p->anchorA = toCp(anchorA);
  p->anchorB = toCp(anchorB);
  p->groundA = toCp(groundA);
  p->groundB = toCp(groundB);
  p->ratio = ratio;
  // The rope is exactly as long as the present layout needs: A 3 from its ground point and B 2
  // from its own, with ratio 2, give 3 + 2 * 2 = 7. Move the bodies into place before creating the
  // joint.
  p->total = cpvdist(p->groundA, cpBodyLocalToWorld(a->impl_->body, p->anchorA)) +
             ratio * cpvdist(p->groundB, cpBodyLocalToWorld(b->impl_->body, p->anchorB));
  joint->impl_->parts.push_back(&p->constraint);
  return autoreleased(joint);
}

PhysicsJoint* PhysicsJoint::createGear(PhysicsBody* a, PhysicsBody* b, float ratio) {
  if (!acceptable(a, b, {}) || !finite(ratio) || ratio == 0.0f || !(canTurn(a) || canTurn(b))) return nullptr;
  auto* joint = new PhysicsJoint(a, b);
  cpBody* ba = a->impl_->body;
  cpBody* bb = b->impl_->body;
  // Chipmunk's gear keeps angle B × its ratio − angle A at the phase.
  const cpFloat cpRatio = 1.0 / ratio;
  const cpFloat phase = cpBodyGetAngle(bb) * cpRatio - cpBodyGetAngle(ba);
  joint->impl_->parts.push_back(cpGearJointNew(ba, bb, phase, cpRatio));
  return autoreleased(joint);
}

std::size_t PhysicsJoint::getPartCount() const { return impl_->parts.size(); }

// Chipmunk skips collisions between two bodies if even one constraint joining them forbids it, so
// the parts must agree.
void PhysicsJoint::setCollideConnected(bool collide) {
  for (cpConstraint* part : impl_->parts) cpConstraintSetCollideBodies(part, collide);
}

float PhysicsJoint::getMin() const {
  // Joints from createLimit have a slide joint as first part; for other kinds the answer is 0.
  return impl_->parts.empty() || !cpConstraintIsSlideJoint(impl_->parts[0])
             ? 0.0f
             : static_cast<float>(cpSlideJointGetMin(impl_->parts[0]));
}

float PhysicsJoint::getMax() const {
  return impl_->parts.empty() || !cpConstraintIsSlideJoint(impl_->parts[0])
             ? 0.0f
             : static_cast<float>(cpSlideJointGetMax(impl_->parts[0]));
}

void PhysicsJoint::removeFromWorld() {
  // As with bodies, the world's reference may be the last one, so the joint is not used after
  // this.
  if (world_) world_->removeJoint(this);
}

// --- world ---------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  impl_->space = cpSpaceNew();
  cpSpaceSetGravity(impl_->space, cpv(0.0, static_cast<cpFloat>(kDefaultGravityY)));
}

PhysicsWorld::~PhysicsWorld() {
  // Joints and bodies may outlive the world (their nodes hold them): take them out first.
  while (!joints_.empty()) removeJoint(joints_.back().get());
  // The joints are gone by now, so the bodies can be unlinked directly, without removeBody erasing
  // from the vector being walked.
  for (RefPtr<PhysicsBody>& body : bodies_) {
    for (cpShape* shape : body->impl_->shapes) cpSpaceRemoveShape(impl_->space, shape);
    cpSpaceRemoveBody(impl_->space, body->impl_->body);
    // Cleared before the vector releases the bodies, because the body's destructor asserts that it
    // is in no world.
    body->world_ = nullptr;
  }
  bodies_.clear();
  // Comes last, when the space no longer refers to shapes or bodies owned elsewhere.
  cpSpaceFree(impl_->space);
}

Vec2 PhysicsWorld::getGravity() const { return fromCp(cpSpaceGetGravity(impl_->space)); }

void PhysicsWorld::setGravity(Vec2 gravity) {
  if (finite(gravity)) cpSpaceSetGravity(impl_->space, toCp(gravity));
}

// A node that differs from the recorded placement was moved by something other than the
// simulation, and then the node wins. Equality is exact, so untouched nodes leave their bodies
// undisturbed. The values compared are relative to the parent, so a move of the parent alone does
// not count.
void PhysicsWorld::syncBodiesFromNodes() {
  for (const RefPtr<PhysicsBody>& body : bodies_) {
    const Node* node = body->node_;
    if (!node) continue;
    if (!body->synced_ || node->getPosition() != body->syncedPosition_ ||
        node->getRotation() != body->syncedRotation_) {
      body->syncFromNode();
    }
  }
}

void PhysicsWorld::syncNodesFromBodies() {
  // Bodies mostly share a parent: its transform is worked out once per run of them.
  const Node* cachedParent = nullptr;
  AffineTransform worldToParent;
  float parentAngle = 0.0f;
  // A separate flag is needed because null is itself a valid parent.
  bool haveCache = false;
  for (const RefPtr<PhysicsBody>& body : bodies_) {
    // Static and sleeping bodies were not moved by the step, so writing their nodes would be
    // wasted work.
    if (!body->node_ || body->isStatic() || cpBodyIsSleeping(body->impl_->body)) continue;
    const Node* parent = body->node_->getParent();
    if (!haveCache || parent != cachedParent) {
      const AffineTransform parentToWorld = parent ? parent->getNodeToWorldTransform() : AffineTransform{};
      worldToParent = parentToWorld.inverse();
      parentAngle = angleOf(parentToWorld);
      cachedParent = parent;
      haveCache = true;
    }
    body->pullToNode(&worldToParent, parentAngle);
  }
}

// Picks enough parts that a bullet moves at most half its smaller box side in each, up to
// kMaxSubsteps. With half side 1, speed 600 and dt 1/60 it travels 10, giving 10 parts. The
// fastest bullet in proportion to its size decides for the whole world.
int PhysicsWorld::substepsFor(float dt) const {
  if (!(dt > 0.0f) || !finite(dt)) return 1;
  double parts = 1.0;
  for (const RefPtr<PhysicsBody>& body : bodies_) {
    if (!body->isBullet() || !body->isDynamic() || body->impl_->shapes.empty()) continue;
    // Chipmunk caches a shape's box at steps: a body added since has none yet.
    cpBB box = cpShapeCacheBB(body->impl_->shapes.front());
    for (cpShape* shape : body->impl_->shapes) box = cpBBMerge(box, cpShapeCacheBB(shape));
    const double half = 0.5 * std::min(box.r - box.l, box.t - box.b);
    // The frame time is a float: a move of exactly ten half sides is ten parts.
    const double travel = cpvlength(cpBodyGetVelocity(body->impl_->body)) * dt;
    // The factor just below 1 stops rounding from turning an exact 10 into 11. A flat box has no
    // half side to measure by and is passed over.
    if (half > 0.0 && std::isfinite(travel)) parts = std::max(parts, std::ceil(travel / half * (1.0 - 1e-6)));
  }
  return static_cast<int>(std::min(parts, static_cast<double>(kMaxSubsteps)));
}

// The order matters: node moves made since the last step must reach the bodies before the
// simulation, and the results go back after the last substep. A zero, negative or non-finite dt
// does nothing.
void PhysicsWorld::step(float dt) {
  if (!(dt > 0.0f) || !finite(dt)) return;
  syncBodiesFromNodes();
  const int parts = substepsFor(dt);
  for (int i = 0; i < parts; ++i) cpSpaceStep(impl_->space, static_cast<cpFloat>(dt) / parts);
  simulatedTime_ += dt;
  syncNodesFromBodies();
}

// Leaves nodes alone and takes a single step, without subdividing for bullets. Bound nodes catch
// up at the next full step.
void PhysicsWorld::stepSpaceOnly(float dt) {
  if (!(dt > 0.0f) || !finite(dt)) return;
  cpSpaceStep(impl_->space, static_cast<cpFloat>(dt));
  simulatedTime_ += dt;
}

bool PhysicsWorld::addBody(PhysicsBody* body) {
  // A body belongs to one world at a time; take it out before adding it to another.
  if (!body || body->world_) return false;
  // Static bodies stay out of the space's body list, as Chipmunk expects.
  cpSpaceAddBody(impl_->space, body->impl_->body);
  for (cpShape* shape : body->impl_->shapes) cpSpaceAddShape(impl_->space, shape);
  body->world_ = this;
  bodies_.emplace_back(body);
  return true;
}

bool PhysicsWorld::removeBody(PhysicsBody* body) {
  if (!body || body->world_ != this) return false;
  auto it = findHeld(bodies_, body);
  if (it == bodies_.end()) return false;
  // Keeps the body alive to the end of this function, as erasing it from the vector may drop the
  // last other reference.
  RefPtr<PhysicsBody> keep(body);
  // Its joints go first: Chipmunk would go on solving them.
  for (std::size_t i = joints_.size(); i-- > 0;) {
    // Counting down keeps the indices still to visit valid while removeJoint erases.
    if (joints_[i]->getBodyA() == body || joints_[i]->getBodyB() == body) removeJoint(joints_[i].get());
  }
  it = findHeld(bodies_, body);
  for (cpShape* shape : body->impl_->shapes) cpSpaceRemoveShape(impl_->space, shape);
  cpSpaceRemoveBody(impl_->space, body->impl_->body);
  body->world_ = nullptr;
  bodies_.erase(it);
  return true;
}

bool PhysicsWorld::addJoint(PhysicsJoint* joint) {
  // Both bodies have to be in this world already, so add bodies before their joints.
  if (!joint || joint->world_ || joint->getBodyA()->getWorld() != this ||
      joint->getBodyB()->getWorld() != this)
    return false;
  for (cpConstraint* part : joint->impl_->parts) cpSpaceAddConstraint(impl_->space, part);
  joint->world_ = this;
  joints_.emplace_back(joint);
  return true;
}

bool PhysicsWorld::removeJoint(PhysicsJoint* joint) {
  if (!joint || joint->world_ != this) return false;
  auto it = findHeld(joints_, joint);
  if (it == joints_.end()) return false;
  for (cpConstraint* part : joint->impl_->parts) cpSpaceRemoveConstraint(impl_->space, part);
  joint->world_ = nullptr;
  joints_.erase(it);  // may release the joint: touch it no more
  return true;
}

std::vector<PhysicsBody*> PhysicsWorld::queryRect(const Rect& rect) {
  std::vector<PhysicsBody*> found;
  // Nodes moved since the last step are carried over first, so the query sees them where they
  // stand now.
  syncBodiesFromNodes();
  // Negative sizes are put in order: origin 10 with width -4 covers 6 to 10.
  const float x0 = std::min(rect.origin.x, rect.origin.x + rect.size.width);
  const float x1 = std::max(rect.origin.x, rect.origin.x + rect.size.width);
  const float y0 = std::min(rect.origin.y, rect.origin.y + rect.size.height);
  const float y1 = std::max(rect.origin.y, rect.origin.y + rect.size.height);
  if (!finite(x0) || !finite(x1) || !finite(y0) || !finite(y1)) return found;
  // Compares bounding boxes, not outlines, so a circle can be reported when just the corner of its
  // box touches the rectangle. The lambda captures nothing, as Chipmunk takes a plain function
  // pointer, and the result list travels as the data argument.
  cpSpaceBBQuery(
      impl_->space, cpBBNew(x0, y0, x1, y1), CP_SHAPE_FILTER_ALL,
      [](cpShape* shape, void* data) {
        static_cast<std::vector<PhysicsBody*>*>(data)->push_back(
            static_cast<PhysicsBody*>(cpShapeGetUserData(shape)));
      },
      &found);
  return found;
}

std::vector<PhysicsBody*> PhysicsWorld::queryPoint(Vec2 point) {
  std::vector<PhysicsBody*> found;
  syncBodiesFromNodes();
  if (!finite(point)) return found;
  // A distance of 0 asks for shapes that contain the point, not for ones merely near it.
  cpSpacePointQuery(
      impl_->space, toCp(point), 0.0, CP_SHAPE_FILTER_ALL,
      [](cpShape* shape, cpVect, cpFloat, cpVect, void* data) {
        auto* list = static_cast<std::vector<PhysicsBody*>*>(data);
        auto* body = static_cast<PhysicsBody*>(cpShapeGetUserData(shape));
        // A body with several shapes over the point is listed once.
        if (std::find(list->begin(), list->end(), body) == list->end()) list->push_back(body);
      },
      &found);
  return found;
}

}  // namespace qw
