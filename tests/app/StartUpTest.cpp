#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameMain.h"
#include "app/StartUp.h"
#include "data/DataShared.h"
#include "data/ProgressKeys.h"
#include "engine/Device.h"
#include "engine/SettingsStore.h"
#include "screens/Loading.h"
#include "support/HeadlessTest.h"
#include "support/TempFolder.h"

namespace quizway {
namespace {

TEST(StartUp, TheFirstMissingGameFileIsNamed) {
  EXPECT_EQ(firstMissingGameFile(QUIZWAY_ASSETS_DIR), "");
  EXPECT_EQ(firstMissingGameFile("/nonexistent"), Loading::kLevelFile);

  // Everything but one file, each in turn.
  qw::test::TempFolder folder{"quizway-assets"};
  for (const std::string& file : requiredGameFiles()) {
    std::filesystem::create_directories((folder / file).parent_path());
    std::ofstream(folder / file) << "x";
  }
  EXPECT_EQ(firstMissingGameFile(folder.string()), "");
  for (const std::string& file : requiredGameFiles()) {
    std::filesystem::rename(folder / file, folder / (file + ".away"));
    EXPECT_EQ(firstMissingGameFile(folder.string()), file);
    std::filesystem::rename(folder / (file + ".away"), folder / file);
  }
}

TEST(StartUp, ARunWithoutTheGamesFilesEndsWithOneMessage) {
  qw::test::TempFolder data{"quizway-data"};
  for (const char* folder : {"/nonexistent", "/tmp"}) {
    ::testing::internal::CaptureStderr();
    const int status =
        runGame({"--headless", "--frames", "5", "--assets-dir", folder, "--data-dir", data.string()},
                QUIZWAY_ASSETS_DIR);
    const std::string error = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1) << folder;
    EXPECT_EQ(error, std::string("quizway: the assets folder ") + folder + " lacks the game's file " +
                         Loading::kLevelFile + "\n");
  }
}

TEST(StartUp, ContentLanguageCodes) {
  EXPECT_EQ(contentLanguageForCode("en"), DataShared::kEnglish);
  EXPECT_EQ(contentLanguageForCode("tr"), DataShared::kTurkish);
  EXPECT_EQ(contentLanguageForCode("ar"), DataShared::kArabic);
  EXPECT_EQ(contentLanguageForCode("de"), -1);
  EXPECT_EQ(contentLanguageForCode(""), -1);
}

TEST(StartUp, APlainRunStartsOnTheLoadingScreenAndReachesTheMap) {
  qw::test::TempFolder data{"quizway-data"};
  // The store the run opens in its data folder (a process opens it once).
  qw::SettingsStore& store = *qw::SettingsStore::getInstance();
  store.open(data.string() + "/settings.sqlite");
  const int status =
      runGame({"--headless", "--frames", "280", "--data-dir", data.string() + "/", "--lang", "ar"},
              QUIZWAY_ASSETS_DIR);
  Loading::setContentLanguageOverride(Loading::kNoLanguageOverride);
  qw::Device::setLanguageOverride("");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(DataShared::getInstance().language, DataShared::kArabic);

  EXPECT_TRUE(store.getBoolForKey(progress::kFirstRunDone));
  EXPECT_TRUE(store.getBoolForKey(progress::kAdsLaunched));   // the map's hand-over ran
  EXPECT_EQ(store.getIntegerForKey(progress::kLanguage), 0);  // the flag is for the run only
  store.close();
  // The run's games-service sign-in is still on its way: unloaded here, its answer is dropped instead of
  // reaching the next test's run (which prints nothing it does not expect).
  qw::test::resetSingletons();
}

}  // namespace
}  // namespace quizway
