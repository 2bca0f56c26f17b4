/*
 * Turns script text into a list of events sorted by frame and feeds them to the director while the
 * game runs. Parsing sits on the shared line reader: a line gives a frame number and a command,
 * and the first fault discards the whole script. Once started, the script queues the events of
 * frame 1 at once, and a scheduled callback then queues those of each later frame one frame ahead.
 * The name tables serve both directions, from text to engine values here and back to text for the
 * recorder.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "app/ScriptLines.h"
#include "engine/Director.h"
#include "engine/FileRead.h"
#include "engine/Scheduler.h"

namespace quizway {

namespace {
// start and stop must pass the same key and target, or the callback would stay scheduled.
const char* kScriptKey = "quizway.inputScript";
// Far beyond any run (a day at 60 frames a second is about 5 million), and
// low enough that the frame after it, where a tap lifts, cannot wrap to 0.
constexpr uint64_t kLastFrame = 4'294'967'295;

struct NamedKey {
  const char* name;
  qw::KeyCode key;
};
// Read in both directions, so a key added here can be recorded as well as replayed. The key list
// in parse's error text is written by hand and has to follow.
constexpr NamedKey kKeyNames[] = {
    {"back", qw::KeyCode::Back},   {"home", qw::KeyCode::Home}, {"enter", qw::KeyCode::Enter},
    {"space", qw::KeyCode::Space}, {"left", qw::KeyCode::Left}, {"right", qw::KeyCode::Right},
    {"up", qw::KeyCode::Up},       {"down", qw::KeyCode::Down}, {"f", qw::KeyCode::F},
    {"j", qw::KeyCode::J},         {"m", qw::KeyCode::M},       {"f3", qw::KeyCode::F3},
};

// The touch events by their script word; the recorder writes the same words.
struct NamedPhase {
  const char* name;
  qw::TouchPhase phase;
};
constexpr NamedPhase kTouchWords[] = {
    {"down", qw::TouchPhase::Began},
    {"move", qw::TouchPhase::Moved},
    {"up", qw::TouchPhase::Ended},
    {"cancel", qw::TouchPhase::Cancelled},
};

std::optional<qw::TouchPhase> touchPhaseFromWord(const std::string& word) {
  for (const NamedPhase& named : kTouchWords) {
    if (word == named.name) return named.phase;
  }
  return std::nullopt;
}

// A word that is no finite number ("nan" and "inf" read as numbers but
// name no place on the screen) is left in the stream, for the next reader or
// the check for unexpected words.
bool readFloat(std::istringstream& in, float& out) {
  // The place before the word, so that a refused word can be given back.
  const std::streampos before = in.tellg();
  std::string word;
  if (!(in >> word)) return false;
  const char* end = word.data() + word.size();
  float value = 0.0f;
  auto [ptr, ec] = std::from_chars(word.data(), end, value);
  // The number must use up the whole word: "12px" reads as 12 but leaves ptr short of the end and
  // is refused.
  if (ec == std::errc() && ptr == end && std::isfinite(value)) {
    out = value;
    return true;
  }
  // Gives the word back: for "wheel 1 abc" the caller reads abc again to name it in its error.
  in.clear();
  in.seekg(before);
  return false;
}
}  // namespace

std::optional<InputScript> InputScript::parse(const std::string& text, std::string& error) {
  InputScript script;
  const bool read = readScriptLines(
      text, error, [&](int, const std::string& frameText, std::istringstream& in) -> LineFault {
        auto fail = [](const std::string& what) { return LineFault(what); };
        uint64_t frame = 0;
        auto [ptr, ec] = std::from_chars(frameText.data(), frameText.data() + frameText.size(), frame);
        // The number must fill the word and lie in range: "5x" stops before its end, "-1" does not
        // read as unsigned, and 0 is refused because frames count from 1.
        if (ec != std::errc() || ptr != frameText.data() + frameText.size() || frame == 0 ||
            frame > kLastFrame) {
          return fail("expected a frame number from 1 to " + std::to_string(kLastFrame) + ", found \"" +
                      frameText + "\"");
        }
        std::string command;
        if (!(in >> command)) return fail("a frame number needs an event after it");

        ScriptEvent event;
        event.frame = frame;
        const std::optional<qw::TouchPhase> touchPhase = touchPhaseFromWord(command);
        if (command == "tap" || touchPhase) {
          if (!readFloat(in, event.location.x) || !readFloat(in, event.location.y)) {
            return fail(command + " needs X and Y in design points, finite numbers");
          }
          std::string id;
          // Without an id touchId stays 0. One too large for an int is refused like a word that is
          // no number.
          if (in >> id) {
            auto [idEnd, idError] = std::from_chars(id.data(), id.data() + id.size(), event.touchId);
            if (idError != std::errc() || idEnd != id.data() + id.size() || event.touchId < 0) {
              return fail("the finger id must be a whole number, found \"" + id + "\"");
            }
          }
          if (command == "tap") {
            event.phase = qw::TouchPhase::Began;
            // A tap becomes two events: "10 tap 50 60" stores Began at frame 10 here, and the same
            // event, changed to Ended at frame 11, goes through the common push_back at the end.
            script.events_.push_back(event);
            event.frame = frame + 1;
            event.phase = qw::TouchPhase::Ended;
          } else {
            event.phase = *touchPhase;
          }
        } else if (command == "key") {
          std::string name;
          in >> name;
          // A missing name leaves the text empty, which matches no key and so ends in the same
          // error.
          std::optional<qw::KeyCode> key = keyFromName(name);
          if (!key) {
            return fail("key takes back, home, enter, space, left, right, up, down, f, j, m or f3, found \"" +
                        name + "\"");
          }
          event.key = *key;
          event.kind = ScriptEvent::Kind::Key;
          std::string stroke;
          // Without this word the stroke stays PressAndRelease.
          if (in >> stroke) {
            if (stroke == "down") {
              event.stroke = ScriptEvent::KeyStroke::Press;
            } else if (stroke == "up") {
              event.stroke = ScriptEvent::KeyStroke::Release;
            } else {
              return fail("a key is pressed (down) or released (up), found \"" + stroke + "\"");
            }
          }
        } else if (command == "wheel") {
          event.kind = ScriptEvent::Kind::Wheel;
          if (!readFloat(in, event.scrollY)) return fail("wheel needs the steps DY, a finite number");
          std::vector<float> more;  // DX, then the pointer's X and Y
          // Takes up to three numbers and stops at the first word that is none. After DY, "2"
          // gives DX alone and "2 30 40" gives DX 2 at the point 30, 40; two numbers would be half
          // a point and are refused below.
          for (float value = 0.0f; more.size() < 3 && readFloat(in, value);) more.push_back(value);
          std::string word;
          // Names a bad DX only. After a good DX, a wrong next word is left for the check for
          // extra words.
          if (more.empty() && in >> word)
            return fail("wheel steps DX must be a finite number, found \"" + word + "\"");
          if (more.size() == 2) return fail("wheel takes the pointer as X and Y in design points after DX");
          if (!more.empty()) event.scrollX = more[0];
          if (more.size() == 3) event.location = {more[1], more[2]};
        } else if (command == "focus") {
          event.kind = ScriptEvent::Kind::Focus;
          std::string state;
          in >> state;
          if (state != "lost" && state != "gained")
            return fail("focus is lost or gained, found \"" + state + "\"");
          event.focused = state == "gained";
        } else {
          return fail("unknown event \"" + command + "\" (tap, down, move, up, cancel, key, wheel, focus)");
        }
        std::string extra;
        if (in >> extra) return fail("unexpected \"" + extra + "\" at the end");
        script.events_.push_back(event);
        return std::nullopt;
      });
  if (!read) return std::nullopt;
  // A tap's lift can stand ahead of later lines: "5 tap" followed by "5 key" stores frames 5, 6,
  // 5. The sort is stable so that events of one frame keep the script's order, and queueDue needs
  // the frames ascending.
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  return script;
}

const char* InputScript::keyName(qw::KeyCode key) {
  for (const NamedKey& named : kKeyNames) {
    if (named.key == key) return named.name;
  }
  return nullptr;
}

const char* InputScript::touchWord(qw::TouchPhase phase) {
  for (const NamedPhase& named : kTouchWords) {
    if (named.phase == phase) return named.name;
  }
  // A phase without an entry in the table is written as a lift.
  return "up";
}

std::optional<qw::KeyCode> InputScript::keyFromName(const std::string& name) {
  for (const NamedKey& named : kKeyNames) {
    if (name == named.name) return named.key;
  }
  return std::nullopt;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string& error) {
  std::string text;
  if (qw::readFileBytes(path, text, {.error = &error}) != qw::FileReadStatus::Ok) return std::nullopt;
  std::optional<InputScript> script = parse(text, error);
  if (!script) error = path + ", " + error;
  return script;
}

void InputScript::queueDue(uint64_t nextFrame) {
  qw::Director& director = qw::Director::getInstance();
  // The list is sorted, so the first event not yet due ends the loop. next_ only moves forward
  // here, which queues an event once per start.
  while (next_ < events_.size() && events_[next_].frame <= nextFrame) {
    const ScriptEvent& e = events_[next_++];
    switch (e.kind) {
      case ScriptEvent::Kind::Touch:
        director.queueTouch(e.phase, e.touchId, e.location);
        break;
      case ScriptEvent::Kind::Key:
        // The two tests overlap: PressAndRelease passes both, so its press is queued right before
        // its release, for the same frame.
        if (e.stroke != ScriptEvent::KeyStroke::Release) director.queueKey(e.key, true);
        if (e.stroke != ScriptEvent::KeyStroke::Press) director.queueKey(e.key, false);
        break;
      case ScriptEvent::Kind::Wheel:
        director.queueMouseScroll(e.scrollX, e.scrollY, e.location);
        break;
      case ScriptEvent::Kind::Focus:
        director.queueFocus(e.focused);
        break;
    }
  }
}

// The scheduled callback holds this object's address, so the script must be neither moved nor
// destroyed between start and stop.
void InputScript::start() {
  qw::Director& director = qw::Director::getInstance();
  next_ = 0;
  firstFrame_ = director.getTotalFrames();
  queueDue(1);  // events of frame 1 are dispatched by the first frame itself
  // Queued during frame k's scheduler run, an event is dispatched at the start
  // of frame k + 1.
  director.getScheduler()->schedule(
      [this](float) {
        // With firstFrame_ at 100 and the count still 100, frame 1 is running and the events of
        // frame 2 are queued.
        uint64_t ran = qw::Director::getInstance().getTotalFrames() - firstFrame_ + 1;  // frame running now
        queueDue(ran + 1);
      },
      this, 0.0f, qw::Scheduler::kRepeatForever, 0.0f, kScriptKey);
}

void InputScript::stop() { qw::Director::getInstance().getScheduler()->unschedule(kScriptKey, this); }

}  // namespace quizway
