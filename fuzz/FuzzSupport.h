#pragma once
// Shared by the fuzz targets.

#include <string_view>

#include "engine/Log.h"

namespace fuzz {

// Hostile input makes the readers log on nearly every run, which would bury
// the fuzzer's own report; the sink is replaced once per process.
inline void silenceLog() {
  static const bool silenced = [] {
    qw::setLogSink([](std::string_view) {});
    return true;
  }();
  (void)silenced;
}

}  // namespace fuzz
