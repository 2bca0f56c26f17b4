#include "plugins/AnalyticsLog.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/FileRead.h"
#include "engine/Log.h"
#include "plugins/PluginManager.h"
#include "plugins/PluginOptions.h"

namespace qw::plugin {

namespace {
// Only the tail is read back: the last line is all that is needed.
constexpr std::size_t kTailBytes = 4096;

std::string utcNow() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

// Invalid UTF-8 is replaced rather than thrown on: a text from the game must
// never stop the frame loop.
std::string dump(const nlohmann::json& object) {
  return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace

AnalyticsLog::AnalyticsLog(std::string name) : ProtocolAnalytics(std::move(name)) {}

AnalyticsLog::~AnalyticsLog() {
  if (flusher_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(fileMutex_);
      stopFlusher_ = true;
    }
    flusherWake_.notify_all();
    flusher_.join();
  }
  flush();
}

void AnalyticsLog::configure(const StringMap& options) { path_ = optionString(options, "file", ""); }

bool AnalyticsLog::ensureOpen() {
  if (file_.is_open()) return true;
  if (failed_) return false;
  if (path_.empty()) path_ = pluginDataPath(kFileName);
  file_.open(path_, std::ios::app | std::ios::binary);
  if (!file_.is_open()) {
    failed_ = true;
    qw::log("plug-in %s: cannot open %s; analytics are not kept", getPluginName().c_str(), path_.c_str());
    return false;
  }
  return true;
}

int64_t AnalyticsLog::lastSessionInFile(const std::string& path) {
  // Only the tail: the newest session is in the last lines, and the log grows
  // for as long as the game is played. A first line cut by the cap is not JSON
  // and is skipped.
  std::string tail;
  std::string error;
  if (qw::readFileBytes(path, tail, {.maxBytes = kTailBytes, .keepTail = true, .error = &error}) !=
      qw::FileReadStatus::Ok)
    return 0;
  std::istringstream in(tail);
  std::string line;
  int64_t last = 0;
  while (std::getline(in, line)) {
    nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
    if (object.is_object() && object.contains("session") && object["session"].is_number_integer()) {
      last = object["session"].get<int64_t>();
    }
  }
  return last;
}

void AnalyticsLog::writeLine(const std::string& json, bool flushNow) {
  std::lock_guard<std::mutex> lock(fileMutex_);
  if (!ensureOpen()) return;
  file_ << json << '\n';
  if (flushNow) {
    file_.flush();
    dirty_ = false;
    return;
  }
  if (!dirty_) {
    dirty_ = true;
    if (!flusher_.joinable()) flusher_ = std::thread([this] { flusherLoop(); });
    flusherWake_.notify_one();
  }
}

void AnalyticsLog::flush() {
  std::lock_guard<std::mutex> lock(fileMutex_);
  if (!dirty_) return;
  file_.flush();
  dirty_ = false;
}

void AnalyticsLog::flusherLoop() {
  std::unique_lock<std::mutex> lock(fileMutex_);
  while (!stopFlusher_) {
    flusherWake_.wait(lock, [this] { return stopFlusher_ || dirty_; });
    if (stopFlusher_) return;
    // A second's grace gathers the lines of a burst into one write.
    flusherWake_.wait_for(lock, std::chrono::duration<double>(kFlushSeconds),
                          [this] { return stopFlusher_; });
    if (dirty_) {
      file_.flush();
      dirty_ = false;
    }
  }
}

void AnalyticsLog::startSession() {
  if (session_ != 0) return;
  flush();  // the session number is read back from the file
  if (!ensureOpen()) return;
  session_ = lastSessionInFile(path_) + 1;
  writeLine(dump({{"time", utcNow()}, {"session", session_}, {"kind", "session-start"}}), true);
}

void AnalyticsLog::stopSession() {
  if (session_ == 0) return;
  writeLine(dump({{"time", utcNow()}, {"session", session_}, {"kind", "session-stop"}}), true);
  session_ = 0;
}

void AnalyticsLog::logScreen(const std::string& name) {
  writeLine(dump({{"time", utcNow()}, {"session", session_}, {"kind", "screen"}, {"name", name}}), false);
}

void AnalyticsLog::logEvent(const std::string& category, const std::string& action, const std::string& label,
                            int value) {
  writeLine(dump({{"time", utcNow()},
                  {"session", session_},
                  {"kind", "event"},
                  {"category", category},
                  {"action", action},
                  {"label", label},
                  {"value", value}}),
            false);
}

}  // namespace qw::plugin
