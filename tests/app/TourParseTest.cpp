/*
 * Fixes the text format of a tour: one step per line, made of a screen, an action and its
 * arguments, with # starting a comment. Parsing either gives the steps or gives nothing and fills
 * in an error that names the line.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/AutoPlayMap.h"

namespace quizway {
namespace {

TEST(TourParse, MalformedLinesAreRefusedWithTheirNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  for (Case c : {Case{"attic tap Play", "line 1: unknown screen or panel \"attic\""},
                 Case{"# the start\n\nmap", "line 3: a screen needs an action after it"},
                 Case{"map wait 1\nmap fly", "line 2: unknown action \"fly\""},
                 Case{"map tap", "line 1: tap takes 1 argument(s)"},
                 Case{"map play # then\nresult expect gems", "line 2: expect takes 2 argument(s)"}}) {
    std::string error;
    EXPECT_FALSE(Tour::parse(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(TourParse, StepsKeepTheirLineAndSkipComments) {
  std::string error;
  auto tour = Tour::parse(
      "# a short tour\nmap tap-level 1  # the first level\n\n  game play\nshop tap Exit\n", error);
  ASSERT_TRUE(tour) << error;
  ASSERT_EQ(tour->steps().size(), 3u);
  const Tour::Step& first = tour->steps()[0];
  EXPECT_EQ(first.line, 2);
  EXPECT_EQ(first.where, "map");
  EXPECT_EQ(first.action, "tap-level");
  EXPECT_EQ(first.arguments, (std::vector<std::string>{"1"}));
  EXPECT_EQ(tour->steps()[1].line, 4);
  EXPECT_TRUE(tour->steps()[1].arguments.empty());
  EXPECT_EQ(tour->steps()[2].line, 5);
  EXPECT_EQ(tour->steps()[2].where, "shop");
}

}  // namespace
}  // namespace quizway
