// Input scripts and tours from the command line: any text must be read or
// refused with a line number, never crash; what is read holds only frames
// the run can reach and places on the screen.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/AutoPlayMap.h"
#include "app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (const auto script = quizway::InputScript::parse(text, error)) {
    uint64_t previous = 1;
    for (const quizway::ScriptEvent& event : script->events()) {
      if (event.frame < previous || event.frame == 0) std::abort();
      if (!std::isfinite(event.location.x) || !std::isfinite(event.location.y)) std::abort();
      if (!std::isfinite(event.scrollX) || !std::isfinite(event.scrollY)) std::abort();
      previous = event.frame;
    }
  } else if (error.rfind("line ", 0) != 0) {
    std::abort();
  }
  error.clear();
  if (!quizway::Tour::parse(text, error) && error.empty()) std::abort();
  return 0;
}
