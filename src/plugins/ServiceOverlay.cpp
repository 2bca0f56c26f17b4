/*
 * Puts a title and up to twenty centred lines of text over the running scene. show() creates the
 * overlay, init() cuts the list and lays the text out from the top down, and an overlay that
 * cannot be attached gives null.
 */
#include "plugins/ServiceOverlay.h"

namespace qw::plugin {

namespace {
constexpr float kTitleSize = 24.0f;  // points
constexpr float kLineSize = 14.0f;   // points
constexpr float kTitleTop = 70.0f;   // points below the top edge
constexpr float kLineGap = 8.0f;     // points between lines
}  // namespace

ServiceOverlay* ServiceOverlay::show(const ServiceScreenContent& content) {
  ServiceOverlay* overlay = createAutoreleased<ServiceOverlay>(content);
  if (!overlay || !overlay->attachToRunningScene()) return nullptr;
  return overlay;
}

bool ServiceOverlay::init(const ServiceScreenContent& content) {
  if (!PluginOverlay::init()) return false;
  content_ = content;
  if (content_.lines.size() > static_cast<size_t>(kMaximumLines)) {
    // One row is given up for the closing line: 25 lines give hidden = 25 - 19 = 6, so 19 lines
    // stay and "... and 6 more" becomes the twentieth.
    const size_t hidden = content_.lines.size() - (kMaximumLines - 1);
    content_.lines.resize(kMaximumLines - 1);
    content_.lines.push_back("... and " + std::to_string(hidden) + " more");
  }
  const Size& size = getContentSize();
  float y = size.height - kTitleTop;
  addText(content_.title, kTitleSize, qw::Vec2{size.width * 0.5f, y});
  y -= kTitleSize + 2.0f * kLineGap;
  for (const std::string& line : content_.lines) {
    addText(line, kLineSize, qw::Vec2{size.width * 0.5f, y});
    y -= kLineSize + kLineGap;
  }
  return true;
}

}  // namespace qw::plugin
