#pragma once
// What a desktop player expects of the window beside the game itself:
//
// [X] the window's place, size and full-screen state remembered between runs
//     (a small text file in the data folder, apart from the progress store so
//     that a recorded run replays to the same store on any screen)
// [X] M mutes and unmutes music and effects; the choice is kept in the store
// [X] F3 shows and hides the frame-time overlay: the frame's own work in
//     milliseconds (last, mean and worst of the last second) and the frames
//     a second, drawn over every screen
// [ ] full screen (F11, Alt+Enter) and the focus pause live in the platform
//     and the game scene

#include <optional>
#include <string>

#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/Platform.h"
#include "engine/Ref.h"

namespace quizway {

class DesktopHabits {
 public:
  static constexpr const char* kWindowFile = "window.txt";
  static constexpr const char* kFrameTimeName = "frameTimes";
  static constexpr int kFrameTimeZOrder = 100000;  // over every screen and panel
  static constexpr int kFrameTimeWindow = 60;      // frames the mean and worst are taken over

  DesktopHabits() = default;
  ~DesktopHabits();
  DesktopHabits(const DesktopHabits&) = delete;
  DesktopHabits& operator=(const DesktopHabits&) = delete;

  /// The geometry kept in `folder`, or none (no file yet, or one that does
  /// not read as a geometry: then with a message).
  [[nodiscard]] static std::optional<qw::Platform::WindowGeometry> loadWindow(const std::string& folder);
  /// Replaces the file in `folder` at once (written beside, then renamed).
  static bool saveWindow(const std::string& folder, const qw::Platform::WindowGeometry& geometry);

  /// The M and F3 keys, heard on every screen until stop().
  void start();
  void stop();
  void toggleMute();
  void toggleFrameTimes();
  [[nodiscard]] bool isShowingFrameTimes() const { return showFrameTimes_; }
  /// The overlay's label while shown.
  [[nodiscard]] qw::Label* getFrameTimeLabel() const { return frameTimes_.get(); }

 private:
  void updateFrameTimes();

  qw::RefPtr<qw::EventListenerKeyboard> keys_;
  qw::RefPtr<qw::Label> frameTimes_;
  bool showFrameTimes_ = false;
  bool started_ = false;
  double samples_[kFrameTimeWindow] = {};
  int sampleCount_ = 0;
  int nextSample_ = 0;
  int framesShown_ = 0;
};

}  // namespace quizway
