// Which reported place and size is the windowed one, through full screen and
// back, with and without a window manager that resizes the window.

#include <gtest/gtest.h>

#include <vector>

#include "engine/WindowPlacement.h"

namespace qw {
namespace {

using Report = WindowPlacement::Report;

// Position, then size. The first flag marks full screen; the second is the one the cases below set
// for minimised and maximised windows.
constexpr Report kWindowed{415, 112, 450, 800, false, false};
constexpr Report kScreen{0, 0, 1280, 1024, true, false};  // as reported while full screen

// One call to make on the placement. Leave takes no report, so its steps carry an empty one that
// is never read.
struct Step {
  enum Kind { Reported, Enter, Leave } kind;
  Report report;  // of Reported and Enter
};

struct PlacementCase {
  const char* what;
  std::vector<Step> steps;
  WindowGeometry expected;
};

// GoogleTest finds this by argument lookup and prints the sentence for a failed case instead of
// the raw bytes of the struct.
void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.what; }

class WindowPlacementCases : public ::testing::TestWithParam<PlacementCase> {};

// Replays the steps in order on a fresh placement, then compares what it kept. The final geometry
// matters even while full screen is still on.
TEST_P(WindowPlacementCases, KeepsOnlyWindowedReports) {
  const PlacementCase& c = GetParam();
  WindowPlacement placement;
  for (const Step& step : c.steps) {
    if (step.kind == Step::Reported) placement.report(step.report);
    if (step.kind == Step::Enter) placement.enterFullscreen(step.report);
    if (step.kind == Step::Leave) {
      // The screen's size was reported in between, so this fails if such a report replaced the
      // remembered size. Sequences that leave full screen must have entered it from kWindowed.
      const WindowGeometry back = placement.leaveFullscreen();
      EXPECT_EQ(back.width, kWindowed.width) << "the window is given back its windowed size";
      EXPECT_EQ(back.height, kWindowed.height);
    }
  }
  const WindowGeometry kept = placement.geometry();
  EXPECT_EQ(kept.x, c.expected.x);
  EXPECT_EQ(kept.y, c.expected.y);
  EXPECT_EQ(kept.width, c.expected.width);
  EXPECT_EQ(kept.height, c.expected.height);
  EXPECT_EQ(kept.fullscreen, c.expected.fullscreen);
}

// The flags already say windowed, so only the size gives this report away as a leftover.
const Report kStaleScreen{415,  112,   1280,
                          1024, false, false};  // full screen over, the size not yet given back
const Report kResized{415, 112, 600, 900, false, false};
// Holds the same values as kStaleScreen, so the report alone cannot decide. Straight after leaving
// full screen it is ignored; once kWindowed has been reported again, it counts as the player's own
// resize.
const Report kResizedToScreen{415, 112, 1280, 1024, false, false};

// Windowed, into full screen and out again, then `after`.
std::vector<Step> throughFullScreen(std::vector<Step> after) {
  // Full screen is entered with the windowed report, so that is the size Leave must hand back, not
  // the 1280 by 1024 reported in between.
  std::vector<Step> steps{
      {Step::Reported, kWindowed}, {Step::Enter, kWindowed}, {Step::Reported, kScreen}, {Step::Leave, {}}};
  steps.insert(steps.end(), after.begin(), after.end());
  return steps;
}

// The kept full-screen flag follows entering and leaving, not the reports: the last case reports
// full screen without Enter and still expects false.
INSTANTIATE_TEST_SUITE_P(
    Sequences, WindowPlacementCases,
    ::testing::Values(
        PlacementCase{"a window moved and resized is remembered",
                      {{Step::Reported, kWindowed}, {Step::Reported, kResized}},
                      {415, 112, 600, 900, false}},
        PlacementCase{"full screen keeps the size to come back to",
                      {{Step::Reported, kWindowed}, {Step::Enter, kWindowed}, {Step::Reported, kScreen}},
                      {415, 112, 450, 800, true}},
        PlacementCase{"minimised and maximised sizes are not the windowed one",
                      {{Step::Reported, kWindowed},
                       {Step::Reported, {0, 0, 1280, 990, false, true}},
                       {Step::Reported, {0, 0, 0, 0, false, true}}},
                      {415, 112, 450, 800, false}},
        // No window manager: the screen's size outlives full screen.
        PlacementCase{"the screen's size reported after full screen is a leftover",
                      throughFullScreen({{Step::Reported, kStaleScreen}, {Step::Reported, kStaleScreen}}),
                      {415, 112, 450, 800, false}},
        PlacementCase{"once the window has its size back, the player may make it the screen's",
                      throughFullScreen({{Step::Reported, kStaleScreen},
                                         {Step::Reported, kWindowed},
                                         {Step::Reported, kResizedToScreen}}),
                      {415, 112, 1280, 1024, false}},
        PlacementCase{"a window that counts itself full screen before the switch is not windowed",
                      {{Step::Reported, kWindowed}, {Step::Reported, kScreen}},
                      {415, 112, 450, 800, false}}));

}  // namespace
}  // namespace qw
