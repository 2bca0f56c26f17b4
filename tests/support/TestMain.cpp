#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Ref.h"

namespace {
// Objects a test created autoreleased but never ran a frame for are released
// after the test, as the frame loop would: otherwise every such test reads as
// a leak under LeakSanitizer.
class DrainAutoreleasePool : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { qw::AutoreleasePool::getInstance().clear(); }
};
}  // namespace

int main(int argc, char** argv) {
  // Tests never open a window or a sound card.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new DrainAutoreleasePool);
  return RUN_ALL_TESTS();
}
