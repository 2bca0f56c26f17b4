// Files too large for what they claim to be, and memory running out while a
// file is read: each loader refuses with a message and the game goes on.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/PropertyList.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "levelkit/LHScene.h"
#include "skeleton/SkeletonJson.h"
#include "support/HeadlessTest.h"
#include "support/LogCapture.h"

namespace qw {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

class LoadLimitsTest : public test::HeadlessTest {
 protected:
  // A file of `bytes` zero bytes that takes no room on the disk.
  std::string sparseFile(const std::string& name, std::uintmax_t bytes) {
    const std::string path = dataDir() + name;
    std::ofstream(path, std::ios::binary).put('<');
    std::filesystem::resize_file(path, bytes);
    return path;
  }
};

TEST_F(LoadLimitsTest, FilesPastWhatALoaderCanSensiblyTakeAreRefusedBeforeReading) {
  const std::string huge = sparseFile("huge.bin", FileUtils::kMaxFileBytes + 1);
  const std::string level = sparseFile("huge.lhplist", PropertyList::kMaxBytes + 1);
  const std::string json = sparseFile("huge.json", FileUtils::kMaxFileBytes + 1);
  {
    test::LogCapture log;
    EXPECT_TRUE(FileUtils::getInstance()->getDataFromFile(huge).empty());
    EXPECT_TRUE(log.contains("too large")) << (log.lines.empty() ? "" : log.lines[0]);
  }
  {
    test::LogCapture log;
    EXPECT_TRUE(PropertyList::readDictionary(level).empty());
    EXPECT_TRUE(log.contains("too large"));
  }
  {
    test::LogCapture log;
    EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(level));
    EXPECT_FALSE(log.lines.empty());
  }
  {
    test::LogCapture log;
    EXPECT_EQ(skel::SkeletonJson::load(json, huge, 1.0f), nullptr);
    EXPECT_FALSE(log.lines.empty());
  }
  {
    test::LogCapture log;
    EXPECT_EQ(LHScene::createWithContentOfFile(level), nullptr);
  }
}

// A picture that is empty, cut short or not a picture at all draws nothing
// and says so once; the one after it still loads.
TEST_F(LoadLimitsTest, DamagedPicturesLoadAsNothingWithAMessage) {
  useAssets();
  const std::string good = QUIZWAY_ASSETS_DIR "/Data/nimbro_en_1.png";
  std::ifstream in(good, std::ios::binary);
  ASSERT_TRUE(in) << good;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 200u);
  struct Case {
    const char* name;
    std::string bytes;
  };
  for (const Case& c : {Case{"empty.png", ""}, Case{"cut.png", bytes.substr(0, bytes.size() / 2)},
                        Case{"header.png", bytes.substr(0, 40)}, Case{"text.png", "no picture here"}}) {
    SCOPED_TRACE(c.name);
    const std::string path = dataDir() + c.name;
    std::ofstream(path, std::ios::binary) << c.bytes;
    test::LogCapture log;
    EXPECT_TRUE(Image::load(path).empty());
    EXPECT_EQ(TextureCache::getInstance().addImage(path), nullptr);
    EXPECT_FALSE(log.lines.empty());
  }
  EXPECT_FALSE(Image::load(good).empty());
  TextureCache::getInstance().removeAllTextures();
}

// A property list that reads into far more memory than its bytes: many
// small dictionaries. About 6 MB, below the size cap.
std::string manyDictionaries() {
  std::string text = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>nodes</key><array>";
  const std::string item = "<dict><key>a</key><integer>1</integer><key>b</key><string>x</string></dict>";
  while (text.size() + item.size() < PropertyList::kMaxBytes * 3 / 4) text += item;
  return text + "</array></dict></plist>";
}

// Run in a child with its address space capped just above what it uses: the
// loaders must answer "no" instead of ending the process. The exit code names
// the first check that failed.
int loadUnderAMemoryCap(const std::string& path) {
  rlimit current{};
  if (getrlimit(RLIMIT_AS, &current) != 0) return 90;
  std::ifstream maps("/proc/self/statm");
  unsigned long pages = 0;
  if (!(maps >> pages)) return 91;
  const rlim_t used = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
  // Room to read the file whole, not to build its tree.
  const rlimit cap{used + (rlim_t{12} << 20), current.rlim_max};
  if (setrlimit(RLIMIT_AS, &cap) != 0) return 92;
  test::LogCapture log;
  if (!PropertyList::readDictionary(path).empty()) return 1;
  if (!log.contains("out of memory")) return 2;
  if (LHScene::createWithContentOfFile(path) != nullptr) return 3;
  if (SpriteFrameCache::getInstance().addSpriteFramesWithFile(path)) return 4;
  // Memory is back once the attempt is over: a small file still reads.
  if (PropertyList::read("<plist version=\"1.0\"><integer>7</integer></plist>").asInt() != 7) return 5;
  return 0;
}

TEST_F(LoadLimitsTest, RunningOutOfMemoryWhileLoadingIsTheLoadersRefusal) {
  if (kAddressSanitizer) GTEST_SKIP() << "the address sanitizer reserves more address space than any cap";
  const std::string path = dataDir() + "dense.lhplist";
  std::ofstream(path, std::ios::binary) << manyDictionaries();
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) _exit(loadUnderAMemoryCap(path));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child was ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the check that failed";
}

}  // namespace
}  // namespace qw
