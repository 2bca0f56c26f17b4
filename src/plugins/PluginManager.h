#pragma once
// Creates plug-ins by name and keeps each one loaded until it is unloaded.
//
// [X] the desktop plug-ins are registered at start; a test or a platform may
//     register others under any name (replacing the desktop one)
// [X] any plug-in can be made absent: setDisabled(name) (the command line's
//     --no-plugin NAME) or the data folder's plugins.json:
//       {"disabled": ["AdsUnity"], "options": {"AdsUnity": {"seconds": 3}}}
//     An absent plug-in loads as null, the way a missing one does on a device.
// [X] options (text keys and values) are handed to a plug-in when it is created
// [ ] main thread only; plug-ins post their events to the main thread themselves
//
// Names of the desktop plug-ins:
//   "AdsAdmob"        banner and full-screen adverts (configured, never shown)
//   "AdsUnity"        rewarded video with a countdown overlay
//   "AdsPartner"      a third advert network (configured, never shown)
//   "VideoA"          video advert plug-in A (availability events)
//   "VideoB"          video advert plug-in B (cached videos)
//   "GooglePlayGames" local games service (SQLite) with its own screens
//   "Analytics"       JSON-lines log of screens and events

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/PluginParam.h"
#include "plugins/PluginProtocol.h"

namespace qw::plugin {

class PluginManager {
 public:
  using Factory = std::function<std::unique_ptr<PluginProtocol>(const std::string& name)>;

  static constexpr const char* kSettingsFileName = "plugins.json";

  static PluginManager& getInstance();
  PluginManager(const PluginManager&) = delete;
  PluginManager& operator=(const PluginManager&) = delete;

  /// The plug-in of that name, created on first load and kept; null (with a
  /// message) when the name is unknown or the plug-in is disabled.
  [[nodiscard]] PluginProtocol* loadPlugin(std::string_view name);
  /// Null when not loaded; never creates.
  [[nodiscard]] PluginProtocol* getLoadedPlugin(std::string_view name) const;
  /// Destroys the plug-in: every pointer to it dangles afterwards.
  void unloadPlugin(std::string_view name);
  void unloadAllPlugins();

  void registerPlugin(std::string name, Factory factory);
  [[nodiscard]] std::vector<std::string> getRegisteredNames() const;

  /// A disabled plug-in is absent from the next load on (one already loaded
  /// stays until unloaded).
  void setDisabled(std::string name, bool disabled = true);
  [[nodiscard]] bool isDisabled(std::string_view name) const;
  /// Handed to the plug-in when it is next created; merged over file options.
  void setPluginOptions(std::string name, StringMap options);

  /// Reads disabled names and options from a settings file; false (with a
  /// message) when the file exists but cannot be used. A missing file is fine.
  bool loadSettingsFile(const std::string& path);

  /// Back to the state at start: unloads everything, forgets disabled names
  /// and options, registers the desktop plug-ins again (tests, shutdown).
  void reset();

 private:
  PluginManager();
  void registerDesktopPlugins();
  void loadSettingsOnce();

  std::map<std::string, Factory, std::less<>> factories_;
  std::map<std::string, std::unique_ptr<PluginProtocol>, std::less<>> loaded_;
  std::set<std::string, std::less<>> disabled_;
  std::map<std::string, StringMap, std::less<>> options_;      // set in code
  std::map<std::string, StringMap, std::less<>> fileOptions_;  // from plugins.json
  bool settingsLoaded_ = false;
};

/// The folder the desktop plug-ins keep their files in: the user's data folder.
[[nodiscard]] std::string pluginDataFolder();
/// `fileName` inside pluginDataFolder().
[[nodiscard]] std::string pluginDataPath(const std::string& fileName);

}  // namespace qw::plugin
