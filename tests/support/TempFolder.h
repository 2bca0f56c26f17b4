#pragma once
// A scratch folder for one test: named after the running test and this
// process (parallel runs of the same test never share one), empty when made
// and removed with all it holds when it goes out of scope.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace qw::test {

class TempFolder {
 public:
  explicit TempFolder(std::string_view prefix = "quizway") {
    static int made = 0;  // two folders in one test still differ
    std::string name(prefix);
    name += "-" + std::to_string(::getpid()) + "-" + std::to_string(++made);
    if (const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info())
      name += std::string("-") + info->test_suite_name() + "-" + info->name();
    for (char& c : name) {
      if (c == '/' || c == '\\') c = '_';  // parameterised tests' names hold slashes
    }
    path_ = std::filesystem::temp_directory_path() / name;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  [[nodiscard]] std::string string() const { return path_.string(); }
  [[nodiscard]] std::filesystem::path operator/(const std::filesystem::path& relative) const {
    return path_ / relative;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace qw::test
