/*
 * Creates plug-ins by name on demand, owns them and hands out raw pointers. loadPlugin() ties the
 * parts together: it reads the settings file on first use, returns an instance that is already
 * loaded, and otherwise checks the disabled names, calls the registered factory and configures the
 * result before storing it. Options come from the file and from code, kept in separate maps, with
 * code winning. Settings changed later do not reach a plug-in that is already loaded.
 */
#include "plugins/PluginManager.h"

#include <nlohmann/json.hpp>

#include "engine/FileRead.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "plugins/AnalyticsLog.h"
#include "plugins/DesktopConfiguredAds.h"
#include "plugins/DesktopRewardedVideo.h"
#include "plugins/DesktopVideoA.h"
#include "plugins/DesktopVideoB.h"
#include "plugins/LocalGamesService.h"

namespace qw::plugin {

namespace {
template <class T>
PluginManager::Factory factoryOf() {
  // The lambda captures nothing and converts to a Factory; T needs a constructor that takes the
  // name.
  return [](const std::string& name) -> std::unique_ptr<PluginProtocol> { return std::make_unique<T>(name); };
}

// Option values may be written as strings, numbers or booleans in the file.
bool optionText(const nlohmann::json& value, std::string& text) {
  if (value.is_string()) {
    text = value.get<std::string>();
  } else if (value.is_boolean()) {
    text = value.get<bool>() ? "true" : "false";
  } else if (value.is_number()) {
    // dump() gives the JSON spelling, so 3 becomes "3" and 0.5 becomes "0.5". Null, lists and
    // objects are refused below.
    text = value.dump();
  } else {
    return false;
  }
  return true;
}
}  // namespace

std::string pluginDataFolder() { return FileUtils::getInstance()->getWritablePath(); }

std::string pluginDataPath(const std::string& fileName) { return pluginDataFolder() + fileName; }

PluginManager& PluginManager::getInstance() {
  static PluginManager manager;
  return manager;
}

PluginManager::PluginManager() { registerDesktopPlugins(); }

void PluginManager::registerDesktopPlugins() {
  // One class can serve several names; the name passed to its constructor tells the instances
  // apart.
  factories_["AdsAdmob"] = factoryOf<DesktopConfiguredAds>();
  factories_["AdsPartner"] = factoryOf<DesktopConfiguredAds>();
  factories_["AdsUnity"] = factoryOf<DesktopRewardedVideo>();
  factories_["VideoA"] = factoryOf<DesktopVideoA>();
  factories_["VideoB"] = factoryOf<DesktopVideoB>();
  factories_["GooglePlayGames"] = factoryOf<LocalGamesService>();
  factories_["Analytics"] = factoryOf<AnalyticsLog>();
}

void PluginManager::loadSettingsOnce() {
  if (settingsLoaded_) return;
  // Set before reading, so a missing or unreadable file is not tried again at every loadPlugin().
  settingsLoaded_ = true;
  loadSettingsFile(pluginDataPath(kSettingsFileName));
}

bool PluginManager::loadSettingsFile(const std::string& path) {
  // An explicit load also counts as the one load, so the default file is not read on top of it
  // later.
  settingsLoaded_ = true;
  std::string contents;
  std::string error;
  switch (qw::readFileBytes(path, contents, {.error = &error})) {
    case qw::FileReadStatus::Ok:
      break;
    case qw::FileReadStatus::Missing:
      return true;  // no settings: every plug-in present with its defaults
    case qw::FileReadStatus::TooLarge:
    case qw::FileReadStatus::Unreadable:
      qw::log("plug-in settings: %s; every plug-in keeps its defaults", error.c_str());
      return false;
  }
  // With exceptions switched off, broken JSON yields a discarded value, which is not an object and
  // is caught by the next test.
  nlohmann::json root = nlohmann::json::parse(contents, nullptr, false);
  if (!root.is_object()) {
    qw::log("plug-in settings %s: not a JSON object; ignored", path.c_str());
    return false;
  }
  // Turns false at the first bad entry, but reading goes on: valid entries still take effect even
  // when the result is false.
  bool clean = true;
  if (root.contains("disabled")) {
    const nlohmann::json& disabled = root["disabled"];
    if (!disabled.is_array()) {
      qw::log("plug-in settings %s: \"disabled\" must be a list of plug-in names", path.c_str());
      clean = false;
    } else {
      for (const nlohmann::json& name : disabled) {
        if (name.is_string()) {
          disabled_.insert(name.get<std::string>());
        } else {
          qw::log("plug-in settings %s: \"disabled\" holds %s, not a name", path.c_str(),
                  name.dump().c_str());
          clean = false;
        }
      }
    }
  }
  if (root.contains("options")) {
    const nlohmann::json& options = root["options"];
    if (!options.is_object()) {
      qw::log("plug-in settings %s: \"options\" must map plug-in names to options", path.c_str());
      clean = false;
    } else {
      for (const auto& [plugin, values] : options.items()) {
        if (!values.is_object()) {
          qw::log("plug-in settings %s: options of \"%s\" must be an object", path.c_str(), plugin.c_str());
          clean = false;
          continue;
        }
        for (const auto& [key, value] : values.items()) {
          std::string text;
          if (optionText(value, text)) {
            // Adds to what earlier files have set: a repeated key is overwritten and other keys
            // stay.
            fileOptions_[plugin][key] = text;
          } else {
            qw::log("plug-in settings %s: option \"%s\" of \"%s\" must be a text, number or boolean",
                    path.c_str(), key.c_str(), plugin.c_str());
            clean = false;
          }
        }
      }
    }
  }
  return clean;
}

PluginProtocol* PluginManager::loadPlugin(std::string_view name) {
  loadSettingsOnce();
  // Comes before the disabled test, so a plug-in disabled after loading is still returned until it
  // is unloaded.
  if (auto found = loaded_.find(name); found != loaded_.end()) return found->second.get();
  const std::string key(name);
  if (isDisabled(name)) {
    qw::log("plug-in %s is disabled", key.c_str());
    return nullptr;
  }
  auto factory = factories_.find(name);
  if (factory == factories_.end()) {
    qw::log("plug-in %s is not available", key.c_str());
    return nullptr;
  }
  std::unique_ptr<PluginProtocol> plugin = factory->second(key);
  if (!plugin) return nullptr;
  StringMap options;
  if (auto fromFile = fileOptions_.find(name); fromFile != fileOptions_.end()) options = fromFile->second;
  if (auto fromCode = options_.find(name); fromCode != options_.end()) {
    // Merged key by key. With "cached" and "mode" in the file and only "mode" set from code, the
    // plug-in gets the file's "cached" and the code's "mode".
    for (const auto& [option, value] : fromCode->second) options[option] = value;
  }
  // Only configure() is called here; initialise() is left to the caller.
  plugin->configure(options);
  PluginProtocol* raw = plugin.get();
  loaded_.emplace(key, std::move(plugin));
  return raw;
}

PluginProtocol* PluginManager::getLoadedPlugin(std::string_view name) const {
  auto found = loaded_.find(name);
  return found == loaded_.end() ? nullptr : found->second.get();
}

void PluginManager::unloadPlugin(std::string_view name) {
  auto found = loaded_.find(name);
  // Erasing destroys the plug-in, so pointers handed out by loadPlugin() dangle afterwards. An
  // unknown name does nothing.
  if (found != loaded_.end()) loaded_.erase(found);
}

void PluginManager::unloadAllPlugins() { loaded_.clear(); }

void PluginManager::registerPlugin(std::string name, Factory factory) {
  // Replaces any factory of the same name; an instance already loaded stays as it is.
  factories_[std::move(name)] = std::move(factory);
}

std::vector<std::string> PluginManager::getRegisteredNames() const {
  std::vector<std::string> names;
  names.reserve(factories_.size());
  for (const auto& [name, factory] : factories_) names.push_back(name);
  return names;
}

void PluginManager::setDisabled(std::string name, bool disabled) {
  if (disabled) {
    disabled_.insert(std::move(name));
  } else {
    // Also lifts an entry that came from the settings file, provided the file has been read by
    // then; a later read can add the name again.
    disabled_.erase(name);
  }
}

bool PluginManager::isDisabled(std::string_view name) const {
  return disabled_.find(name) != disabled_.end();
}

void PluginManager::setPluginOptions(std::string name, StringMap options) {
  // Replaces the whole set given earlier for this name instead of merging with it.
  options_[std::move(name)] = std::move(options);
}

void PluginManager::reset() {
  loaded_.clear();
  factories_.clear();
  disabled_.clear();
  options_.clear();
  fileOptions_.clear();
  // The next loadPlugin() reads the default settings file again.
  settingsLoaded_ = false;
  // The factories were cleared above, so the built-in ones are put back; those added through
  // registerPlugin() are gone.
  registerDesktopPlugins();
}

}  // namespace qw::plugin
