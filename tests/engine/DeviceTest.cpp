/*
 * Checks how the device layer finds the user's language, encodes text for links and hands links to
 * the desktop. The environment, the language override and the URL opener belong to the whole
 * process, so each test that changes one has to put it back. Most link tests swap in an opener
 * that only records, which shows the exact text handed on. The last one leaves the real opener in
 * place and puts a script first on PATH to see what a separate process receives.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Device.h"
#include "support/LogCapture.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

namespace qw {
namespace {

namespace fs = std::filesystem;

using test::ScopedEnvironment;

// Records what would have been opened; restores the desktop handler after.
class RecordingOpener {
 public:
  // The installed function holds a pointer to this object, so the object must stay where it is
  // until the destructor removes the function. That is why copying is deleted.
  explicit RecordingOpener(bool answer = true) {
    Device::setOpener([this, answer](const std::string& url) {
      urls.push_back(url);
      return answer;
    });
  }
  ~RecordingOpener() { Device::setOpener({}); }
  RecordingOpener(const RecordingOpener&) = delete;
  RecordingOpener& operator=(const RecordingOpener&) = delete;

  std::vector<std::string> urls;
};

TEST(Device, LanguageCodeComesFromTheLocaleName) {
  struct LocaleCase {
    const char* locale;
    const char* code;
  };
  // The code is the part before the first separator, in lower case: sr_RS@latin gives sr and TR_tr
  // gives tr. Two or three letters pass, as fil shows; the seven of english_US, digits, an empty
  // name, C and POSIX fall back to en.
  const LocaleCase cases[] = {
      {"tr_TR.UTF-8", "tr"}, {"en_US.UTF-8", "en"}, {"ar_SA", "ar"},   {"TR_tr", "tr"},
      {"de", "de"},          {"sr_RS@latin", "sr"}, {"fil_PH", "fil"}, {"C", "en"},
      {"C.UTF-8", "en"},     {"POSIX", "en"},       {"", "en"},        {"12_34", "en"},
      {"english_US", "en"},
  };
  for (const LocaleCase& c : cases) EXPECT_EQ(Device::languageFromLocale(c.locale), c.code) << c.locale;
}

TEST(Device, LanguageVariablesAreReadInPrecedenceOrder) {
  // All three variables start out unset, or the locale of the machine running the test would
  // decide the result. Each step below then sets a stronger variable while the weaker ones stay
  // set.
  ScopedEnvironment all("LC_ALL", nullptr);
  ScopedEnvironment messages("LC_MESSAGES", nullptr);
  ScopedEnvironment lang("LANG", nullptr);
  EXPECT_EQ(Device::getLanguageCode(), "en");
  ::setenv("LANG", "ar_EG.UTF-8", 1);
  EXPECT_EQ(Device::getLanguageCode(), "ar");
  ::setenv("LC_MESSAGES", "tr_TR.UTF-8", 1);
  EXPECT_EQ(Device::getLanguageCode(), "tr");
  ::setenv("LC_ALL", "", 1);  // empty means unset
  EXPECT_EQ(Device::getLanguageCode(), "tr");
  ::setenv("LC_ALL", "en_GB.UTF-8", 1);
  EXPECT_EQ(Device::getLanguageCode(), "en");

  // The override wins even over LC_ALL, which still says en_GB. An empty override removes it
  // again, and later tests need that.
  Device::setLanguageOverride("tr");
  EXPECT_EQ(Device::getLanguageCode(), "tr");
  Device::setLanguageOverride("");
  EXPECT_EQ(Device::getLanguageCode(), "en");
}

TEST(Device, PercentEncodingKeepsOnlyUnreservedCharacters) {
  EXPECT_EQ(Device::percentEncode("AZaz09-._~"), "AZaz09-._~");
  // Each of these bytes becomes a percent sign and two upper-case hex digits. A space is %20, not
  // a plus sign.
  EXPECT_EQ(Device::percentEncode(" +/?#&=%@:;'\"\n"), "%20%2B%2F%3F%23%26%3D%25%40%3A%3B%27%22%0A");
  // Encoding works on bytes, not characters: this letter is two bytes in UTF-8 and gives two
  // groups.
  EXPECT_EQ(Device::percentEncode("ç"), "%C3%A7");
  // The explicit length keeps the zero byte, where a plain literal would end. The byte 0xff must
  // give FF even where char is signed.
  EXPECT_EQ(Device::percentEncode(std::string("\0\xff", 2)), "%00%FF");
}

TEST(Device, EmailBecomesOneEncodedMailtoLink) {
  RecordingOpener opener;
  EXPECT_TRUE(
      Device::sendEmail("support@example.com", "Question 12: wrong?", "Line 1\nDoğru & yanlış = ?#\r\nEnd"));
  ASSERT_EQ(opener.urls.size(), 1u);
  // A bare \n and a \r\n both come out as one %0D%0A, so existing carriage returns are not
  // doubled.
  EXPECT_EQ(opener.urls[0],
            "mailto:support%40example.com?subject=Question%2012%3A%20wrong%3F"
            "&body=Line%201%0D%0ADo%C4%9Fru%20%26%20yanl%C4%B1%C5%9F%20%3D%20%3F%23%0D%0AEnd");
}

TEST(Device, OpenUrlHandsOnLinksAndRefusesOtherText) {
  RecordingOpener opener(false);
  EXPECT_FALSE(Device::openURL("https://example.com/app?id=1"));  // the opener's answer comes back
  ASSERT_EQ(opener.urls.size(), 1u);
  EXPECT_EQ(opener.urls[0], "https://example.com/app?id=1");

  std::vector<std::string> lines;
  {
    test::LogCapture log;
    for (const char* refused : {"", "--help", "example.com", "/etc/passwd", ":nothing", "1http://x"}) {
      EXPECT_FALSE(Device::openURL(refused)) << refused;
    }
    lines = log.lines;
  }
  // The count is still that of the first link, so no refused text reached the opener; each left
  // one log line instead.
  EXPECT_EQ(opener.urls.size(), 1u);
  EXPECT_EQ(lines.size(), 6u);
}

// The real path: a stand-in handler on PATH writes out the arguments it got.
TEST(Device, HandlerGetsTheUrlAsOneArgumentWithoutAShell) {
  const test::TempFolder scratch("quizway-device");
  const fs::path& folder = scratch.path();
  const fs::path record = folder / "arguments";
  {
    // The inner block closes the script before it is run, since Linux will not execute a file that
    // is open for writing.
    std::ofstream script(folder / "xdg-open");
    // The script writes to a temporary name and renames it when done, so the wait below cannot
    // find a half-written record.
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > '" << record.string() << ".tmp'\n"
           << "mv '" << record.string() << ".tmp' '" << record.string() << "'\n";
  }
  fs::permissions(folder / "xdg-open", fs::perms::owner_all);
  // The scratch folder comes first, so its xdg-open is found before an installed one. The system
  // folders stay on the path because the script needs mv.
  ScopedEnvironment path("PATH", (folder.string() + ":/usr/bin:/bin").c_str());

  // A shell would split this at the space and act on the substitutions, the semicolon and the
  // pipe.
  const std::string url = "https://example.com/a b?x=$(touch pwned)&y=`id`;exit 1|'\"";
  ASSERT_TRUE(Device::openURL(url));
  // The handler runs on its own; wait (up to five seconds) for its record.
  for (int i = 0; i < 500 && !fs::exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::string arguments;
  // Reading up to a zero byte takes in the whole file, line breaks included. One pair of brackets
  // around the full URL then proves it came as a single argument.
  std::getline(std::ifstream(record), arguments, '\0');
  EXPECT_EQ(arguments, "[" + url + "]");
  EXPECT_FALSE(fs::exists(folder / "pwned"));
  EXPECT_FALSE(fs::exists("pwned"));
}

}  // namespace
}  // namespace qw
