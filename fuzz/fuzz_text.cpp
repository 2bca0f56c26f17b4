// Label text on any bytes: invalid UTF-8, mixed directions, long words in a
// narrow box. Layout must end, and every run must come from the text.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/TextRenderer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 512) return 0;  // labels are short; long inputs only slow the search
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)qw::TextRenderer::visualRuns(text);
  qw::TextStyle style;
  style.pixelSize = 12;
  style.boxWidth = static_cast<int>(size % 3) * 30;  // none, narrow, wider
  style.horizontal = static_cast<qw::TextHAlignment>(size % 3);
  (void)qw::TextRenderer::render(text, style);
  return 0;
}
