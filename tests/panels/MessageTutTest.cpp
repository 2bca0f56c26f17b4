/*
 * Opens the tutorial dialog and checks what each of its two variants shows and how it can be left.
 * One test scripts the random draw to pick a variant and compares the banner with the lesson
 * described for it, another lets the draws run freely, and the last one taps around the dialog.
 * Content is loaded before each test because the lesson texts come from the shared game data.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "panels/DialogText.h"
#include "panels/MessageTut.h"
#include "panels/PanelTestSupport.h"

namespace quizway {
namespace {

// The base set-up runs first, so that the content is loaded into a prepared test environment.
class MessageTutTest : public test::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    loadContent();
  }
};

TEST_F(MessageTutTest, EachVariantShowsItsOwnLesson) {
  DataShared& data = DataShared::getInstance();
  for (int variant : {1, 2}) {
    SCOPED_TRACE(variant);
    // The draw counts from zero: 0 gives variant 1 and 1 gives variant 2.
    script({static_cast<uint32_t>(variant - 1)});  // the variant is the first draw
    MessageTut* tutorial = MessageTut::open(host, {});
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->getVariant(), variant);
    LHAsset* asset = tutorial->getOverlay().getAsset();
    EXPECT_EQ(asset->getName(), "MessageT" + std::to_string(variant));
    EXPECT_EQ(asset->getTag(), OverlayPanel::kPanelTag);
    EXPECT_EQ(asset->getPosition(), (qw::Vec2{visible.width / 2.0f, visible.height / 2.0f}));

    const MessageTut::Lesson lesson = MessageTut::lessonFor(variant);
    qw::Node* banner = tutorial->getOverlay().findInAsset(MessageTut::kBanner);
    ASSERT_NE(banner, nullptr);
    const qw::Size b = banner->getContentSize();
    qw::Label* text = findLabel(data.getTextName(lesson.textKey), banner);
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->getString().empty());
    EXPECT_EQ(text->getColor(), quizway::kGreyOnWhite);
    // Inside the box the lesson is given, clear of the picture and the button.
    const qw::Rect box = text->getBoundingBox();
    // The designed box is centred across and takes two thirds of the width and half the height. On
    // a banner of 600 by 400 it runs from x = 100 to 500 and from y = 100 to 300. The label may be
    // smaller but must not stick out; the 1e-3 below absorbs float rounding.
    const qw::Rect designed{b.width / 2.0f - b.width / 3.0f, b.height / 4.0f, b.width / 1.5f,
                            b.height / 2.0f};
    EXPECT_GE(box.getMinX() + 1e-3f, designed.getMinX());
    EXPECT_LE(box.getMaxX(), designed.getMaxX() + 1e-3f);
    EXPECT_GE(box.getMinY() + 1e-3f, designed.getMinY());
    EXPECT_LE(box.getMaxY(), designed.getMaxY() + 1e-3f);
    EXPECT_FALSE(box.intersectsRect(banner->getChildByName(MessageTut::kOkButton)->getBoundingBox()));

    qw::SpriteFrame* frame = qw::SpriteFrameCache::getInstance().getSpriteFrameByName(lesson.pictureFrame);
    ASSERT_NE(frame, nullptr);
    // The loop skips children that are not sprites or show another frame, such as the button, so
    // this flag is what makes a missing picture fail the test.
    bool pictured = false;
    for (qw::Node* child : banner->getChildren()) {
      auto* sprite = dynamic_cast<qw::Sprite*>(child);
      if (!sprite || sprite->getSpriteFrame() != frame) continue;
      pictured = true;
      EXPECT_EQ(sprite->getPosition(), (qw::Vec2{b.width / 9.0f, b.height / 2.0f}));
      EXPECT_FLOAT_EQ(sprite->getScale(), 1.2f);
      // The picture's centre, at a ninth of the width, lies left of the text box, which starts at
      // a sixth, but its scaled width could still reach in, so the boxes are compared.
      EXPECT_FALSE(box.intersectsRect(sprite->getBoundingBox()));
    }
    EXPECT_TRUE(pictured);
    EXPECT_NE(findLabel(data.getTextName("Play"), banner->getChildByName(MessageTut::kOkButton)), nullptr);
    tutorial->endChild();
    step();
  }
}

TEST_F(MessageTutTest, BothVariantsComeUpOverManyOpenings) {
  std::set<int> variants;
  // No draw is scripted here. If both variants are equally likely, 30 openings miss one about
  // twice in 2^30 runs.
  for (int i = 0; i < 30; ++i) {
    MessageTut* tutorial = MessageTut::open(host, {});
    ASSERT_NE(tutorial, nullptr);
    variants.insert(tutorial->getVariant());
    tutorial->endChild();
  }
  EXPECT_EQ(variants, (std::set<int>{1, 2}));
}

TEST_F(MessageTutTest, ItsButtonIsTheOnlyWayOut) {
  int confirms = 0;
  MessageTut* tutorial = MessageTut::open(host, [&] { ++confirms; });
  ASSERT_NE(tutorial, nullptr);
  // Waits out the slide-in, so that the taps below meet a dialog at rest.
  step(80);
  const qw::Node* banner = tutorial->getOverlay().findInAsset(MessageTut::kBanner);
  // Three attempts that must change nothing: the dimmed area near the screen corner, a spot on the
  // banner 5 units under its top edge, and the back key.
  tapAt({5.0f, 5.0f});
  tapAt(centreOf(banner) + qw::Vec2{0.0f, banner->getContentSize().height / 2.0f - 5.0f});
  pressBack();
  EXPECT_EQ(confirms, 0);
  EXPECT_FALSE(tutorial->getOverlay().isClosing());

  tapAt(centreOfNamed(MessageTut::kOkButton));
  EXPECT_EQ(confirms, 1);
  EXPECT_TRUE(tutorial->getOverlay().isClosing());
  // The first tap has started the closing, so a second one must not run the confirm action again.
  tapAt(centreOfNamed(MessageTut::kOkButton));
  EXPECT_EQ(confirms, 1);
  stepSeconds(1.3);
  EXPECT_EQ(host->getUINode()->getChildByTag(OverlayPanel::kPanelTag), nullptr);
}

}  // namespace
}  // namespace quizway
