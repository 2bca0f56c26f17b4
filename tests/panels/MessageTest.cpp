/*
 * Opens the message dialog on a test host, then inspects the node tree it builds and drives it
 * with simulated taps and stepped frames. The layout tests measure the banner's children straight
 * after opening, while the tap tests first step 80 frames so that the slide-in is over. Tests that
 * open dialogs in a loop remove one before opening the next, because they share one host. Text,
 * promo picture and store link depend on the language held in the shared game data, which the
 * tests set before opening.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/TextureCache.h"
#include "panels/DialogText.h"
#include "panels/LabelFit.h"
#include "panels/Message.h"
#include "panels/PanelTestSupport.h"
#include "services/EditionConfig.h"

namespace quizway {
namespace {

constexpr const char* kPicture = "setting-85.png";

// Gives the tests one way to open the dialog and two ways to look inside it. The lookups start
// from the banner, since the picture, the text and both buttons are its children.
class MessageTest : public test::PanelTest {
 protected:
  // An omitted `confirm` becomes an empty std::function, so tests that only look at the layout
  // need no callback.
  Message* openMessage(const std::string& text = "Level locked", std::function<void()> confirm = {}) {
    return Message::open(host, std::move(confirm), kPicture, text, "Unlock");
  }
  [[nodiscard]] qw::Node* banner(const Message* message) const {
    return message->getOverlay().findInAsset(Message::kBanner);
  }
  // The label of `text` among the banner's children.
  [[nodiscard]] static qw::Label* labelIn(qw::Node* parent, const std::string& text) {
    // Looks at direct children only. A button's caption hangs under the button, so it is found by
    // passing the button as `parent`, not the banner. With no match the result is null, which
    // callers assert on before using it.
    for (qw::Node* child : parent->getChildren()) {
      auto* label = dynamic_cast<qw::Label*>(child);
      if (label && label->getString() == text) return label;
    }
    return nullptr;
  }
};

TEST_F(MessageTest, ThePictureTheTextAndTheCaptionSitWhereTheBannerSays) {
  loadContent();
  Message* message = openMessage();
  ASSERT_NE(message, nullptr);
  LHAsset* asset = message->getOverlay().getAsset();
  EXPECT_EQ(asset->getName(), "Message");
  EXPECT_EQ(asset->getTag(), OverlayPanel::kPanelTag);
  // The asset's height on screen is the visible height over 2.5: on a screen 1000 high it sits at
  // y = 400.
  EXPECT_FLOAT_EQ(asset->getPositionY(), visible.height / 2.5f);

  qw::Node* body = banner(message);
  const qw::Size b = body->getContentSize();
  qw::Sprite* picture = nullptr;
  for (qw::Node* child : body->getChildren()) {
    auto* sprite = dynamic_cast<qw::Sprite*>(child);
    // The buttons are sprites too, so the picture is told apart by its frame, which must be the
    // very object the frame cache holds under that name.
    if (sprite &&
        sprite->getSpriteFrame() == qw::SpriteFrameCache::getInstance().getSpriteFrameByName(kPicture))
      picture = sprite;
  }
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->getPosition(), (qw::Vec2{b.width / 2.0f, b.height / 2.4f}));

  qw::Label* text = labelIn(body, "Level locked");
  ASSERT_NE(text, nullptr);
  // The box starts where the dialog puts it and is cut back only from below,
  // clear of the picture and the buttons.
  const qw::Rect box = text->getBoundingBox();
  // The designed box is half the banner high and centred at height / 1.55, so its top is at 0.645
  // + 0.25 = 0.895 of the height. Trimming from below leaves this edge where it was, which is why
  // the top is compared exactly and the height only has an upper limit.
  EXPECT_FLOAT_EQ(box.getMaxY(), b.height / 1.55f + b.height / 4.0f);
  EXPECT_FLOAT_EQ(box.getMidX(), b.width / 2.0f);
  EXPECT_LE(box.size.width, b.width / 1.1f + 1e-3f);
  EXPECT_LE(box.size.height, b.height / 2.0f);
  // The cast gives the braced list one element type; without it a Sprite* next to two Node* values
  // would not compile.
  for (const qw::Node* other : {static_cast<qw::Node*>(picture), body->getChildByName(Message::kOkButton),
                                body->getChildByName(Message::kExitButton)}) {
    EXPECT_FALSE(box.intersectsRect(other->getBoundingBox())) << other->getName();
  }
  EXPECT_EQ(text->getHorizontalAlignment(), qw::TextHAlignment::Center);
  EXPECT_EQ(text->getColor(), quizway::kGreyOnWhite);
  EXPECT_EQ(text->getSystemFontName(), DataShared::getInstance().fontName);
  EXPECT_FLOAT_EQ(text->getSystemFontSize(), b.width / 20.0f);

  qw::Node* ok = body->getChildByName(Message::kOkButton);
  ASSERT_NE(ok, nullptr);
  qw::Label* caption = labelIn(ok, "Unlock");
  ASSERT_NE(caption, nullptr);
  // The caption is a child of the button, so its position is measured in the button's own space, a
  // little above the middle: 1 / 1.8 is about 0.556 of the height.
  EXPECT_EQ(caption->getPosition(),
            (qw::Vec2{ok->getContentSize().width / 2.0f, ok->getContentSize().height / 1.8f}));
}

TEST_F(MessageTest, TextsOverOneHundredBytesSitHigherButNotInTheHeaderBand) {
  const std::string arabicLetter = "\u0628";  // two bytes in UTF-8
  struct Case {
    std::string text;
    float divisor;
  };
  std::string arabic50;
  for (int i = 0; i < 50; ++i) arabic50 += arabicLetter;
  // The limit counts bytes, not letters. 100 Latin letters and 50 Arabic ones both make 100 bytes
  // and keep the lower place; one more letter gives 101 or 102 bytes and moves the text up. An
  // empty text still gets a label, at the lower place.
  const Case cases[] = {{std::string(100, 'a'), 1.55f},
                        {std::string(101, 'a'), 1.4f},
                        {arabic50, 1.55f},
                        {arabic50 + arabicLetter, 1.4f},
                        {"", 1.55f}};
  for (const Case& c : cases) {
    Message* message = openMessage(c.text);
    ASSERT_NE(message, nullptr);
    qw::Node* body = banner(message);
    qw::Label* text = labelIn(body, c.text);
    ASSERT_NE(text, nullptr) << c.text.size();
    // With divisor 1.55 the top comes to about 0.895 of the banner's height, under the 0.9 limit,
    // so it stands as computed. With 1.4 it would be 0.714 + 0.25 = 0.964, so the limit wins and
    // the top is 0.9.
    const float bh = body->getContentSize().height;
    // The box is drawn from its top, which stops under the header band.
    EXPECT_FLOAT_EQ(text->getBoundingBox().getMaxY(), std::min(bh / c.divisor + bh / 4.0f, bh * 0.9f))
        << c.text.size();
    // Removes the dialog at once, without the closing slide, and the step lets a frame finish
    // before the next one opens.
    message->endChild();
    step();
  }
}

TEST_F(MessageTest, EveryDialogTextOfEveryLanguageStaysInTheWhiteAreaClearOfTheButtons) {
  // The texts the game opens this dialog with, over the picture each comes with;
  // the store notices are the long ones.
  struct Case {
    const char* key;
    const char* picture;
  };
  const Case cases[] = {{"LockLevel", "setting-69.png"},   {"ExitMesssage", "newCh.png"},
                        {"messageShop", "map-07.png"},     {"storeReadOnly", "newCh.png"},
                        {"storeNewer", "newCh.png"},       {"storeDamaged", "newCh.png"},
                        {"storeUnavailable", "newCh.png"}, {"storeWriteFailed", "newCh.png"}};
  for (const int language : {DataShared::kEnglish, DataShared::kTurkish, DataShared::kArabic}) {
    // Loaded before the texts are read, so both the message and the button caption come in the
    // language under test.
    loadContent(language);
    DataShared& data = DataShared::getInstance();
    for (const Case& c : cases) {
      const std::string text = data.getTextName(c.key);
      ASSERT_FALSE(text.empty()) << c.key;
      Message* message = Message::open(host, {}, c.picture, text, data.getTextName("Ok"));
      ASSERT_NE(message, nullptr) << c.key;
      qw::Node* body = banner(message);
      const qw::Size b = body->getContentSize();
      qw::Label* label = labelIn(body, text);
      ASSERT_NE(label, nullptr) << c.key;
      const qw::Rect box = label->getBoundingBox();
      const std::string what = std::string(c.key) + " in language " + std::to_string(language);
      EXPECT_LE(box.getMaxY(), b.height * 0.9f + 1e-3f) << what;
      EXPECT_GE(box.getMinX(), 0.0f) << what;
      EXPECT_LE(box.getMaxX(), b.width) << what;
      for (qw::Node* child : body->getChildren()) {
        // Leaves the picture and the buttons as obstacles. The text label must be skipped because
        // its box meets itself.
        if (child == label || dynamic_cast<qw::Label*>(child)) continue;
        EXPECT_FALSE(box.intersectsRect(child->getBoundingBox())) << what << " meets " << child->getName();
      }
      // A box clear of its neighbours is not enough: the text, at the font size the label ended up
      // with, must also fit inside that box.
      EXPECT_TRUE(textFits(text, label->getSystemFontName(), label->getSystemFontSize(), box.size.width,
                           box.size.height, true))
          << what << " runs out of its box at " << label->getSystemFontSize() << " pt";
      message->endChild();
      step();
    }
  }
}

TEST_F(MessageTest, ExitNeverConfirmsAndOkConfirmsOnceBeforeClosing) {
  struct Case {
    const char* button;
    int confirms;
  };
  for (const Case c : {Case{Message::kExitButton, 0}, Case{Message::kOkButton, 1}}) {
    SCOPED_TRACE(c.button);
    int confirms = 0;
    bool closingWhenConfirmed = true;
    // Declared before the callback because the lambda captures it by reference. It is still null
    // while the dialog is being opened and is read only when the confirm action runs, after the
    // assignment.
    Message* message = nullptr;
    message = openMessage("Sure?", [&] {
      ++confirms;
      closingWhenConfirmed = message->getOverlay().isClosing();
    });
    ASSERT_NE(message, nullptr);
    // 80 frames are about 1.33 s at 60 frames a second, longer than the slowest slide-in of 1.2 s,
    // so the buttons rest at their final places when tapped.
    step(80);
    tapAt(centreOfNamed(c.button));
    EXPECT_EQ(confirms, c.confirms);
    // The order matters to callers: the confirm action must still find the dialog open, and the
    // closing starts after it returns.
    if (c.confirms) {
      EXPECT_FALSE(closingWhenConfirmed);
    }
    EXPECT_TRUE(message->getOverlay().isClosing());
    tapAt(centreOfNamed(Message::kOkButton));  // closing: ignored
    EXPECT_EQ(confirms, c.confirms);
    // 1.3 s covers the delay between the start of closing and the removal, after which no node
    // with the panel tag may be left under the host.
    stepSeconds(1.3);
    EXPECT_EQ(host->getUINode()->getChildByTag(OverlayPanel::kPanelTag), nullptr);
  }
}

// Calling an empty std::function throws std::bad_function_call, so the dialog has to get through
// an OK tap without calling it and still close.
TEST_F(MessageTest, AnEmptyConfirmActionOnlyCloses) {
  Message* message = openMessage("Hello", {});
  ASSERT_NE(message, nullptr);
  step(80);
  tapAt(centreOfNamed(Message::kOkButton));
  EXPECT_TRUE(message->getOverlay().isClosing());
}

// Moves OK onto Exit so that one tap falls on both. No confirm and a closing dialog show that Exit
// is tested first and that a tap acts on one button only.
TEST_F(MessageTest, OverlappingButtonsActInTheirTestOrder) {
  int confirms = 0;
  Message* message = openMessage("Overlap", [&] { ++confirms; });
  ASSERT_NE(message, nullptr);
  step(80);
  qw::Node* body = banner(message);
  body->getChildByName(Message::kOkButton)
      ->setPosition(body->getChildByName(Message::kExitButton)->getPosition());
  tapAt(centreOfNamed(Message::kExitButton));
  EXPECT_EQ(confirms, 0);
  EXPECT_TRUE(message->getOverlay().isClosing());
}

TEST_F(MessageTest, ThePromoPictureOpensItsStorePageAndTheDialogStays) {
  for (int language : {DataShared::kEnglish, DataShared::kArabic}) {
    SCOPED_TRACE(language);
    DataShared::getInstance().language = language;
    // Emptied for each language, because the later comparison expects exactly the two links opened
    // in this round.
    openedLinks.clear();
    Message* message = openMessage("Promo");
    ASSERT_NE(message, nullptr);
    qw::Sprite* promo = message->getPromoSprite();
    ASSERT_NE(promo, nullptr);
    EXPECT_EQ(promo->getParent(), message->getOverlay().getAsset());
    // The promo hangs under the asset, not the banner, so this position is in the asset's space
    // although its height is taken from the host.
    EXPECT_EQ(promo->getPosition(), (qw::Vec2{0.0f, host->getContentSize().height / 3.0f}));
    EXPECT_FLOAT_EQ(promo->getScale(), 0.6f);
    EXPECT_EQ(promo->getOpacity(), 0);
    step(80);
    EXPECT_EQ(promo->getOpacity(), 255);

    // Two taps must open the link twice: the promo stays active after the first, and neither tap
    // starts the closing.
    tap(promo);
    tap(promo);
    const std::string link = EditionConfig::getInstance().getPromoLink(language);
    ASSERT_FALSE(link.empty());
    EXPECT_EQ(openedLinks, (std::vector<std::string>{link, link}));
    EXPECT_FALSE(message->getOverlay().isClosing());
    // This round leaves through the animated close, so 1.4 s are stepped to get past the 1.3 s
    // removal before the next opening.
    message->closeLayer();
    stepSeconds(1.4);
  }
}

TEST_F(MessageTest, ThePromoFamilyFollowsTheContentLanguage) {
  struct Case {
    int language;
    std::set<std::string> images;  // over many openings
  };
  const Case cases[] = {
      {DataShared::kEnglish, {"Data/nimbro_en_1.png", "Data/nimbro_en_2.png"}},
      {DataShared::kTurkish, {"Data/nimbro_tr_1.png", "Data/nimbro_tr_2.png"}},
      {DataShared::kArabic,
       {"Data/nimbro_ar_1.png", "Data/nimbro_ar_2.png", "Data/quolt_ar_1.png", "Data/quolt_ar_2.png"}},
  };
  for (const Case& c : cases) {
    DataShared::getInstance().language = c.language;
    std::set<std::string> seen;
    // The picture is drawn at random, so one opening proves little. If the four Arabic pictures
    // are equally likely, the chance that 40 openings miss one of them is about 4 * 0.75^40, or
    // 0.00004.
    for (int i = 0; i < 40; ++i) {
      Message* message = openMessage("Promo");
      ASSERT_NE(message, nullptr);
      seen.insert(message->getPromoImage());
      EXPECT_NE(message->getPromoSprite(), nullptr) << message->getPromoImage();
      if (c.language == DataShared::kArabic) {
        // Ties the reported choice to the picture in both directions: choice 1 must give a "quolt"
        // image, and any other choice must not.
        EXPECT_EQ(message->getPromoImage().find("quolt") != std::string::npos,
                  message->getPromoChoice() == 1);
      }
      message->endChild();
    }
    // Panels are let go at the end of a frame, so one has to run before the cache is checked for
    // leftover textures.
    step();
    EXPECT_EQ(seen, c.images) << c.language;
    // Read for each dialog and let go with it: none is left in the cache.
    for (const std::string& image : seen)
      EXPECT_EQ(qw::TextureCache::getInstance().getTextureForKey(image), nullptr) << image;
  }
}

TEST_F(MessageTest, AMissingPictureFrameLeavesTheDialogWithoutIt) {
  Message* message = Message::open(host, {}, "no-such-frame.png", "Text", "OK");
  ASSERT_NE(message, nullptr);
  size_t sprites = 0;
  // Counts the banner's direct sprites. The promo does not disturb the count, since its parent is
  // the asset.
  for (qw::Node* child : banner(message)->getChildren())
    sprites += dynamic_cast<qw::Sprite*>(child) ? 1u : 0u;
  EXPECT_EQ(sprites, 2u);  // the two buttons only
}

}  // namespace
}  // namespace quizway
