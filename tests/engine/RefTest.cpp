#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/Ref.h"

namespace qw {
namespace {

TEST(RefTest, ObjectsAutoreleasedSeveralTimesAreFreedByOneDrain) {
  AutoreleasePool& pool = AutoreleasePool::getInstance();
  pool.clear();
  WeakPtr<Node> node = Node::create();  // count 1, one pending autorelease
  node->retain();
  node->autorelease();  // count 2, both held by the pool
  node->retain();
  node->release();  // the caller's own reference, not one of the pool's
  pool.clear();
  EXPECT_TRUE(node.expired());
}

TEST(RefDeathTest, ReleasingWhatThePoolStillHoldsStops) {
  // The classic over-release: the frame's drain would free the object a
  // second time. Caught before the first free, while the object is sound.
  Node* node = Node::create();
  EXPECT_DEATH(node->release(), "programmer error: one release too many");
  AutoreleasePool::getInstance().clear();  // this process still owns it through the pool
}

}  // namespace
}  // namespace qw
