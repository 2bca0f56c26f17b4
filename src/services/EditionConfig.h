#pragma once
// The edition's identifiers and links, read from "config.json" in the assets:
// advert unit and game ids, leaderboard and achievement ids, store, promo and
// social links, support addresses. Nothing of this lives in code.
//
// Language codes as everywhere in the game: 0 Arabic, 1 English, 2 Turkish.
// Arabic content has its own leaderboard, achievements and promo link; English
// and Turkish share theirs. Support address A serves Arabic and English
// content, B Turkish content.
//
// [X] read once, on first use, through the file search paths
// [X] a missing file, bad JSON or a missing or mistyped key is reported with
//     its place ("config.json: links.socialA.tr must be a text") and reads as
//     an empty text, so the game runs on without that one link or id
// [ ] no reload while the game runs

#include <array>
#include <string>
#include <vector>

namespace quizway {

class EditionConfig {
 public:
  static constexpr const char* kFileName = "config.json";
  static constexpr int kAchievementCount = 18;  // characters 1 to 18 are earned

  /// Loaded from "config.json" on first use.
  [[nodiscard]] static const EditionConfig& getInstance();
  /// Reads `text` as the file's contents; `where` names it in messages.
  [[nodiscard]] static EditionConfig parse(const std::string& text, const std::string& where);
  /// Reads "config.json" again (tests, or after the search paths change).
  static void reload();
  /// Forgets what was read; the next use reads the file again.
  static void destroyInstance();

  [[nodiscard]] const std::string& getFullScreenUnitId() const { return fullScreenUnitId_; }
  [[nodiscard]] const std::string& getRewardedVideoGameId() const { return rewardedVideoGameId_; }
  [[nodiscard]] const std::string& getPartnerAppId() const { return partnerAppId_; }

  [[nodiscard]] const std::string& getLeaderboardId(int language) const;
  /// `character` 1 to 18; any other reads as empty (with a message).
  [[nodiscard]] const std::string& getAchievementId(int character, int language) const;

  [[nodiscard]] const std::string& getStoreLink() const { return storeLink_; }
  [[nodiscard]] const std::string& getPromoLink(int language) const;
  [[nodiscard]] const std::string& getSocialPageA(int language) const;
  [[nodiscard]] const std::string& getSocialPageB(int language) const;
  [[nodiscard]] const std::string& getSupportAddress(int language) const;

  /// Every problem found while reading, in file order (empty when clean).
  [[nodiscard]] const std::vector<std::string>& getProblems() const { return problems_; }

 private:
  static constexpr int kLanguages = 3;

  std::string fullScreenUnitId_;
  std::string rewardedVideoGameId_;
  std::string partnerAppId_;
  std::string leaderboardArabic_;
  std::string leaderboardOther_;
  std::array<std::string, kAchievementCount> achievementsArabic_;
  std::array<std::string, kAchievementCount> achievementsOther_;
  std::string storeLink_;
  std::string promoArabic_;
  std::string promoOther_;
  std::array<std::string, kLanguages> socialA_;
  std::array<std::string, kLanguages> socialB_;
  std::string supportA_;
  std::string supportB_;
  std::vector<std::string> problems_;
};

}  // namespace quizway
