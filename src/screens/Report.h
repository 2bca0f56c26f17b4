#pragma once
// The question report: the screenshot taken when the play ended, with a hand
// on the answer button that was right, and an e-mail that names the question
// to the edition's support address. Its only way out is back to a new result
// screen, by its button or the back key (Escape on a desktop, where a player
// expects it on every screen).
//
// [X] the screenshot fitted into (W/1.3 - 8) x (H/1.3 - 8), centred
// [X] no screenshot file, or one that cannot be read: no picture, hand or
//     caption; the buttons still work
// [X] the picture the result screen read ahead, while the last screenshot is
//     still that file unchanged; otherwise the file as it is now
// [X] the e-mail goes out as a mailto: link (Device::sendEmail), every part
//     percent-encoded; the report can be sent again
// [ ] nothing is stored: the screen changes no progress

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/ui/Widget.h"
#include "screens/MapSideScreen.h"

namespace quizway {

class Report : public MapSideScreen {
 public:
  static constexpr const char* kLevelFile = "Published/Report.lhplist";
  static constexpr const char* kSubject = "Question Report";

  [[nodiscard]] static Report* createScene();

  /// The end-of-play picture decoded ahead of the report, with what told its
  /// file apart when it was read: the report shows it only while the last
  /// screenshot is still that file, unchanged.
  struct ScreenshotAhead {
    std::string path;
    std::uintmax_t bytes = 0;
    std::filesystem::file_time_type written{};
    qw::RefPtr<qw::Texture> texture;
  };
  /// Reads and decodes the last screenshot now, so the report's own frame
  /// does not (the result screen calls it on a quiet frame while it is up).
  /// No texture when there is no screenshot file or it cannot be read.
  [[nodiscard]] static ScreenshotAhead readScreenshotAhead();
  /// As createScene, showing `ahead` when it still is the last screenshot
  /// and reading the file otherwise.
  [[nodiscard]] static Report* createScene(ScreenshotAhead ahead);
  bool initWithContentOfFile(const std::string& fileName) override;

  /// "Next": composes the report of the question in DataShared and hands it
  /// to the platform's mail operation.
  void reportQF(qw::Ref* sender, qw::ui::TouchEventType type);
  /// "back2": a new result screen.
  void goToMain(qw::Ref* sender, qw::ui::TouchEventType type);

  /// The uniform scale that fits a picture of `picture` points into
  /// (W/1.3 - 8) x (H/1.3 - 8) of `screen`; 0 for an empty picture.
  [[nodiscard]] static float screenshotScale(qw::Size screen, qw::Size picture);
  /// Where the hand goes in the screenshot's own points: over the "right"
  /// button when the statement was true, over "wrong" otherwise.
  [[nodiscard]] static qw::Vec2 handPosition(qw::Size picture, bool statementTrue);
  /// The "User" field: 0 for a true statement, 1 for a false one.
  [[nodiscard]] static int userCode(bool statementTrue) { return statementTrue ? 0 : 1; }
  /// The e-mail body of `language` (0, 1, 2; any other code reads as English).
  [[nodiscard]] static std::string reportBody(int language, int category, int questionIndex,
                                              const std::string& image, int user);

  /// The screenshot sprite, or null when none is shown.
  [[nodiscard]] qw::Sprite* getScreenshot() const { return screenshot_.get(); }

  Report() = default;

 protected:
  void goBack() override;

 private:
  void showScreenshot();

  qw::Size screenSize_;
  qw::WeakPtr<qw::Sprite> screenshot_;
  ScreenshotAhead ahead_;  // dropped once the build has used or refused it
};

}  // namespace quizway
