/*
 * Gives the desktop build a remembered window, a mute key (M) and a frame time overlay (F3). The
 * window functions read and write a one-line text file in a given folder and do not depend on the
 * rest. Between start() and stop() a key listener and a scheduled callback are registered with the
 * Director; F3 flips a flag, and the callback, run every frame, does nothing until that flag is
 * set. The overlay's label is held here and moved to whichever scene is running.
 */
#include "app/DesktopHabits.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/DataShared.h"
#include "data/SoundMute.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/SettingsStore.h"

namespace quizway {

namespace {
constexpr const char* kScheduleKey = "quizway.frameTimes";
constexpr const char* kFallbackFont = "TitilliumWeb-Black.ttf";
constexpr float kFrameTimeFont = 14.0f;
// Listeners with a lower fixed priority are called earlier, hence the negative number.
constexpr int kKeyPriority = -10;   // before any screen: M and F3 mean the same everywhere
constexpr int kRefreshFrames = 15;  // the label's text changes four times a second
const qw::Color3B kFrameTimeColour{255, 255, 120};

std::string windowPath(const std::string& folder) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  return path + DesktopHabits::kWindowFile;
}
}  // namespace

// The key listener and the scheduled callback both capture `this`, so they must be gone before the
// object is.
DesktopHabits::~DesktopHabits() { stop(); }

// Returns nothing when the file is absent or malformed; only the malformed case is logged.
std::optional<qw::Platform::WindowGeometry> DesktopHabits::loadWindow(const std::string& folder) {
  const std::string path = windowPath(folder);
  std::ifstream in(path);
  if (!in) return std::nullopt;  // the first run
  qw::Platform::WindowGeometry geometry;
  int fullscreen = 0;
  std::string extra;
  // Reading one more word must fail, so "10 20 800 600 0" is accepted and "10 20 800 600 0 1" is
  // not. The position may be negative, but the size must be above zero.
  if (!(in >> geometry.x >> geometry.y >> geometry.width >> geometry.height >> fullscreen) || (in >> extra) ||
      geometry.width <= 0 || geometry.height <= 0 || (fullscreen != 0 && fullscreen != 1)) {
    qw::log("DesktopHabits: %s is not \"x y width height fullscreen\"; the window opens at its first size",
            path.c_str());
    return std::nullopt;
  }
  geometry.fullscreen = fullscreen == 1;
  return geometry;
}

bool DesktopHabits::saveWindow(const std::string& folder, const qw::Platform::WindowGeometry& geometry) {
  const std::string path = windowPath(folder);
  // The line goes to a neighbouring file first and is then renamed over the old one, so a failed
  // write leaves the last good geometry in place. Being in the same folder keeps the rename within
  // one file system.
  const std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << geometry.x << ' ' << geometry.y << ' ' << geometry.width << ' ' << geometry.height << ' '
        << (geometry.fullscreen ? 1 : 0) << '\n';
    // Output is buffered, so a full disk may only show at the flush. The enclosing block then
    // closes the stream before the rename.
    if (!out.flush()) {
      qw::log("DesktopHabits: cannot write %s", temporary.c_str());
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    qw::log("DesktopHabits: cannot replace %s: %s", path.c_str(), error.message().c_str());
    return false;
  }
  return true;
}

void DesktopHabits::start() {
  // A second start() would otherwise register the callbacks twice, while stop() could remove only
  // the latest listener.
  if (started_) return;
  started_ = true;
  keys_ = qw::EventListenerKeyboard::create();
  keys_->onKeyPressed = [this](qw::KeyCode key) {
    if (key == qw::KeyCode::M) toggleMute();
    if (key == qw::KeyCode::F3) toggleFrameTimes();
  };
  qw::Director& director = qw::Director::getInstance();
  director.getEventDispatcher()->addEventListenerWithFixedPriority(keys_.get(), kKeyPriority);
  // An interval of 0 means every frame. The key and `this` together identify the entry, and stop()
  // has to pass the same pair to remove it.
  director.getScheduler()->schedule([this](float) { updateFrameTimes(); }, this, 0.0f,
                                    qw::Scheduler::kRepeatForever, 0.0f, kScheduleKey);
}

void DesktopHabits::stop() {
  if (!started_) return;
  started_ = false;
  qw::Director& director = qw::Director::getInstance();
  director.getEventDispatcher()->removeEventListener(keys_.get());
  director.getScheduler()->unschedule(kScheduleKey, this);
  keys_.reset();
  if (frameTimes_) frameTimes_->removeFromParent();
  frameTimes_.reset();
  // Cleared so that a later start() begins with the overlay hidden.
  showFrameTimes_ = false;
}

void DesktopHabits::toggleMute() {
  qw::AudioEngine& audio = qw::AudioEngine::getInstance();
  // The new state is the opposite of what the audio engine reports; no copy of it is kept here
  // that could drift. The settings store is handed over along with it.
  setSoundMuted(audio, *qw::SettingsStore::getInstance(), !audio.isMuted());
}

void DesktopHabits::toggleFrameTimes() {
  showFrameTimes_ = !showFrameTimes_;
  // Old samples stay in the array, but with the count and the index back at 0 they are overwritten
  // before they are read again.
  sampleCount_ = 0;
  nextSample_ = 0;
  framesShown_ = 0;
  if (!showFrameTimes_) {
    if (frameTimes_) frameTimes_->removeFromParent();
    frameTimes_.reset();
  }
  // With `framesShown_` at 0 this call fills in the text at once, not up to 15 frames later. After
  // switching off it returns immediately.
  updateFrameTimes();
}

void DesktopHabits::updateFrameTimes() {
  if (!showFrameTimes_) return;
  qw::Director& director = qw::Director::getInstance();
  samples_[nextSample_] = director.getLastFrameWorkSeconds();
  // `samples_` is a ring: once it is full, each new sample replaces the oldest.
  nextSample_ = (nextSample_ + 1) % kFrameTimeWindow;
  sampleCount_ = std::min(sampleCount_ + 1, kFrameTimeWindow);

  qw::Scene* scene = director.getRunningScene();
  if (!frameTimes_) {
    const std::string& font = DataShared::getInstance().fontName;
    frameTimes_ = qw::Label::createWithSystemFont("", font.empty() ? kFallbackFont : font, kFrameTimeFont);
    frameTimes_->setName(kFrameTimeName);
    frameTimes_->setColor(kFrameTimeColour);
    // The anchor is the label's top left corner, so the position set below is a margin of 4 from
    // the left and top edges: at a visible height of 720 the top sits at 716.
    frameTimes_->setAnchorPoint({0.0f, 1.0f});
  }
  // Screens come and go; the overlay follows whichever is running.
  if (scene && frameTimes_->getParent() != scene) {
    frameTimes_->removeFromParent();
    const qw::Size visible = director.getVisibleSize();
    frameTimes_->setPosition({4.0f, visible.height - 4.0f});
    scene->addChild(frameTimes_.get(), kFrameTimeZOrder);
  }
  // Samples are taken every frame, but the text is rebuilt only when the counter is at 0, 15, 30
  // and so on, which keeps the figures readable.
  if (framesShown_++ % kRefreshFrames != 0) return;
  double sum = 0.0;
  double worst = 0.0;
  for (int i = 0; i < sampleCount_; ++i) {
    sum += samples_[i];
    worst = std::max(worst, samples_[i]);
  }
  // `nextSample_` already points past the newest sample, so this steps one back; adding the window
  // size first keeps the index from going negative when `nextSample_` is 0.
  const double last = samples_[(nextSample_ + kFrameTimeWindow - 1) % kFrameTimeWindow];
  const double dt = director.getDeltaTime();
  char text[128];
  // The milliseconds measure the work done in a frame, while the rate comes from the time between
  // frames, so 4 ms can stand beside 60 fps. `sampleCount_` is at least 1 here, as a sample was
  // added above.
  std::snprintf(text, sizeof text, "frame %.2f ms  mean %.2f  worst %.2f  %.0f fps", last * 1000.0,
                sum / sampleCount_ * 1000.0, worst * 1000.0, dt > 0.0 ? 1.0 / dt : 0.0);
  frameTimes_->setString(text);
}

}  // namespace quizway
