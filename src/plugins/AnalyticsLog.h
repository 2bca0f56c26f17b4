#pragma once
// "Analytics" on the desktop: every session start and stop, screen view and
// event appended as one JSON object per line to analytics.jsonl in the
// user's data folder. Screens and events are buffered (a screen change
// writes nothing to disk) and flushed within a second by a flusher thread;
// a session's start and stop and the log's end flush at once, so at most
// the last second is lost to a crash.
//
//   {"time":"2024-05-01T12:00:00Z","session":3,"kind":"screen","name":"Map"}
//   {"time":"...","session":3,"kind":"event","category":"play",
//    "action":"Level 4","label":"Level","value":4}
//
// [X] texts are JSON-escaped (any bytes the game sends stay one line)
// [X] the session number counts up across runs (read back from the log's end)
// [X] a log that cannot be opened is reported once; the game goes on
// [ ] no upload, no rotation: the file grows by a few bytes per screen

#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "plugins/ProtocolAnalytics.h"

namespace qw::plugin {

class AnalyticsLog : public ProtocolAnalytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  static constexpr double kFlushSeconds = 1.0;  // longest a logged line waits for the disk

  explicit AnalyticsLog(std::string name);
  ~AnalyticsLog() override;
  AnalyticsLog(const AnalyticsLog&) = delete;
  AnalyticsLog& operator=(const AnalyticsLog&) = delete;

  void configure(const StringMap& options) override;
  void startSession() override;
  void stopSession() override;
  void logScreen(const std::string& name) override;
  void logEvent(const std::string& category, const std::string& action, const std::string& label,
                int value) override;

  /// The log file's full path (the data folder's, or the "file" option).
  [[nodiscard]] const std::string& getPath() const { return path_; }

  /// Writes every buffered line now.
  void flush();

 private:
  bool ensureOpen();
  void writeLine(const std::string& json, bool flushNow);
  void flusherLoop();
  [[nodiscard]] static int64_t lastSessionInFile(const std::string& path);

  std::string path_;
  std::ofstream file_;
  bool failed_ = false;
  int64_t session_ = 0;  // 0: no session started yet

  std::mutex fileMutex_;  // file_ and the flags below; the flusher shares them
  std::condition_variable flusherWake_;
  std::thread flusher_;
  bool dirty_ = false;  // lines in file_'s buffer not yet flushed
  bool stopFlusher_ = false;
};

}  // namespace qw::plugin
