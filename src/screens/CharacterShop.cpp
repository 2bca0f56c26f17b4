/*
 * Shows the characters as pages to turn, and decides which are unlocked from counters kept in the
 * settings store. CharacterProgress::read() gathers the counters, the rule table turns them into
 * earned or not, and unlockEarnedCharacters() writes the result as per-character flags.
 * initWithContentOfFile() builds the pages from those flags; after that a page turn goes through
 * pageViewEvent() to showPage(), which sets up the one button as hidden, select or buy.
 * buttonClicked() acts on the button's name and on shownPage_, so both must match the page in
 * view.
 */
#include "screens/CharacterShop.h"

#include <algorithm>
#include <cstdio>

#include "data/DataShared.h"
#include "data/FormatInt.h"
#include "data/ProgressKeys.h"
#include "engine/Actions.h"
#include "engine/AudioEngine.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"
#include "levelkit/LHGameWorldNode.h"
#include "levelkit/LHSprite.h"
#include "levelkit/LHUINode.h"
#include "panels/DialogText.h"
#include "panels/LabelFit.h"
#include "panels/Message.h"
#include "panels/Shop.h"
#include "screens/MapScene.h"
#include "screens/ScreenConventions.h"
#include "services/EditionConfig.h"
#include "services/GooglePlayGamesHelper.h"
#include "services/SDKShared.h"
#include "skeleton/SkeletonAnimation.h"

namespace quizway {

namespace {
constexpr const char* kHomeButton = "settings";
constexpr const char* kSelectButton = "Select";
constexpr const char* kDots = "UntitledNode";
constexpr const char* kStatusHolder = "UntitledNode1";
constexpr const char* kSelectName = "select";
constexpr const char* kBuyName = "buy";

constexpr const char* kSelectPicture = "setting-36.png";
constexpr const char* kBuyPicture = "skin menu -16.png";
constexpr const char* kDotCurrent = "skin menu -13.png";
constexpr const char* kDotOther = "skin menu -14.png";
constexpr const char* kBoughtPicture = "map-07.png";
constexpr const char* kTurnSound = "sounds/swp.wav";
constexpr const char* kSkeletonFile = "Spine/main character.json";
constexpr const char* kSadAnimation = "sad2";

constexpr int kCharacterTag = 1;
constexpr float kMixSeconds = 0.2f;
constexpr int kDances = 6;
constexpr qw::Color3B kLockedTint{100, 100, 150};
constexpr float kDotGrowSeconds = 0.35f;
constexpr float kBuyTitleRightShare = 0.70f;  // of the buy button's width: where its gem begins
constexpr float kBuyTitleShrink = 0.6f;       // the buy title shrinks this far before it wraps
constexpr float kSelectTitleSize = 50.0f;
constexpr float kSelectTitleShare = 0.85f;  // of the select button's width, the room its title has

// The test is strictly greater than, so above is one less than the number the player needs: a
// stored level of 3 is not enough for character 1, a level of 4 is. The member pointer lets one
// table serve different counters.
struct Rule {
  int CharacterProgress::*measure;
  int above;         // earned when the measure is larger than this
  bool showsTarget;  // the shop shows " (count/target)" while locked
};
// Characters 1 to 18, in order.
constexpr std::array<Rule, 18> kRules{{
    {&CharacterProgress::level, 3, false},
    {&CharacterProgress::level, 13, false},
    {&CharacterProgress::level, 24, false},
    {&CharacterProgress::level, 38, false},
    {&CharacterProgress::level, 49, false},
    {&CharacterProgress::level, 63, false},
    {&CharacterProgress::stars, 9, false},
    {&CharacterProgress::stars, 29, false},
    {&CharacterProgress::stars, 59, false},
    {&CharacterProgress::stars, 99, false},
    {&CharacterProgress::stars, 149, false},
    {&CharacterProgress::videos, 249, true},
    {&CharacterProgress::plays, 499, true},
    {&CharacterProgress::plays, 1499, true},
    {&CharacterProgress::correct, 999, true},
    {&CharacterProgress::correct, 2999, true},
    {&CharacterProgress::skips, 74, true},
    {&CharacterProgress::freezes, 74, true},
}};

// One page is a third of the screen wide and its neighbours show on either
// side: a swipe that starts on a neighbour turns the pages too.
class ShopPageView : public qw::ui::PageView {
 public:
  static ShopPageView* create() { return qw::createAutoreleased<ShopPageView>(); }
  [[nodiscard]] bool hitTest(const qw::Vec2& worldPoint) const override {
    const float y = convertToNodeSpace(worldPoint).y;
    return y >= 0.0f && y <= getContentSize().height;
  }
};

// Character 1 sits at index 0. Character 0 and those from 19 up have no entry and get null, which
// the callers read as no rule.
const Rule* ruleFor(int character) {
  if (character < CharacterShop::kFirstEarned || character > CharacterShop::kLastEarned) return nullptr;
  return &kRules[static_cast<size_t>(character - 1)];
}

}  // namespace

CharacterProgress CharacterProgress::read(qw::SettingsStore& store) {
  CharacterProgress progress;
  progress.level = std::clamp(store.getIntegerForKey(progress::kYourLevel), 0, progress::kLevelCount - 1);
  // Each level is clamped before it is added, so a damaged value cannot swing the total: a stored
  // 99 counts as 3 and -5 as 0. The counters further down are taken as stored.
  for (int level = 1; level <= progress::kLevelCount; ++level)
    progress.stars += std::clamp(store.getIntegerForKey(progress::starsForLevel(level)), 0, 3);
  progress.videos = store.getIntegerForKey(progress::kVideoCounter);
  progress.plays = store.getIntegerForKey(progress::kPlayCounter);
  progress.correct = store.getIntegerForKey(progress::kCorrectCounter);
  progress.skips = store.getIntegerForKey(progress::kSkipCounter);
  progress.freezes = store.getIntegerForKey(progress::kFreezeCounter);
  return progress;
}

bool CharacterShop::isEarned(int character, const CharacterProgress& progress) {
  const Rule* rule = ruleFor(character);
  return rule && progress.*rule->measure > rule->above;
}

// The target shown is above + 1, the first value that passes the rule: character 12 with 40 videos
// gives " (40/250)" and is earned at 250.
std::string CharacterShop::statusSuffix(int character, const CharacterProgress& progress) {
  const Rule* rule = ruleFor(character);
  if (!rule || !rule->showsTarget) return {};
  char text[64];
  std::snprintf(text, sizeof text, " (%i/%i)", progress.*rule->measure, rule->above + 1);
  return text;
}

// Takes each character through its rule, the achievement and the flags, in that order. The
// achievement comes before the owned test, so a character bought earlier still has its achievement
// sent once its rule is met.
std::vector<int> CharacterShop::unlockEarnedCharacters(qw::SettingsStore& store, int language) {
  const CharacterProgress progress = CharacterProgress::read(store);
  GooglePlayGamesHelper* games = GooglePlayGamesHelper::getInstance();
  std::vector<int> unlocked;
  for (int character = kFirstEarned; character <= kLastEarned; ++character) {
    if (!isEarned(character, progress)) continue;
    // Sent on every map build while the rule holds: the service keeps the
    // first and a missed send is made good next time.
    if (games->isLogined())
      games->unlockAchievement(EditionConfig::getInstance().getAchievementId(character, language));
    // An owned character is passed over whether it was earned or bought, so it is not marked new
    // again and stays out of the result.
    if (store.getBoolForKey(progress::characterUnlocked(character))) continue;
    store.setBoolForKey(progress::newCharacter(character), true);
    store.setBoolForKey(progress::characterUnlocked(character), true);
    unlocked.push_back(character);
  }
  return unlocked;
}

// Skins are counted from 1 while characters are counted from 0, so character 0 wears "skin1" and
// 26 wears "skin27". The skeleton file is shared, but the atlas comes from the folder of the
// screen's device suffix, which is why a screen has to be passed in.
qw::skel::SkeletonAnimation* CharacterShop::createCharacter(const LHScene& screen, int character,
                                                            float scale) {
  const std::string atlas = "Spine/" + screen.getCurrentDeviceSuffix() + "/main character.atlas";
  qw::skel::SkeletonAnimation* node =
      qw::skel::SkeletonAnimation::createWithJsonFile(kSkeletonFile, atlas, scale);
  // A stored number no skin answers to would leave the character bare (eyes only).
  if (node) node->setSkin(formatInt("skin%i", std::clamp(character, 0, kCharacterCount - 1) + 1));
  return node;
}

int CharacterShop::wornCharacter(qw::SettingsStore& store) {
  return std::clamp(store.getIntegerForKey(progress::kSelectedCharacter), 0, kCharacterCount - 1);
}

CharacterShop* CharacterShop::createScene() { return createScreen<CharacterShop>(kLevelFile); }

bool CharacterShop::initWithContentOfFile(const std::string& fileName) {
  if (!LHScene::initWithContentOfFile(fileName)) return false;
  qw::SettingsStore& store = *qw::SettingsStore::getInstance();
  DataShared& data = DataShared::getInstance();
  screenSize_ = getContentSize();
  const float W = screenSize_.width;
  const float H = screenSize_.height;
  store.setBoolForKey(progress::kCharacterShopOpened, true);

  qw::Node* world = getGameWorldNode();
  if (qw::ui::Button* home = makeLevelButton(world, kHomeButton)) {
    home->addTouchEventListener(
        [this](qw::Ref* sender, qw::ui::TouchEventType type) { goToMainMenu(sender, type); });
  }
  dots_ = world ? findLevelNode(world, kDots) : nullptr;

  pageView_ = ShopPageView::create();
  // The view covers the middle third of the screen, from W/3 to 2W/3. With clipping off, the pages
  // on either side are drawn outside it.
  pageView_->setContentSize({W / 3.0f, H / 1.2f});
  pageView_->setPosition(W / 3.0f, 0.0f);
  pageView_->setClippingEnabled(false);

  int owned = 0;
  for (int c = 0; c < kCharacterCount; ++c) {
    const bool isOwned = store.getBoolForKey(progress::characterUnlocked(c));
    // A new character's dot is lit here with the same picture as the current one; it goes dark
    // again after its page has been shown and left.
    if (store.getBoolForKey(progress::newCharacter(c)) && dots_) {
      if (auto* dot = dynamic_cast<qw::Sprite*>(findLevelNode(dots_, formatInt("Dot-%i", c + 1)))) {
        dot->setSpriteFrame(kDotCurrent);
      }
    }
    qw::ui::Layout* page = qw::ui::Layout::create();
    page->setContentSize({W / 3.0f, H / 1.2f});
    qw::skel::SkeletonAnimation* character = createCharacter(*this, c, kCharacterScale);
    if (character) {
      character->setPosition(W / 6.0f, H / 2.4f);
      // Both directions are set, since a page turn blends a dance into the sad animation on the
      // page left, and the sad animation into a dance on a page that comes back.
      for (int dance = 1; dance <= kDances; ++dance) {
        character->setMix(formatInt("dance %i", dance), kSadAnimation, kMixSeconds);
        character->setMix(kSadAnimation, formatInt("dance %i", dance), kMixSeconds);
      }
      page->addChild(character, 0, kCharacterTag);
      if (!isOwned) character->setColor(kLockedTint);
    }
    // The slot and the page are filled even when the skeleton failed to load, so a page index
    // stays equal to the character number. getCharacter() then answers null, and its callers have
    // to check.
    characters_[static_cast<size_t>(c)] = character;
    pageView_->addPage(page);
    if (isOwned) ++owned;
  }

  wornCharacter_ = wornCharacter(store);
  // Set directly and not through showPage(): the button, the dot and the animations are first
  // brought into line by a Turning event.
  shownPage_ = wornCharacter_;
  pageView_->scrollToPage(shownPage_);
  currentDot_ = nullptr;
  pageView_->addEventListener(
      [this](qw::Ref* sender, qw::ui::PageView::EventType type) { pageViewEvent(sender, type); });
  if (world) world->addChild(pageView_);

  selectButton_ = makeLevelButton(world, kSelectButton);
  if (selectButton_) {
    selectButton_->addTouchEventListener(
        [this](qw::Ref* sender, qw::ui::TouchEventType type) { buttonClicked(sender, type); });
    selectButton_->setTitleFontName(data.fontName);  // before the text, which each change renders again
    selectButton_->setTitleFontSize(20.0f);
    selectButton_->setTitleText(data.getTextName("Select"));
    selectButton_->setTitlePositionDivisors(2.2f, 1.8f);
  }

  statusLabel_ = qw::Label::createWithSystemFont("", data.fontName, W / 21.0f, {W / 1.4f, H / 2.0f},
                                                 qw::TextHAlignment::Center, qw::TextVAlignment::Center);
  statusLabel_->setColor(kGreyOnWhite);
  if (qw::Node* holder = world ? findLevelNode(world, kStatusHolder) : nullptr) {
    const qw::Size size = holder->getContentSize();
    statusLabel_->setPosition(size.width / 2.0f, -size.height);
    holder->addChild(statusLabel_);
  } else if (world) {
    world->addChild(statusLabel_);
  }

  ownedLabel_ = qw::Label::createWithSystemFont(
      formatInt("%i", owned) + "/" + formatInt("%i", kCharacterCount), data.fontName, W / 7.0f);
  ownedLabel_->setPosition(W / 2.0f, H / 1.15f);
  ownedLabel_->setColor(kGreyOnWhite);
  if (qw::Node* ui = getUINode()) ui->addChild(ownedLabel_);
  return true;
}

qw::skel::SkeletonAnimation* CharacterShop::getCharacter(int page) const {
  if (page < 0 || page >= kCharacterCount) return nullptr;
  return characters_[static_cast<size_t>(page)];
}

void CharacterShop::pageViewEvent(qw::Ref* sender, qw::ui::PageView::EventType type) {
  (void)sender;
  // Other event types are ignored. The index is clamped before it becomes a character number, as
  // showPage() builds store keys from it unchecked.
  if (type != qw::ui::PageView::EventType::Turning || !pageView_) return;
  showPage(std::clamp(pageView_->getCurrentPageIndex(), 0, kCharacterCount - 1));
}

// Brings the screen in line with one page: button and status text, then the animations, the new
// mark and the dots. shownPage_ is changed after the animations, because until then it still names
// the page being left.
void CharacterShop::showPage(int page) {
  qw::SettingsStore& store = *qw::SettingsStore::getInstance();
  DataShared& data = DataShared::getInstance();
  const bool owned = store.getBoolForKey(progress::characterUnlocked(page));

  if (selectButton_) {
    if (page == wornCharacter_) {
      // Opacity 0 is more than a look: buttonClicked() takes it as the sign that there is nothing
      // to select or buy.
      selectButton_->setOpacity(0);
      statusLabel_->setString("");
    } else if (owned) {
      selectButton_->loadTextureNormal(kSelectPicture, qw::ui::Button::TextureResType::Plist);
      selectButton_->setOpacity(255);
      selectButton_->setName(kSelectName);
      // Held to the button, and rid of any box the buy title needed.
      fitTitle(selectButton_, data.getTextName("Select"), data.fontName, kSelectTitleSize,
               kSelectTitleSize * kBuyTitleShrink, selectButton_->getContentSize().width * kSelectTitleShare);
      selectButton_->setTitlePositionDivisors(2.0f, 1.8f);
      statusLabel_->setString("");
    } else {
      selectButton_->setOpacity(255);
      selectButton_->loadTextureNormal(kBuyPicture, qw::ui::Button::TextureResType::Plist);
      // The name is what buttonClicked() goes by, so it must change with the picture; a stale
      // "select" would wear a character that is not owned.
      selectButton_->setName(kBuyName);
      const std::string price = formatInt("%i", kPrice);
      const bool arabic = data.language == DataShared::kArabic;
      selectButton_->setTitlePositionDivisors(2.4f, 1.8f);
      // The price and its text must stay left of the gem drawn on the button:
      // the Arabic title (larger, five spaces) is shrunk to that room.
      const float titleSize = arabic ? 35.0f : 25.0f;
      const qw::Size button = selectButton_->getContentSize();
      // The title is centred at width / 2.4 and may reach right to 0.70 of the width, so the room
      // is twice that distance. For a button 120 wide the centre is 50, the gem begins at 84 and
      // the room is 2 * (84 - 50) = 68. The 2.4 has to stay the same as the divisor set above.
      const float room = 2.0f * (button.width * kBuyTitleRightShare - button.width / 2.4f);
      fitTitle(
          selectButton_,
          arabic ? price + "     " + data.getTextName("buyIT") : data.getTextName("buyIT") + "  " + price,
          data.fontName, titleSize, titleSize * kBuyTitleShrink, room);
      if (page >= kFirstEarned && page <= kLastEarned) {
        statusLabel_->setString(data.getTextName(formatInt("Cha%i", page + 1)) +
                                statusSuffix(page, CharacterProgress::read(store)));
      } else {
        statusLabel_->setString("");
      }
    }
  }

  // The old page goes first, so if the same page is reported again its sad animation is at once
  // replaced by a dance.
  if (qw::skel::SkeletonAnimation* previous = getCharacter(shownPage_)) {
    previous->setAnimation(0, kSadAnimation, true);
  }
  if (qw::skel::SkeletonAnimation* shown = getCharacter(page)) {
    const int dance = static_cast<int>(qw::Random::shared().next() % kDances) + 1;
    shown->setAnimation(0, formatInt("dance %i", dance), true);
  }

  shownPage_ = page;
  qw::log("page=%i", page + 1);
  store.setBoolForKey(progress::newCharacter(page), false);
  qw::AudioEngine::getInstance().playEffect(kTurnSound);

  // The dot left behind goes back to the plain picture, which also puts out a new mark lit when
  // the screen was built. The pointer is then cleared, so a page without a dot does not leave the
  // old one as current.
  if (currentDot_) currentDot_->setSpriteFrame(kDotOther);
  currentDot_ = nullptr;
  if (auto* dot =
          dynamic_cast<qw::Sprite*>(dots_ ? findLevelNode(dots_, formatInt("Dot-%i", page + 1)) : nullptr)) {
    dot->setSpriteFrame(kDotCurrent);
    dot->setScale(0.0f);
    dot->runAction(qw::EaseBackOut::create(qw::ScaleTo::create(kDotGrowSeconds, 1.0f)));
    currentDot_ = dot;
  }
}

void CharacterShop::buttonClicked(qw::Ref* sender, qw::ui::TouchEventType type) {
  (void)sender;
  // Once the button has been hidden, this test stops a worn character from being selected again
  // and a purchase from running twice.
  if (!selectButton_ || selectButton_->getOpacity() == 0) return;
  if (!setSoundsButton(type)) return;
  qw::SettingsStore& store = *qw::SettingsStore::getInstance();
  if (selectButton_->getName() == kSelectName) {
    selectButton_->setOpacity(0);
    wornCharacter_ = shownPage_;
    store.setIntegerForKey(progress::kSelectedCharacter, wornCharacter_);
  } else if (selectButton_->getName() == kBuyName) {
    buy();
  }
}

void CharacterShop::buy() {
  qw::SettingsStore& store = *qw::SettingsStore::getInstance();
  DataShared& data = DataShared::getInstance();
  const int gems = store.getIntegerForKey(progress::kGems);
  // Checked before anything is written; a negative stored value fails it too. With 20 gems the
  // price of 15 leaves 5, with 14 nothing is taken.
  if (gems < kPrice) {
    Shop::open(this, false);
    return;
  }
  store.setIntegerForKey(progress::kGems, gems - kPrice);
  selectButton_->setOpacity(0);
  wornCharacter_ = shownPage_;
  store.setIntegerForKey(progress::kSelectedCharacter, wornCharacter_);
  // Uses wornCharacter_, which has just become the page shown: a purchase owns and wears the
  // character in one go, and no select step follows.
  store.setBoolForKey(progress::characterUnlocked(wornCharacter_), true);
  Message::open(this, {}, kBoughtPicture, data.getTextName("messageShop"), data.getTextName("Ok"));
  statusLabel_->setString("");
  // White takes off the locked tint given when the page was built; showPage() does not touch the
  // colour, so it has to happen here.
  if (qw::skel::SkeletonAnimation* character = getCharacter(shownPage_)) character->setColor({255, 255, 255});
  SDKShared::getInstance()->logEvent("Buy", formatInt("Char Buy %i", wornCharacter_), "Char", wornCharacter_);
}

void CharacterShop::goToMainMenu(qw::Ref* sender, qw::ui::TouchEventType type) {
  (void)sender;
  if (!setSoundsButton(type)) return;
  changeScene(&MapScene::createScene, MapScene::kLevelFile);
}

}  // namespace quizway
