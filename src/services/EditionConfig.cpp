/*
 * Turns the JSON text of the edition's config file into one object of plain strings plus a list of
 * problems. reload finds the file and passes its text to parse, which pulls the values out through
 * Reader; a bad value becomes an empty string and a noted problem, and reading goes on. The object
 * sits in a shared slot that getInstance fills on first use. The getters with a language argument
 * then choose among strings already read.
 */
#include "services/EditionConfig.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "services/InstanceSlot.h"

namespace quizway {

namespace {

using Json = nlohmann::json;

// Returned by reference from getAchievementId, so it must outlive the call; a local string would
// leave the caller with a dangling reference.
const std::string kEmpty;

// Walks the document once, noting every problem with the dotted path to it.
class Reader {
 public:
  Reader(const std::string& where, std::vector<std::string>& problems) : where_(where), problems_(problems) {}

  void problem(const std::string& path, const std::string& what) {
    problems_.push_back(where_ + ": " + path + " " + what);
  }

  // Returns null after noting the problem, so callers can pass the result straight on to text. An
  // empty path marks the document root: key "ads" is reported as "ads", while "promo" under
  // "links" becomes "links.promo".
  const Json* object(const Json& parent, const std::string& key, const std::string& path) {
    const std::string full = path.empty() ? key : path + "." + key;
    // The contains check must come before parent[key]: on a const JSON object, operator[] with an
    // absent key is undefined behaviour, not an insertion.
    if (!parent.is_object() || !parent.contains(key)) {
      problem(full, "is missing");
      return nullptr;
    }
    const Json& value = parent[key];
    if (!value.is_object()) {
      problem(full, "must be an object");
      return nullptr;
    }
    return &value;
  }

  std::string text(const Json* parent, const std::string& key, const std::string& path) {
    if (!parent) return {};  // the parent's problem has been noted already
    const std::string full = path + "." + key;
    if (!parent->contains(key)) {
      problem(full, "is missing");
      return {};
    }
    const Json& value = (*parent)[key];
    if (!value.is_string()) {
      problem(full, "must be a text");
      return {};
    }
    return value.get<std::string>();
  }

 private:
  const std::string& where_;
  std::vector<std::string>& problems_;
};

}  // namespace

EditionConfig EditionConfig::parse(const std::string& text, const std::string& where) {
  EditionConfig config;
  Reader reader(where, config.problems_);
  // The false switches exceptions off: malformed text yields a discarded value, which is not an
  // object and so ends in the check below.
  const Json root = Json::parse(text, nullptr, false);
  if (!root.is_object()) {
    config.problems_.push_back(where + ": not a JSON object");
    return config;
  }

  const Json* ads = reader.object(root, "ads", "");
  config.fullScreenUnitId_ = reader.text(ads, "fullScreenUnitId", "ads");
  config.rewardedVideoGameId_ = reader.text(ads, "rewardedVideoGameId", "ads");
  config.partnerAppId_ = reader.text(ads, "partnerAppId", "ads");

  const Json* games = reader.object(root, "gamesService", "");
  // With games null the lookup is skipped and leaderboards is null too, so one missing section
  // gives one message instead of one for each id.
  const Json* leaderboards = games ? reader.object(*games, "leaderboards", "gamesService") : nullptr;
  config.leaderboardArabic_ = reader.text(leaderboards, "ar", "gamesService.leaderboards");
  config.leaderboardOther_ = reader.text(leaderboards, "en_tr", "gamesService.leaderboards");
  if (games) {
    std::array<bool, kAchievementCount> seen{};
    const Json* list = games->contains("achievements") ? &(*games)["achievements"] : nullptr;
    if (!list || !list->is_array()) {
      reader.problem("gamesService.achievements", "must be a list");
    } else {
      for (size_t i = 0; i < list->size(); ++i) {
        const std::string path = "gamesService.achievements[" + std::to_string(i) + "]";
        const Json& entry = (*list)[i];
        if (!entry.is_object() || !entry.contains("character") || !entry["character"].is_number_integer()) {
          reader.problem(path, "must hold a whole \"character\" number");
          continue;
        }
        const long long character = entry["character"].get<long long>();
        // The range check guards the array index: character 18 maps to index 17, while 0 or 19 is
        // reported and skipped.
        if (character < 1 || character > kAchievementCount) {
          reader.problem(path, "names character " + std::to_string(character) + ", not 1 to 18");
          continue;
        }
        const size_t index = static_cast<size_t>(character - 1);
        // A repeat is noted but still read, so the later entry's ids replace the earlier ones.
        if (seen[index]) reader.problem(path, "repeats character " + std::to_string(character));
        seen[index] = true;
        config.achievementsArabic_[index] = reader.text(&entry, "ar", path);
        config.achievementsOther_[index] = reader.text(&entry, "en_tr", path);
      }
      for (size_t i = 0; i < seen.size(); ++i) {
        if (!seen[i])
          reader.problem("gamesService.achievements", "has no entry for character " + std::to_string(i + 1));
      }
    }
  }

  const Json* links = reader.object(root, "links", "");
  config.storeLink_ = reader.text(links, "store", "links");
  const Json* promo = links ? reader.object(*links, "promo", "links") : nullptr;
  config.promoArabic_ = reader.text(promo, "ar", "links.promo");
  config.promoOther_ = reader.text(promo, "en_tr", "links.promo");
  // The order matches the language codes, since the loop index is also the array index the getters
  // use: "tr" fills slot 2.
  const char* const languageKeys[kLanguages] = {"ar", "en", "tr"};
  const Json* socialA = links ? reader.object(*links, "socialA", "links") : nullptr;
  const Json* socialB = links ? reader.object(*links, "socialB", "links") : nullptr;
  for (size_t i = 0; i < kLanguages; ++i) {
    config.socialA_[i] = reader.text(socialA, languageKeys[i], "links.socialA");
    config.socialB_[i] = reader.text(socialB, languageKeys[i], "links.socialB");
  }

  const Json* support = reader.object(root, "support", "");
  config.supportA_ = reader.text(support, "a", "support");
  config.supportB_ = reader.text(support, "b", "support");
  return config;
}

const EditionConfig& EditionConfig::getInstance() {
  std::unique_ptr<EditionConfig>& slot = instanceSlot<EditionConfig>();
  // reload fills the same slot this reference names, even when the file is missing, so the
  // dereference below finds an object.
  if (!slot) reload();
  return *slot;
}

void EditionConfig::destroyInstance() { instanceSlot<EditionConfig>().reset(); }

void EditionConfig::reload() {
  qw::FileUtils* files = qw::FileUtils::getInstance();
  const std::string path = files->fullPathForFilename(kFileName);
  EditionConfig config;
  if (path.empty()) {
    config.problems_.push_back(std::string(kFileName) + ": not found in the assets");
  } else {
    config = parse(files->getStringFromFile(path), kFileName);
  }
  for (const std::string& problem : config.problems_) qw::log("%s", problem.c_str());
  // Replaces the previous object, so references taken from it before a reload must not be used
  // afterwards.
  instanceSlot<EditionConfig>() = std::make_unique<EditionConfig>(std::move(config));
}

const std::string& EditionConfig::getLeaderboardId(int language) const {
  return language == 0 ? leaderboardArabic_ : leaderboardOther_;
}

const std::string& EditionConfig::getAchievementId(int character, int language) const {
  if (character < 1 || character > kAchievementCount) {
    qw::log("EditionConfig: no achievement for character %d", character);
    return kEmpty;
  }
  const size_t index = static_cast<size_t>(character - 1);
  return language == 0 ? achievementsArabic_[index] : achievementsOther_[index];
}

const std::string& EditionConfig::getPromoLink(int language) const {
  return language == 0 ? promoArabic_ : promoOther_;
}

// Unknown language codes read as English, the game's default content.
const std::string& EditionConfig::getSocialPageA(int language) const {
  // The range test runs before the cast, so -1 or 3 becomes index 1 instead of reaching past the
  // array.
  return socialA_[language >= 0 && language < kLanguages ? static_cast<size_t>(language) : 1];
}

const std::string& EditionConfig::getSocialPageB(int language) const {
  return socialB_[language >= 0 && language < kLanguages ? static_cast<size_t>(language) : 1];
}

// Any code but 2, known or not, gets address A.
const std::string& EditionConfig::getSupportAddress(int language) const {
  return language == 2 ? supportB_ : supportA_;
}

}  // namespace quizway
