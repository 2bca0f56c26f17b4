#include "app/AutoPlayMap.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <sstream>
#if defined(__SANITIZE_ADDRESS__)
#include <unistd.h>
#endif

#include "app/AutoPlay.h"
#include "app/ScriptLines.h"
#include "data/DataShared.h"
#include "data/ProgressKeys.h"
#include "engine/Assert.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Screenshot.h"
#include "engine/SettingsStore.h"
#include "engine/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "levelkit/LHNodeProtocol.h"
#include "levelkit/LHScene.h"
#include "levelkit/LHUINode.h"
#include "screens/CharacterShop.h"
#include "screens/GameScene.h"
#include "screens/MapScene.h"
#include "screens/Report.h"
#include "screens/Result.h"
#include "screens/Settings.h"

namespace quizway {

namespace {
constexpr int kGestureTouchId = 8;      // the bot's taps use 7, scripts 0
constexpr float kMapSettle = 1.4f;      // the snap starts 0.2 s after entering and lasts 1 s
constexpr float kPanelSettle = 1.4f;    // the slowest slide-in takes 1.2 s
constexpr float kResultSettle = 3.0f;   // stars, gem and buttons are in place
constexpr float kStepPause = 0.15f;     // between two steps on one screen
constexpr float kVisibleLow = 100.0f;   // the map's bottom bar ends about here
constexpr float kVisibleHigh = 590.0f;  // and its top bar begins here
constexpr float kLongestDrag = 240.0f;  // points a single drag of the map moves
constexpr int kDragFrames = 12;
constexpr float kAfterGesture = 0.5f;   // a page turn takes 0.3 s after the finger leaves
constexpr int kPanelTag = 21;           // every overlay panel but the continue offer
constexpr float kPlayTimeout = 600.0f;  // a whole level with every statement judged

// Every few plays the endless bot, back on the map, goes round the side
// screens as a player does between levels: the gem shop, the characters (a
// page turned, then the back key), the settings (both volumes moved, the
// language switched), the home key and the exit message turned down, then
// plays on. A lost play's result screen, as often, opens the question report
// and comes back.
constexpr const char* kMapDetour =
    "map tap shop\n"
    "shop tap ShopExit\n"
    "map tap chaShop\n"
    "characters swipe left\n"
    "characters key back\n"
    "map tap settings\n"
    "settings slide Audio 70\n"
    "settings slide Music 30\n"
    "settings tap Lang\n"
    "settings tap settings\n"
    "map key home\n"
    "map key back\n"
    "message tap mExit\n";
constexpr const char* kResultDetour =
    "result tap ReportQ\n"
    "report tap back2\n";
constexpr int kPlaysBetweenDetours = 6;

// The kind of the running screen, as a tour names it ("" for the others).
std::string screenName(qw::Scene* scene) {
  if (dynamic_cast<MapScene*>(scene)) return "map";
  if (dynamic_cast<GameScene*>(scene)) return "game";
  if (dynamic_cast<Result*>(scene)) return "result";
  if (dynamic_cast<Report*>(scene)) return "report";
  if (dynamic_cast<CharacterShop*>(scene)) return "characters";
  if (dynamic_cast<Settings*>(scene)) return "settings";
  return {};
}

// The panel asset of that name on the scene's UI layer, the newest first.
qw::Node* panelNamed(qw::Scene* scene, const std::string& name) {
  auto* kit = dynamic_cast<LHScene*>(scene);
  qw::Node* ui = kit ? kit->getUINode() : nullptr;
  if (!ui) return nullptr;
  const std::vector<qw::Node*>& children = ui->getChildren();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if ((*it)->getName() == name) return *it;
  }
  return nullptr;
}

const char* panelAssetName(const std::string& where) {
  if (where == "shop") return "Shop";
  if (where == "message") return "Message";
  return nullptr;
}

bool isShown(const qw::Node* node) {
  for (const qw::Node* n = node; n; n = n->getParent()) {
    if (!n->isVisible() || n->getScaleX() == 0.0f || n->getScaleY() == 0.0f) return false;
  }
  return node != nullptr;
}

// By engine name first (the buttons the screens made keep their names), shown
// nodes only; then through the kit's lookup (panel buttons).
qw::Node* findNamed(qw::Node* root, const std::string& name) {
  if (!root) return nullptr;
  std::vector<qw::Node*> stack{root};
  while (!stack.empty()) {
    qw::Node* node = stack.back();
    stack.pop_back();
    if (node != root && node->getName() == name && isShown(node)) return node;
    const std::vector<qw::Node*>& children = node->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  const LHNodeProtocol* kit = LHGetNodeProtocol(root);
  return kit ? kit->getChildNodeWithName(name) : nullptr;
}

qw::Vec2 centreOf(const qw::Node* node) {
  const qw::Size size = node->getContentSize();
  return node->convertToWorldSpace({size.width / 2.0f, size.height / 2.0f});
}

std::string languageCode() {
  switch (DataShared::getInstance().language) {
    case DataShared::kArabic:
      return "ar";
    case DataShared::kTurkish:
      return "tr";
    default:
      return "en";
  }
}

std::optional<double> number(const std::string& text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// A drag of the bot's second finger, one touch event a frame.
class Gestures {
 public:
  void drag(qw::Vec2 from, qw::Vec2 to, int frames) {
    events_.push_back({qw::TouchPhase::Began, from});
    for (int i = 1; i <= frames; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(frames);
      events_.push_back({qw::TouchPhase::Moved, from + (to - from) * t});
    }
    events_.push_back({qw::TouchPhase::Ended, to});
  }
  /// Sends the next event; false when none was pending.
  bool pump() {
    if (events_.empty()) return false;
    qw::Director::getInstance().queueTouch(events_.front().phase, kGestureTouchId, events_.front().at);
    events_.pop_front();
    return true;
  }
  [[nodiscard]] bool busy() const { return !events_.empty(); }

 private:
  struct Event {
    qw::TouchPhase phase;
    qw::Vec2 at;
  };
  std::deque<Event> events_;
};

// Taps `level`'s button once it is in sight; drags the map towards it first.
// Answers whether it tapped.
bool tapLevel(MapScene& map, int level, AutoPlay& bot, Gestures& gestures) {
  qw::Node* node = map.getLevelNode(level);
  if (!node) return false;
  const qw::Vec2 at = centreOf(node);
  const qw::Size screen = map.getContentSize();
  if (at.y >= kVisibleLow && at.y <= kVisibleHigh) {
    bot.tapNode(node);
    return true;
  }
  const float middle = screen.height / 2.0f;
  const float shift = std::clamp(middle - at.y, -kLongestDrag, kLongestDrag);
  gestures.drag({screen.width / 2.0f, middle - shift / 2.0f}, {screen.width / 2.0f, middle + shift / 2.0f},
                kDragFrames);
  return false;
}
}  // namespace

namespace {
// Under the address sanitizer the resident size is mostly the sanitizer's
// own (freed memory waits in a 256 MB quarantine, and its allocator keeps
// what it mapped), so with QUIZWAY_HEAP_TRACE=1 each play also says how many
// bytes the game holds; the soak script follows that too. QUIZWAY_HEAP_TRACE=N
// (N > 1) adds, every N plays, the sanitizer's own breakdown (per size class
// mapped and in use, large chunks, quarantine, stack depot) and the resident
// size, to find what grows.
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's runtime has them; not every compiler installs its header.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
extern "C" void __asan_print_accumulated_stats();
#endif

void traceHeap(int plays) {
#if defined(__SANITIZE_ADDRESS__)
  static const int every = [] {
    const char* flag = std::getenv("QUIZWAY_HEAP_TRACE");
    return flag ? std::atoi(flag) : 0;
  }();
  if (every <= 0) return;
  std::fprintf(stderr, "heap: %zu bytes in use\n", __sanitizer_get_current_allocated_bytes());
  if (every > 1 && plays % every == 0) {
    long pages = 0, residentPages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(statm, "%ld %ld", &pages, &residentPages) != 2) residentPages = 0;
      std::fclose(statm);
    }
    std::fprintf(stderr, "allocator stats after play %d, resident %ld KiB:\n", plays,
                 residentPages * (sysconf(_SC_PAGESIZE) / 1024));
    __asan_print_accumulated_stats();
  }
#else
  (void)plays;
#endif
}
}  // namespace

void WorldRun::playEnded(int level, bool won, uint64_t frame) {
  ++plays_;
  if (won) won_ = std::max(won_, level);
  check();
  qw::SettingsStore& store = *qw::SettingsStore::getInstance();
  const int stars = level >= 1 && level <= progress::kLevelCount
                        ? store.getIntegerForKey(progress::starsForLevel(level))
                        : 0;
  std::printf("level %d %s, stars %d, gems %d, frame %llu\n", level, won ? "won" : "lost", stars,
              store.getIntegerForKey(progress::kGems), static_cast<unsigned long long>(frame));
  std::fflush(stdout);
  traceHeap(plays_);
  if (reachedTheEnd()) qw::Director::getInstance().end();
}

void WorldRun::check() {
  qw::SettingsStore& store = *qw::SettingsStore::getInstance();
  const int yourLevel = store.getIntegerForKey(progress::kYourLevel);
  if (yourLevel < yourLevel_)
    broken_.push_back("Your-Level went back from " + std::to_string(yourLevel_) + " to " +
                      std::to_string(yourLevel));
  yourLevel_ = std::max(yourLevel_, yourLevel);
  const int gems = store.getIntegerForKey(progress::kGems);
  if (gems < 0) broken_.push_back("gems are " + std::to_string(gems));
  stars_.resize(progress::kLevelCount + 1, 0);
  for (int level = 1; level <= progress::kLevelCount; ++level) {
    const int stars = store.getIntegerForKey(progress::starsForLevel(level));
    if (stars < stars_[static_cast<size_t>(level)])
      broken_.push_back("the stars of level " + std::to_string(level) + " went down from " +
                        std::to_string(stars_[static_cast<size_t>(level)]) + " to " + std::to_string(stars));
    stars_[static_cast<size_t>(level)] = std::max(stars_[static_cast<size_t>(level)], stars);
  }
}

namespace {
std::shared_ptr<Tour> makeDetour(const char* text) {
  std::string error;
  std::optional<Tour> parsed = Tour::parse(text, error);
  QW_ASSERT(parsed, "a side-screen round of the bot does not parse");
  return std::make_shared<Tour>(std::move(*parsed));
}
}  // namespace

bool WorldRun::detourFailed() const {
  return std::any_of(detours_.begin(), detours_.end(), [](const auto& detour) { return detour->failed(); });
}

std::shared_ptr<WorldRun> addWorldSteps(AutoPlay& bot, int lastLevel) {
  auto gestures = std::make_shared<Gestures>();
  auto entered = std::make_shared<std::pair<qw::WeakPtr<qw::Scene>, double>>(nullptr, 0.0);
  auto world = std::make_shared<WorldRun>(lastLevel);
  // The result screen whose play has been counted; the one made again when
  // the report closes shows the same play.
  auto counted = std::make_shared<qw::WeakPtr<qw::Scene>>(nullptr);
  auto reportOpened = std::make_shared<bool>(false);
  auto mapDetour = makeDetour(kMapDetour);
  auto resultDetour = makeDetour(kResultDetour);
  world->addDetour(mapDetour);
  world->addDetour(resultDetour);
  auto nextDetourAt = std::make_shared<int>(kPlaysBetweenDetours);
  auto nextReportAt = std::make_shared<int>(kPlaysBetweenDetours / 2);
  bot.addScreenStep([gestures, entered, world, counted, reportOpened, mapDetour, resultDetour, nextDetourAt,
                     nextReportAt](qw::Scene* scene, AutoPlay& self) {
    if (gestures->pump()) return true;
    // A round's own step, after this one, leads while it runs.
    if (mapDetour->running() || resultDetour->running()) return false;
    const std::string name = screenName(scene);
    if (name != "map" && name != "result") return false;
    if (entered->first.get() != scene) *entered = {scene, self.now()};
    const double shown = self.now() - entered->second;
    if (name == "map") {
      auto* map = static_cast<MapScene*>(scene);
      qw::Node* ui = map->getUINode();
      if (shown < kMapSettle || (ui && ui->getChildByTag(kPanelTag))) return true;
      if (world->getPlays() >= *nextDetourAt) {
        *nextDetourAt = world->getPlays() + kPlaysBetweenDetours;
        mapDetour->restart(self.now());
        return true;
      }
      const int stored = qw::SettingsStore::getInstance()->getIntegerForKey(progress::kYourLevel);
      if (tapLevel(*map, MapScene::shownYourLevel(stored) + 1, self, *gestures)) entered->second = self.now();
      return true;
    }
    auto* result = static_cast<Result*>(scene);
    if (shown < kResultSettle) return true;
    const bool won = DataShared::getInstance().levelWon;
    if (counted->get() != scene && *reportOpened) {
      *counted = scene;
      *reportOpened = false;
    }
    if (counted->get() != scene) {
      *counted = scene;
      world->playEnded(DataShared::getInstance().currentLevel, won,
                       qw::Director::getInstance().getTotalFrames());
      if (world->reachedTheEnd()) return true;
      // The report shows the statement a play was lost on.
      if (!won && world->getPlays() >= *nextReportAt) {
        *nextReportAt = world->getPlays() + kPlaysBetweenDetours;
        resultDetour->restart(self.now());
        *reportOpened = true;
        return true;
      }
    }
    qw::ui::Button* next = result->getButton("Next");
    if (won && next && next->getOpacity() > 0) {
      self.tapNode(next);
    } else if (qw::ui::Button* back = result->getButton("back2")) {
      self.tapNode(back);
    }
    entered->second = self.now();
    return true;
  });
  mapDetour->attach(bot, "", true);
  resultDetour->attach(bot, "", true);
  return world;
}

// --- tours -----------------------------------------------------------------------

struct Tour::Progress {
  std::vector<Step> steps;
  size_t next = 0;
  bool failed = false;
  std::string shotsFolder;
  Gestures gestures;
  // Weak: a new screen or panel may be made where a freed one stood.
  qw::WeakPtr<qw::Scene> seenScene;
  double sceneSince = 0.0;
  qw::WeakPtr<qw::Node> seenPanel;
  double panelSince = 0.0;
  double stepSince = 0.0;
  double pauseUntil = 0.0;
  bool waitStarted = false;
  bool holdingGame = false;  // this tour holds the bot's game step
  bool endWhenDone = false;

  void holdGame(AutoPlay& bot, bool hold) {
    if (hold == holdingGame) return;
    holdingGame = hold;
    bot.holdGame(hold);
  }

  void fail(const Step& step, const std::string& why) {
    qw::log("tour: line %d (%s %s): %s", step.line, step.where.c_str(), step.action.c_str(), why.c_str());
    failed = true;
    qw::Director::getInstance().end();
  }
  void done(double now) {
    ++next;
    if (endWhenDone && next == steps.size()) qw::Director::getInstance().end();
    stepSince = now;
    pauseUntil = now + kStepPause;
    waitStarted = false;
  }
  bool frame(qw::Scene* scene, AutoPlay& bot);
  bool act(const Step& step, qw::Scene* scene, qw::Node* panel, AutoPlay& bot);
};

std::optional<Tour> Tour::parse(const std::string& text, std::string& error) {
  static const std::vector<std::string> places{"map",        "game",     "result", "report",
                                               "characters", "settings", "shop",   "message"};
  static const std::vector<std::pair<std::string, size_t>> actions{
      {"tap", 1}, {"tap-level", 1}, {"play", 0},       {"lose", 0}, {"swipe", 1}, {"slide", 2},
      {"key", 1}, {"expect", 2},    {"expect-won", 1}, {"shot", 1}, {"wait", 1}};
  Tour tour;
  const bool read = readScriptLines(
      text, error, [&](int number, const std::string& where, std::istringstream& in) -> LineFault {
        auto fail = [](const std::string& what) { return LineFault(what); };
        Step step;
        step.line = number;
        step.where = where;
        if (std::find(places.begin(), places.end(), step.where) == places.end())
          return fail("unknown screen or panel \"" + step.where + "\"");
        if (!(in >> step.action)) return fail("a screen needs an action after it");
        auto known = std::find_if(actions.begin(), actions.end(),
                                  [&](const auto& a) { return a.first == step.action; });
        if (known == actions.end()) return fail("unknown action \"" + step.action + "\"");
        for (std::string word; in >> word;) step.arguments.push_back(word);
        if (step.arguments.size() != known->second)
          return fail(step.action + " takes " + std::to_string(known->second) + " argument(s)");
        tour.steps_.push_back(std::move(step));
        return std::nullopt;
      });
  if (!read) return std::nullopt;
  return tour;
}

std::optional<Tour> Tour::load(const std::string& path, std::string& error) {
  std::ifstream file(path);
  if (!file) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  std::stringstream text;
  text << file.rdbuf();
  std::optional<Tour> tour = parse(text.str(), error);
  if (!tour) error = path + ": " + error;
  return tour;
}

void Tour::attach(AutoPlay& bot, const std::string& shotsFolder, bool idle, bool endWhenDone) {
  progress_ = std::make_shared<Progress>();
  progress_->steps = steps_;
  if (idle) progress_->next = steps_.size();
  progress_->endWhenDone = endWhenDone;
  progress_->shotsFolder = shotsFolder;
  std::shared_ptr<Progress> progress = progress_;
  bot.addScreenStep([progress](qw::Scene* scene, AutoPlay& self) { return progress->frame(scene, self); });
}

size_t Tour::stepsDone() const { return progress_ ? progress_->next : 0; }
bool Tour::failed() const { return progress_ && progress_->failed; }
bool Tour::running() const {
  return progress_ && !progress_->failed && progress_->next < progress_->steps.size();
}
void Tour::restart(double now) {
  if (!progress_ || progress_->failed) return;
  progress_->next = 0;
  progress_->stepSince = now;
  progress_->pauseUntil = now;
  progress_->waitStarted = false;
}
bool Tour::finished() const {
  return progress_ && !progress_->failed && progress_->next == progress_->steps.size();
}

bool Tour::Progress::frame(qw::Scene* scene, AutoPlay& bot) {
  if (failed || next >= steps.size()) {
    holdGame(bot, false);
    return false;
  }
  const Step& step = steps[next];
  const bool playing = step.action == "play" || step.action == "lose";
  // The bot plays only the plays the tour asks for: a wait or a picture on
  // the game screen finds the statement as the game left it.
  holdGame(bot, step.where == "game" && !playing);
  const double now = bot.now();
  if (scene != seenScene.get()) {
    seenScene = scene;
    sceneSince = now;
  }
  if (gestures.pump()) {
    // What a drag moves (a page, a slider) settles before the next step.
    if (!gestures.busy()) pauseUntil = now + kAfterGesture;
    return true;
  }
  if (now - stepSince > (playing ? kPlayTimeout : kStepTimeout)) {
    fail(step, "its screen did not come up in time");
    return true;
  }
  if (now < pauseUntil) return true;

  // The bot's own game step plays; these two only say how it should judge.
  if (playing) {
    if (!waitStarted) {
      bot.setAccuracy(step.action == "play" ? 1.0 : 0.0);
      waitStarted = true;
    }
    if (dynamic_cast<Result*>(scene)) done(now);
    return dynamic_cast<Result*>(scene) != nullptr;
  }

  qw::Node* panel = nullptr;
  if (const char* asset = panelAssetName(step.where)) {
    panel = panelNamed(scene, asset);
    if (panel != seenPanel.get()) {
      seenPanel = panel;
      panelSince = now;
    }
    if (!panel || now - panelSince < kPanelSettle) return true;
  } else {
    if (screenName(scene) != step.where) return false;
    // A panel that is closing still takes every touch until it is removed.
    auto* kit = dynamic_cast<LHScene*>(scene);
    if (kit && kit->getUINode() && kit->getUINode()->getChildByTag(kPanelTag)) return true;
    const float settle = step.where == "map"      ? kMapSettle
                         : step.where == "result" ? kResultSettle
                                                  : kSettleSeconds;
    if (now - sceneSince < settle) return true;
  }
  if (act(step, scene, panel, bot)) done(now);
  return true;
}

bool Tour::Progress::act(const Step& step, qw::Scene* scene, qw::Node* panel, AutoPlay& bot) {
  const std::vector<std::string>& args = step.arguments;
  const qw::Size screen = scene->getContentSize();
  if (step.action == "tap") {
    qw::Node* node = findNamed(panel ? panel : scene, args[0]);
    if (!node) {
      fail(step, "no node \"" + args[0] + "\" on show");
      return false;
    }
    bot.tapNode(node);
    return true;
  }
  if (step.action == "tap-level") {
    auto* map = dynamic_cast<MapScene*>(scene);
    const std::optional<double> level = number(args[0]);
    if (!map || !level || !map->getLevelNode(static_cast<int>(*level))) {
      fail(step, "the map has no level " + args[0]);
      return false;
    }
    return tapLevel(*map, static_cast<int>(*level), bot, gestures);
  }
  if (step.action == "swipe") {
    const float sign = args[0] == "left" ? -1.0f : 1.0f;
    const qw::Vec2 middle{screen.width / 2.0f, screen.height / 2.4f};
    gestures.drag(middle - qw::Vec2{sign * 50.0f, 0.0f}, middle + qw::Vec2{sign * 50.0f, 0.0f}, 6);
    return true;
  }
  if (step.action == "slide") {
    qw::Node* holder = findNamed(scene, args[0]);
    qw::ui::Slider* slider = nullptr;
    for (qw::Node* child : holder ? holder->getChildren() : std::vector<qw::Node*>{}) {
      if ((slider = dynamic_cast<qw::ui::Slider*>(child))) break;
    }
    const std::optional<double> percent = number(args[1]);
    if (!slider || !percent) {
      fail(step, "no slider in \"" + args[0] + "\"");
      return false;
    }
    const qw::Rect track = slider->getTrackSprite()->getBoundingBox();
    auto along = [&](double share) {
      return slider->convertToWorldSpace({track.origin.x + track.size.width * static_cast<float>(share),
                                          track.origin.y + track.size.height / 2.0f});
    };
    const float range = slider->getMaximumValue() - slider->getMinimumValue();
    const double from = range > 0.0f ? (slider->getValue() - slider->getMinimumValue()) / range : 0.0;
    gestures.drag(along(from), along(std::clamp(*percent / 100.0, 0.0, 1.0)), 8);
    return true;
  }
  if (step.action == "key") {
    const qw::KeyCode key = args[0] == "home" ? qw::KeyCode::Home : qw::KeyCode::Back;
    qw::Director::getInstance().queueKey(key, true);
    qw::Director::getInstance().queueKey(key, false);
    return true;
  }
  if (step.action == "expect") {
    const std::optional<double> want = number(args[1]);
    const double have = qw::SettingsStore::getInstance()->getDoubleForKey(args[0]);
    if (!want || std::fabs(have - *want) > 1e-4) {
      fail(step, args[0] + " reads " + std::to_string(have) + ", not " + args[1]);
      return false;
    }
    return true;
  }
  if (step.action == "expect-won") {
    if (DataShared::getInstance().levelWon != (args[0] == "yes")) {
      fail(step, std::string("the play was ") + (DataShared::getInstance().levelWon ? "won" : "lost"));
      return false;
    }
    return true;
  }
  if (step.action == "shot") {
    if (!shotsFolder.empty()) {
      const std::string path = shotsFolder + "/" + args[0] + "-" + languageCode() + ".png";
      if (!qw::Screenshot::saveLastFrame(path)) fail(step, "could not write " + path);
    }
    return true;
  }
  if (step.action == "wait") {
    const std::optional<double> seconds = number(args[0]);
    if (!waitStarted) {
      waitStarted = true;
      stepSince = bot.now();
    }
    return !seconds || bot.now() - stepSince >= *seconds;
  }
  fail(step, "cannot be done here");
  return false;
}

}  // namespace quizway
