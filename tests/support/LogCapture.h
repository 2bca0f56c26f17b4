#pragma once
// Collects every qw::log line while alive; the default sink (stderr) is back afterwards.

#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"

namespace qw::test {

class LogCapture {
 public:
  LogCapture() {
    qw::setLogSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  ~LogCapture() { qw::setLogSink({}); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  [[nodiscard]] bool contains(std::string_view part) const {
    for (const std::string& line : lines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> lines;
};

}  // namespace qw::test
