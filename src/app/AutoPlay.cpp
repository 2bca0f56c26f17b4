/*
 * Plays the running game through queued touches, taking at most one decision a frame. The
 * scheduled frame() first lifts a finger put down the frame before; otherwise it offers the scene
 * to the game step, then the result step, then the added steps, until one answers true. The game
 * step reads a statement's labels, fixes an answer and a time for it, and presses the button in a
 * later frame. All steps share one clock, one pending release and one waiting key, so a step
 * should tap at most once per call.
 */
#include "app/AutoPlay.h"

#include <cstdio>
#include <regex>

#include "data/DataShared.h"
#include "data/ProgressKeys.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Touch.h"
#include "engine/ui/Button.h"
#include "levelkit/LHScene.h"
#include "levelkit/LHUINode.h"
#include "panels/DeathTimer.h"
#include "screens/GameScene.h"
#include "screens/Result.h"

namespace quizway {

namespace {
constexpr const char* kBotKey = "autoplay";
constexpr double kFastestAnswer = 0.4;  // seconds from a statement's appearance
constexpr double kSlowestAnswer = 1.5;
constexpr float kResultSettleSeconds = 3.0f;  // the result screen's stars, gem and buttons are in place
constexpr float kPanelReadSeconds = 0.8f;
constexpr int kBotTouchId = 7;  // a finger no script uses

uint64_t frameNumber() { return qw::Director::getInstance().getTotalFrames(); }

// Walks up to the root: one hidden ancestor, or one scaled to zero on either axis, hides the node.
// Null counts as not shown; opacity is not looked at.
bool isShown(const qw::Node* node) {
  for (const qw::Node* n = node; n; n = n->getParent()) {
    if (!n->isVisible() || n->getScaleX() == 0.0f || n->getScaleY() == 0.0f) return false;
  }
  return node != nullptr;
}

// The continue offer's asset on the game's UI layer, when one is up.
qw::Node* findOffer(LHScene* scene) {
  qw::Node* ui = scene->getUINode();
  return ui ? ui->getChildByName("DeathTimer") : nullptr;
}
}  // namespace

AutoPlay::AutoPlay(Options options) : options_(options), random_(options.seed) {}

AutoPlay::~AutoPlay() { stop(); }

void AutoPlay::start() {
  clock_ = 0.0;
  // The callback captures this, so the destructor has to unschedule it; stop() finds it by the
  // same key and target.
  qw::Director::getInstance().getScheduler()->schedule([this](float dt) { frame(dt); }, this, 0.0f,
                                                       qw::Scheduler::kRepeatForever, 0.0f, kBotKey);
}

void AutoPlay::stop() { qw::Director::getInstance().getScheduler()->unschedule(kBotKey, this); }

void AutoPlay::addScreenStep(ScreenStep step) { steps_.push_back(std::move(step)); }

void AutoPlay::tap(qw::Vec2 worldPoint) {
  qw::Director::getInstance().queueTouch(qw::TouchPhase::Began, kBotTouchId, worldPoint);
  // The release is kept for the next frame() and lands on the same point even if the node has
  // moved by then.
  pendingRelease_ = worldPoint;
}

void AutoPlay::tapNode(const qw::Node* node) {
  if (!node) return;
  const qw::Size size = node->getContentSize();
  tap(node->convertToWorldSpace({size.width / 2.0f, size.height / 2.0f}));
}

// Only the latest key is remembered, so two keys used in turn keep restarting each other. A key
// first asked at clock 5.0 with 0.8 seconds answers true from 5.8 on, and stays true until another
// key is asked or the key is cleared.
bool AutoPlay::waited(const std::string& key, float seconds) {
  if (key != waitKey_) {
    waitKey_ = key;
    waitStart_ = clock_;
  }
  return clock_ - waitStart_ >= seconds;
}

double AutoPlay::uniform(double low, double high) {
  return std::uniform_real_distribution<double>(low, high)(random_);
}

bool AutoPlay::chance(double probability) {
  // The certain cases take no draw, so an accuracy of 1 or 0 is exact and leaves the random
  // sequence untouched.
  if (probability >= 1.0) return true;
  if (probability <= 0.0) return false;
  return uniform(0.0, 1.0) < probability;
}

void AutoPlay::frame(float dt) {
  clock_ += dt;
  if (pendingRelease_) {
    qw::Director::getInstance().queueTouch(qw::TouchPhase::Ended, kBotTouchId, *pendingRelease_);
    pendingRelease_.reset();
    return;  // one gesture at a time
  }
  qw::Scene* scene = qw::Director::getInstance().getRunningScene();
  if (!scene) return;
  if (stepGame(scene) || stepResult(scene)) return;
  for (ScreenStep& step : steps_) {
    if (step(scene, *this)) return;
  }
}

std::optional<bool> AutoPlay::readTruth(qw::Scene* scene) {
  auto* game = dynamic_cast<GameScene*>(scene);
  if (!game || !game->getLine2Label()) return std::nullopt;
  DataShared& data = DataShared::getInstance();
  const std::string line1 = game->getLine1Label()->getString();
  const std::string line2 = game->getLine2Label()->getString();
  qw::Sprite* picture = game->getQuestionPicture();

  std::smatch a;
  std::smatch b;
  static const std::regex sum(R"(^(-?\d+) ([-+x/]) (-?\d+)$)");
  static const std::regex shown(R"(^= (-?\d+)$)");
  if (!picture && std::regex_match(line1, a, sum) && std::regex_match(line2, b, shown)) {
    // "7 x 8" with "= 54" gives 56 against 54, so the statement is false. Division drops the
    // remainder: "7 / 2" with "= 3" counts as true. A zero divisor has no value, and the caller
    // then guesses.
    long x = std::stol(a[1]);
    long y = std::stol(a[3]);
    long value = 0;
    switch (a[2].str()[0]) {
      case '+':
        value = x + y;
        break;
      case '-':
        value = x - y;
        break;
      case 'x':
        value = x * y;
        break;
      default:
        if (y == 0) return std::nullopt;
        value = x / y;
        break;
    }
    return value == std::stol(b[1]);
  }
  static const std::regex compare(R"(^(\d+) (.+) $)");
  static const std::regex other(R"(^ (\d+)$)");
  if (!picture && std::regex_match(line1, a, compare) && std::regex_match(line2, b, other)) {
    long x = std::stol(a[1]);
    long y = std::stol(b[1]);
    // The word is compared with the current texts for larger and smaller; if it is neither, the
    // lines are looked up as a fact below.
    if (a[2] == data.getTextName("larger")) return x > y;
    if (a[2] == data.getTextName("smaller")) return x < y;
  }

  // A fact: the player knows the round's questions.
  qw::SpriteFrameCache& frames = qw::SpriteFrameCache::getInstance();
  for (const qw::Value& entry : data.pool) {
    if (!entry.isMap()) continue;
    const qw::ValueMap& record = entry.asValueMap();
    if (record["Answer Line 2"].asString() != line2) continue;
    if (picture) {
      // Picture questions hold "{}" as their first line, so they are told apart by the sprite
      // frame, compared by pointer.
      if (record["Answer Line 1"].asString() != "{}") continue;
      if (frames.getSpriteFrameByName(record["Image"].asString() + ".png") != picture->getSpriteFrame())
        continue;
    } else if (record["Answer Line 1"].asString() != line1) {
      continue;
    }
    return record["Correct Answer"].asBool();
  }
  return std::nullopt;
}

// True means the game screen was dealt with, even if only by waiting, and keeps the later steps
// from running this frame. While held it answers false so that they can.
bool AutoPlay::stepGame(qw::Scene* scene) {
  auto* game = dynamic_cast<GameScene*>(scene);
  if (!game || gameHeld_) return false;
  if (game->isGameEnded()) return true;
  // A replay is a new game scene whose statements count from 1 again.
  if (game_.get() != game) {
    game_ = game;
    statement_ = 0;
    answered_ = false;
    offerHandled_ = 0;
  }

  // The tutorial panel: read it, then play.
  if (qw::Node* ok = static_cast<LHNodeProtocol*>(game)->getChildNodeWithName("mOkADs1")) {
    if (waited("tutorial", kPanelReadSeconds)) tapNode(ok);
    return true;
  }
  // The continue offer: gems when there are enough, else the video.
  if (qw::Node* offer = findOffer(game)) {
    // One decision per offer; the panel stays a moment while it closes.
    if (offerHandled_ == game->getContinueOffers()) return true;
    // The offer's number is part of the key, so a second offer gets its own reading pause.
    if (!waited("offer" + std::to_string(game->getContinueOffers()), kPanelReadSeconds)) return true;
    offerHandled_ = game->getContinueOffers();
    LHNodeProtocol* kit = LHGetNodeProtocol(offer);
    qw::Node* pay = kit ? kit->getChildNodeWithName("PayGems") : nullptr;
    qw::Node* video = kit ? kit->getChildNodeWithName("watchVideo") : nullptr;
    qw::SettingsStore& store = *qw::SettingsStore::getInstance();
    int price = DeathTimer::priceFor(game->getContinueOffers());
    if (pay && store.getIntegerForKey(progress::kGems) >= price)
      tapNode(pay);
    else if (video && !store.getBoolForKey(progress::kForceToWatchVideo))
      tapNode(video);
    // Otherwise the countdown runs out.
    qw::log("autoplay: frame %llu continue offer %d answered", static_cast<unsigned long long>(frameNumber()),
            game->getContinueOffers());
    return true;
  }

  // Checked before the statement is taken in hand, so the answer delay starts only once the game
  // accepts input.
  if (game->isTouchDisabled() || game->isRoundChanging() || game->clockLeft() < 0.0f) return true;
  if (game->getStatementNumber() != statement_) {
    statement_ = game->getStatementNumber();
    answered_ = false;
    answerAt_ = clock_ + uniform(kFastestAnswer, kSlowestAnswer);
    std::optional<bool> truth = readTruth(game);
    bool judgeRight = chance(options_.accuracy);
    // Without a readable statement the bot guesses.
    bool truthValue = truth ? *truth : chance(0.5);
    // With accuracy 0.9 a true statement gets Right nine times in ten and Wrong otherwise. The
    // choice is made once per statement and kept until the press.
    answerRight_ = judgeRight ? truthValue : !truthValue;
    qw::log("autoplay: frame %llu statement %d (%s), will press %s",
            static_cast<unsigned long long>(frameNumber()), statement_,
            game->getQuestionPicture() ? "picture" : "text", answerRight_ ? "Right" : "Wrong");
  }
  if (answered_ || clock_ < answerAt_) return true;
  qw::ui::Button* button = game->getButton(answerRight_ ? "Right" : "Wrong");
  // Leaves answered_ unset, so the press is tried again next frame until the statement is on show.
  if (!button || !isShown(game->getLine2Label())) return true;
  answered_ = true;
  answers_ += 1;
  tapNode(button);
  return true;
}

bool AutoPlay::stepResult(qw::Scene* scene) {
  auto* result = dynamic_cast<Result*>(scene);
  if (!result) return false;
  // A run that goes on with steps of its own (the world's, a tour) leaves the
  // result screen to them.
  if (!options_.stopOnResult && !steps_.empty()) return false;
  if (!waited("result", kResultSettleSeconds)) return true;
  if (options_.stopOnResult) {
    qw::log("autoplay: result screen after %d answers; stopping", answers_);
    qw::Director::getInstance().end();
    // Unscheduling here keeps the end from being logged and requested again if more frames run.
    stop();
    return true;
  }
  // Back to the map, where its own step takes over.
  tapNode(result->getButton("back2"));
  // Without this the key would still be "result", and the next result screen could be tapped
  // without its settling time.
  waitKey_.clear();
  return true;
}

}  // namespace quizway
