/*
 * Holds the quiz content and the state of the running level, round and question in one shared
 * object. With the language set, loadData fills the tables; newLevel then takes the level's
 * values, newRound draws a category and its pool, and drawQuestion picks a record. The getters
 * read from that pool, but in the arithmetic and comparison categories getLine1 makes up the
 * statement and stores its second line and answer, so it must run before getLine2 and getAnswer.
 * Faulty content is mostly logged and replaced by defaults, so play goes on.
 */
#include "data/DataShared.h"

#include <algorithm>
#include <cstdio>

#include "data/FormatInt.h"
#include "engine/Actions.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"

namespace quizway {

namespace {
constexpr float kVoiceDelaySeconds = 1.0f;  // the spoken category name waits for the round banner

// A level table that is empty or too short is a content fault; play on with
// a moderate level instead of reading past the table.
constexpr float kFallbackTimerMultiplier = 1.5f;
constexpr int kFallbackScore = 10;

// Each language's content files.
struct LanguageFiles {
  int language;
  const char* categoryPrefix;  // "Data/<this>-D<category>.plist"
  const char* levels;
  const char* texts;
};
constexpr LanguageFiles kLanguageFiles[] = {
    {DataShared::kArabic, "A", "Data/LevelsAR.plist", "Data/stringsAr.plist"},
    {DataShared::kEnglish, "E", "Data/LevelsEN.plist", "Data/stringsEng.plist"},
    {DataShared::kTurkish, "T", "Data/LevelsTR.plist", "Data/stringsTr.plist"},
};

// None for a number that is no language.
const LanguageFiles* filesOf(int language) {
  for (const LanguageFiles& files : kLanguageFiles)
    if (files.language == language) return &files;
  return nullptr;
}
}  // namespace

DataShared& DataShared::getInstance() {
  static DataShared* instance = new DataShared();  // lives until the process ends
  return *instance;
}

DataShared::DataShared() { useEngineServices(); }

// Assigns a fresh object over this one, so the address getInstance gave out stays valid. The sound
// player and the random source return to the engine's as well, since the constructor sets them.
void DataShared::reset() { *this = DataShared(); }

// Neither function captures this, so reset can assign them from a temporary object.
void DataShared::useEngineServices() {
  effectPlayer_ = [](const std::string& path) { qw::AudioEngine::getInstance().playEffect(path); };
  random_ = [] { return qw::Random::shared().next(); };
}

uint32_t DataShared::draw() { return random_(); }

// --- content ------------------------------------------------------------------

std::string DataShared::levelFile(int language) {
  // A number that is no language gives empty text here and in the next two methods.
  const LanguageFiles* files = filesOf(language);
  return files ? files->levels : std::string();
}

std::string DataShared::textFile(int language) {
  const LanguageFiles* files = filesOf(language);
  return files ? files->texts : std::string();
}

std::string DataShared::categoryFile(int language, int category) {
  const LanguageFiles* files = filesOf(language);
  if (!files) return {};
  // Turkish and category 3 give "Data/T-D3.plist".
  return std::string("Data/") + files->categoryPrefix + formatInt("-D%i.plist", category);
}

std::string DataShared::fontFor(int language) {
  return language == kArabic ? "FrutigerLTArabic-75Black.ttf" : "TitilliumWeb-Black.ttf";
}

// Answers English or Turkish only: a device set to "ar" starts in English. A stored 0 means no
// choice yet and is not logged.
int DataShared::chooseStartLanguage(int storedChoice, const std::string& deviceLanguage) {
  if (storedChoice == kEnglish || storedChoice == kTurkish) return storedChoice;
  if (storedChoice != 0) {
    // Only the settings screen writes this key, with 1 or 2; anything else is
    // a damaged value and must not select a language with no content.
    qw::log("DataShared: stored language %d is not 1 or 2; using the device language", storedChoice);
  }
  return deviceLanguage == "tr" ? kTurkish : kEnglish;
}

// The language must be set before the call. For an unknown one the level, round count and win flag
// are already reset, while the content tables keep what they held.
void DataShared::loadData() {
  currentLevel = 1;
  roundCount = 0;
  levelWon = false;
  if (!filesOf(language)) {
    qw::log("DataShared: no content for language %d", language);
    return;
  }
  qw::FileUtils& files = *qw::FileUtils::getInstance();
  fontName = fontFor(language);
  levels = files.getValueVectorFromFile(levelFile(language));

  qw::ValueVector texts = files.getValueVectorFromFile(textFile(language));
  // Only the current language's table is filled; getTextName reads the table of whatever language
  // is set at its call.
  qw::ValueMap& strings = language == kArabic ? stringsAr : (language == kEnglish ? stringsEn : stringsTr);
  if (texts.empty() || !texts.front().isMap()) {
    qw::log("DataShared: %s has no text table in its first element", textFile(language).c_str());
    strings.clear();
  } else {
    strings = texts.front().asValueMap();
  }
  // New content may have other gaps, so each may be logged once again.
  reportedMissingKeys_.clear();
  reportedShortPool_.fill(false);

  for (int c = 1; c <= kCategoryCount; ++c) {
    // Categories count from 1 and the array from 0.
    categories[static_cast<size_t>(c - 1)] = files.getValueVectorFromFile(categoryFile(language, c));
  }
}

std::string DataShared::getTextName(const std::string& key) {
  const qw::ValueMap* strings = nullptr;
  switch (language) {
    case kArabic:
      strings = &stringsAr;
      break;
    case kEnglish:
      strings = &stringsEn;
      break;
    case kTurkish:
      strings = &stringsTr;
      break;
    default:
      return {};
  }
  if (const qw::Value* text = strings->get(key)) return text->asString();
  // Logs a missing key once per load, since a screen may ask for the same text again and again.
  if (std::find(reportedMissingKeys_.begin(), reportedMissingKeys_.end(), key) ==
      reportedMissingKeys_.end()) {
    reportedMissingKeys_.push_back(key);
    qw::log("DataShared: text key \"%s\" is missing in language %d", key.c_str(), language);
  }
  return {};
}

// --- levels and rounds -----------------------------------------------------------

void DataShared::newLevel() {
  bonusTime = 0.0f;
  levelWon = false;
  if (levels.empty()) {
    qw::log("DataShared: the level table is empty; level %d plays with default values", currentLevel);
    levelData.clear();
    timerMultiplier = kFallbackTimerMultiplier;
    targetScore = kFallbackScore;
    return;
  }
  // Keeps the index inside the table: with 50 levels, level 60 plays the last one and level 0 the
  // first.
  size_t index = static_cast<size_t>(std::clamp(currentLevel, 1, static_cast<int>(levels.size())) - 1);
  // Level 0 gives -1, which turns into a huge size_t, so it differs from index 0 and is logged
  // too.
  if (static_cast<size_t>(currentLevel - 1) != index) {
    qw::log("DataShared: level %d is not in the level table of %zu levels; playing level %zu", currentLevel,
            levels.size(), index + 1);
  }
  levelData = levels[index].asValueMap();
  timerMultiplier = levelData["Timer Multiplier"].asFloat();
  targetScore = levelData["Score"].asInt();
}

bool DataShared::categoryEnabled(int c) const { return levelData[formatInt("C%i", c)].asBool(); }

int DataShared::drawCategory() {
  // Drawn before the fixed levels return, so they use up a random number as well. Moving it would
  // change the questions a given seed leads to.
  int c = static_cast<int>(draw() % kCategoryCount) + 1;
  // Levels 5, 10, 15 and so on play category 1 and level 11 plays category 2, without asking
  // whether the level enables it or whether it was just played.
  if (currentLevel % 5 == 0) return 1;
  if (currentLevel == 11) return 2;

  // The draw below ends only if another category than the previous one is
  // enabled. Content that breaks this keeps the play going: the previous
  // category again when it is the only one, category 1 when none is enabled.
  bool otherEnabled = false;
  for (int k = 1; k <= kCategoryCount && !otherEnabled; ++k)
    otherEnabled = k != category && categoryEnabled(k);
  if (!otherEnabled) {
    // The first test keeps a previous category below 1 from being looked up.
    int fallback = category >= 1 && categoryEnabled(category) ? category : 1;
    qw::log("DataShared: level %d enables no category but %d; playing category %d", currentLevel, category,
            fallback);
    return fallback;
  }
  while (!categoryEnabled(c) || c == category) c = static_cast<int>(draw() % kCategoryCount) + 1;
  return c;
}

void DataShared::newRound(qw::Node* node) {
  int c = drawCategory();
  category = c;
  pool = categories[static_cast<size_t>(c - 1)];
  if (language == kTurkish) {
    // Only Turkish speaks the category name. With a node it waits as an action on that node;
    // without one it plays at once.
    if (node) {
      // c is captured by value, because category may have changed by the time the delay ends.
      node->runAction(qw::Sequence::create(
          {qw::DelayTime::create(kVoiceDelaySeconds), qw::CallFunc::create([this, c] { palyVO(c); })}));
    } else {
      palyVO(c);
    }
  }
  // drawQuestion draws within this size, so a round must be set up before a question is drawn.
  poolSize = static_cast<int>(pool.size());
  roundCount += 1;
}

void DataShared::palyVO(int c) { effectPlayer_(formatInt("sounds/C/%i.mp3", c)); }

bool DataShared::firstShortPoolReport() {
  // A category outside the range shares slot 0, which keeps the index within the array.
  size_t slot = category >= 1 && category <= kCategoryCount ? static_cast<size_t>(category) : 0;
  if (reportedShortPool_[slot]) return false;
  reportedShortPool_[slot] = true;
  return true;
}

int DataShared::drawQuestion(std::vector<int>& askedQuestions) {
  // An empty pool must leave here, since the draw below divides by poolSize. Index 0 is still
  // noted as asked, and record then answers its empty map.
  if (poolSize <= 0) {
    if (firstShortPoolReport()) qw::log("DataShared: category %d has no questions", category);
    askedQuestions.push_back(0);
    questionIndex = 0;
    return 0;
  }
  auto recent = askedQuestions.begin() +
                static_cast<std::ptrdiff_t>(std::min(askedQuestions.size(), kAvoidRecentQuestions));
  auto isRecent = [&](int i) { return std::find(askedQuestions.begin(), recent, i) != recent; };
  // A pool no larger than the recent list would never end the draw: then a
  // repeat is accepted (content must hold at least six records per category).
  bool freeIndexExists = false;
  for (int i = 0; i < poolSize && !freeIndexExists; ++i) freeIndexExists = !isRecent(i);

  int i = static_cast<int>(draw() % static_cast<uint32_t>(poolSize));
  if (freeIndexExists) {
    while (isRecent(i)) i = static_cast<int>(draw() % static_cast<uint32_t>(poolSize));
  } else {
    if (firstShortPoolReport())
      qw::log("DataShared: category %d has only %d questions; some repeat", category, poolSize);
  }
  // push_back may move the vector's storage, so recent and isRecent must not be used from here on.
  askedQuestions.push_back(i);
  // getExplanation reads this index, not the one passed to it.
  questionIndex = i;
  return i;
}

// --- statements ------------------------------------------------------------------

const qw::ValueMap& DataShared::record(int index) const {
  // Static, because the caller gets a reference that has to outlive the call.
  static const qw::ValueMap empty;
  // The sign is tested first; a negative index would turn into a huge number in the cast.
  if (index < 0 || static_cast<size_t>(index) >= pool.size()) return empty;
  return pool[static_cast<size_t>(index)].asValueMap();
}

std::string DataShared::getHeader(int index) const {
  (void)index;  // every question of a category shares the first record's heading
  return record(0)["Q Title"].asString();
}

// Answers the first line, such as "7 + 5", and leaves "= 12" or a wrong result in generatedLine2,
// with generatedAnswer saying which. Each call makes a new statement.
std::string DataShared::generateArithmetic() {
  int a = 0;
  int b = 0;
  int v = 0;
  const char* sign = "+";
  switch (draw() % 4) {
    case 0:
      a = static_cast<int>(draw() % 15) + 1;
      b = static_cast<int>(draw() % 15) + 1;
      v = a + b;
      break;
    case 1:
      sign = "-";
      // b runs from 1 to a, so the result is never negative; pairs with a difference of 1 are
      // drawn again.
      do {
        a = static_cast<int>(draw() % 15) + 1;
        b = static_cast<int>(draw() % static_cast<uint32_t>(a)) + 1;
      } while (a - b == 1);
      v = a - b;
      break;
    case 2:
      sign = "x";
      // The factors run from 0 to 4 and from 0 to 6, so the product may be 0.
      a = static_cast<int>(draw() % 5);
      b = static_cast<int>(draw() % 7);
      v = a * b;
      break;
    default:
      sign = "/";
      b = static_cast<int>(draw() % 9) + 1;
      // Builds the dividend from the result, so the division leaves no remainder: b = 4 and a
      // drawn 7 give "28 / 4" with v = 7.
      a = (static_cast<int>(draw() % 9) + 1) * b;
      v = a / b;
      break;
  }

  int shown = v;
  // About half the statements are true; the others change the shown result in one of nine ways.
  if (draw() % 2 == 0) {
    generatedAnswer = true;
  } else {
    generatedAnswer = false;
    switch (draw() % 9) {
      case 0:
        shown = v - 1;
        break;
      case 1:
        shown = v + 1;
        break;
      case 2:
        shown = 2 * v;
        break;
      case 3:
        shown = v % 2;
        break;
      case 4:
        shown = 10 * v;
        break;
      case 5:
        shown = v + 2;
        break;
      case 6:
        shown = v - 2;
        break;
      case 7:
        shown = v - 5;
        break;
      default:
        shown = v + 5;
        break;
    }
    // The order of these two steps matters. With v = 8 the remainder case shows 0, the new draw
    // may hit 8 itself, and the next line then makes it 9, so a statement marked false never shows
    // the true result.
    if (shown == 0) shown = static_cast<int>(draw() % 20) + 1;
    if (shown == v) shown = shown + 1;
  }
  generatedLine2 = formatInt("= %i", shown);
  char line[64];
  std::snprintf(line, sizeof line, "%i %s %i", a, sign, b);
  return line;
}

std::string DataShared::generateComparison() {
  int x = static_cast<int>(draw() % 100);
  int y = static_cast<int>(draw() % 100);
  bool larger = draw() % 2 == 1;
  std::string word = getTextName(larger ? "larger" : "smaller");
  // Both comparisons are strict, so with equal numbers either wording is false. 40 and 25 with the
  // word for larger is true.
  generatedAnswer = larger ? x > y : x < y;
  generatedLine2 = formatInt(" %i", y);
  // Needs the texts loaded, as the word comes from them; the second number waits in
  // generatedLine2.
  return formatInt("%i ", x) + word + " ";
}

// Call it once per question: in the two generated categories a second call replaces the statement,
// and the line and answer already read no longer fit.
std::string DataShared::getLine1(int index) {
  if (category == kArithmeticCategory) return generateArithmetic();
  if (category == kComparisonCategory) return generateComparison();
  return record(index)["Answer Line 1"].asString();
}

std::string DataShared::getLine2(int index) const {
  if (category == kArithmeticCategory || category == kComparisonCategory) return generatedLine2;
  return record(index)["Answer Line 2"].asString();
}

bool DataShared::getAnswer(int index) const {
  // The answer belongs to the last generated statement; index plays no part in these categories.
  if (category == kArithmeticCategory || category == kComparisonCategory) return generatedAnswer;
  return record(index)["Correct Answer"].asBool();
}

std::string DataShared::getImage(int index) const { return record(index)["Image"].asString(); }

std::string DataShared::getExplanation(int index) const {
  (void)index;  // the explanation belongs to the question last shown
  // questionIndex is set by drawQuestion, and the pool must still be that of the same round.
  return record(questionIndex)["Explanation"].asString();
}

}  // namespace quizway
