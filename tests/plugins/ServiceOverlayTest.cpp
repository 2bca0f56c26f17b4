/*
 * Checks the overlay that shows a service screen as a title and lines of text: long lists are
 * shortened, wide lines stay inside the screen, and without a scene nothing is shown.
 */
#include <gtest/gtest.h>

#include "engine/Label.h"
#include "plugins/PluginTestSupport.h"
#include "plugins/ServiceOverlay.h"

namespace qw::plugin::test {
namespace {

using ServiceOverlayTest = PluginTest;

// Looks at direct children only, which is where the overlay puts its title and lines.
std::vector<Label*> labelsOf(const Node& node) {
  std::vector<Label*> labels;
  for (Node* child : node.getChildren()) {
    if (auto* label = dynamic_cast<Label*>(child)) labels.push_back(label);
  }
  return labels;
}

TEST_F(ServiceOverlayTest, LongListsAreCutWithACountOfTheRest) {
  ServiceScreenContent content{"Achievements", {}};
  for (int i = 0; i < 30; ++i) content.lines.push_back("line " + std::to_string(i));
  ServiceOverlay* overlay = ServiceOverlay::show(content);
  ASSERT_NE(overlay, nullptr);
  const std::vector<std::string>& lines = overlay->getContent().lines;
  ASSERT_EQ(lines.size(), static_cast<size_t>(ServiceOverlay::kMaximumLines));
  EXPECT_EQ(lines[lines.size() - 2], "line 18");
  EXPECT_EQ(lines.back(), "... and 11 more");
  EXPECT_EQ(labelsOf(*overlay).size(), lines.size() + 1) << "the title and every line";
}

TEST_F(ServiceOverlayTest, EveryLineStaysOnTheScreen) {
  // The widest letter 120 times over, so the line cannot fit unless the overlay adapts it.
  const std::string longId(120, 'W');
  ServiceOverlay* overlay = ServiceOverlay::show({"Leaderboard", {longId + "  best 40", "short"}});
  ASSERT_NE(overlay, nullptr);
  const float width = overlay->getContentSize().width;
  for (Label* label : labelsOf(*overlay)) {
    const Rect box = label->getBoundingBox();
    EXPECT_GE(box.getMinX(), 0.0f) << label->getString();
    EXPECT_LE(box.getMaxX(), width) << label->getString();
    const float top = overlay->getContentSize().height;
    EXPECT_LT(box.getMaxY(), top) << label->getString();
  }
}

TEST_F(ServiceOverlayTest, NeedsAScene) {
  // Resetting the director takes away the running scene, which leaves the overlay no parent.
  Director::getInstance().reset();
  EXPECT_EQ(ServiceOverlay::show({"Achievements", {}}), nullptr);
}

}  // namespace
}  // namespace qw::plugin::test
