/*
 * Turns the input the director dispatches into script text, one line an event. The file is opened
 * first and recording started after it; from then on an observer set on the director formats each
 * event and appends it, until stopping removes the observer and writes the frame total. Frame
 * numbers are relative to the director's count at the start, so they do not depend on how many
 * frames ran before.
 */
#include "app/InputRecorder.h"

#include <charconv>

#include "app/InputScript.h"
#include "engine/Log.h"

namespace quizway {

namespace {
// The shortest text that reads back as the same float, so a replay queues
// bit-identical points.
std::string exact(float value) {
  // 32 characters are enough for the shortest form of a float, such as -1.1754944e-38.
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::string("0");
}
}  // namespace

// The observer holds this object's address, so it has to leave the director before the object
// goes.
InputRecorder::~InputRecorder() { stop(); }

bool InputRecorder::open(const std::string& path, const std::string& replayHint, std::string& error) {
  out_.open(path, std::ios::out | std::ios::trunc);
  if (!out_) {
    error = "cannot write the recording " + path;
    return false;
  }
  path_ = path;
  out_ << "# quizway input recording; replay: " << replayHint << "\n" << std::flush;
  return true;
}

void InputRecorder::start() {
  // A second start must not move firstFrame_, or the numbering would begin again in the middle of
  // the file.
  if (!out_.is_open() || recording_) return;
  qw::Director& director = qw::Director::getInstance();
  // The observer runs at the start of a frame, before the frame count moves:
  // the first frame after start is frame 1, as for a script started here.
  firstFrame_ = director.getTotalFrames();
  recording_ = true;
  director.setInputObserver([this](const qw::Director::QueuedInput& event) {
    const uint64_t frame = qw::Director::getInstance().getTotalFrames() - firstFrame_ + 1;
    const std::string line = lineFor(frame, event);
    if (line.empty()) return;
    out_ << line << "\n" << std::flush;
    if (!out_) qw::log("InputRecorder: writing %s failed; the recording stops here", path_.c_str());
  });
}

void InputRecorder::stop() {
  // The destructor calls this after an explicit stop too; the second call then does nothing.
  if (!recording_) return;
  recording_ = false;
  qw::Director& director = qw::Director::getInstance();
  director.setInputObserver(nullptr);
  out_ << "# ran " << (director.getTotalFrames() - firstFrame_) << " frames\n";
  out_.close();
}

std::string InputRecorder::lineFor(uint64_t frame, const qw::Director::QueuedInput& event) {
  using Kind = qw::Director::QueuedInput::Kind;
  std::string line = std::to_string(frame) + " ";
  switch (event.kind) {
    case Kind::Touch:
      line += std::string(InputScript::touchWord(event.phase)) + " " + exact(event.location.x) + " " +
              exact(event.location.y) + " " + std::to_string(event.id);
      break;
    case Kind::Key: {
      const char* name = InputScript::keyName(event.key);
      // Drops the frame number already in the line as well; the observer skips an empty answer.
      if (!name) return {};
      line += std::string("key ") + name + (event.pressed ? " down" : " up");
      break;
    }
    case Kind::Scroll:
      // The vertical steps go first, because a script's wheel reads DY before DX.
      line += "wheel " + exact(event.scrollY) + " " + exact(event.scrollX) + " " + exact(event.location.x) +
              " " + exact(event.location.y);
      break;
    case Kind::Focus:
      line += event.pressed ? "focus gained" : "focus lost";
      break;
  }
  return line;
}

}  // namespace quizway
