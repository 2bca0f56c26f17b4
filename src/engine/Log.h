#pragma once
// The engine's log: one printf-style line per call.
//
// [X] printf-style formatting, a newline added to every line
// [X] stderr by default, or stdout for lines that belong on a tool's standard
//     output (the level kit's loading messages); one settable sink for both so
//     tests can read what was logged
// [ ] no levels, no timestamps, no file output (the analytics plug-in keeps its own log)

#include <functional>
#include <string_view>

namespace qw {

// Receives each line without its newline.
using LogSink = std::function<void(std::string_view line)>;

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// The same line on standard output (or the sink).
void logToStandardOutput(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// An empty sink restores the default streams.
void setLogSink(LogSink sink);

}  // namespace qw
