#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>

namespace qw {
namespace {

LogSink& currentSink() {
  static LogSink sink;
  return sink;
}

void logLine(std::FILE* stream, const char* fmt, std::va_list args) {
  // Most lines fit the stack buffer; longer ones are formatted a second time.
  char stackBuffer[512];
  std::va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(stackBuffer, sizeof stackBuffer, fmt, args);
  if (length < 0) {
    va_end(copy);
    return;
  }
  std::string heapBuffer;
  std::string_view line(stackBuffer, static_cast<std::size_t>(length));
  if (static_cast<std::size_t>(length) >= sizeof stackBuffer) {
    heapBuffer.resize(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(heapBuffer.data(), heapBuffer.size(), fmt, copy);
    heapBuffer.resize(static_cast<std::size_t>(length));
    line = heapBuffer;
  }
  va_end(copy);

  if (const LogSink& sink = currentSink()) {
    sink(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fputc('\n', stream);
  // Standard output may be a pipe read by a tool: a line must not wait there.
  if (stream == stdout) std::fflush(stream);
}

}  // namespace

void log(const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  logLine(stderr, fmt, args);
  va_end(args);
}

void logToStandardOutput(const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  logLine(stdout, fmt, args);
  va_end(args);
}

void setLogSink(LogSink sink) { currentSink() = std::move(sink); }

}  // namespace qw
