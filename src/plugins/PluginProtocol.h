#pragma once
// The base of every plug-in: a name, named functions with typed parameters,
// and the delivery of events to the main thread.
//
// [X] functions registered with a signature; a call with other parameter types,
//     or asking for another result type, is refused with a message and answers
//     the type's zero, as a real plug-in bridge would fail
// [X] events posted from any thread run on the main thread at the end of the
//     next frame; events of a plug-in unloaded meanwhile are dropped
// [ ] no dynamic libraries: plug-ins are compiled in and created by name

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/PluginParam.h"

namespace qw::plugin {

class PluginProtocol {
 public:
  explicit PluginProtocol(std::string name);
  virtual ~PluginProtocol();
  PluginProtocol(const PluginProtocol&) = delete;
  PluginProtocol& operator=(const PluginProtocol&) = delete;

  [[nodiscard]] const std::string& getPluginName() const { return name_; }
  [[nodiscard]] virtual std::string getPluginVersion() const { return "1.0"; }
  /// Desktop options (text keys and values), applied once right after creation.
  virtual void configure(const StringMap& options) { (void)options; }

  void callFuncWithParam(std::string_view function, const PluginParams& params = {});
  [[nodiscard]] bool callBoolFuncWithParam(std::string_view function, const PluginParams& params = {});
  [[nodiscard]] int callIntFuncWithParam(std::string_view function, const PluginParams& params = {});
  [[nodiscard]] float callFloatFuncWithParam(std::string_view function, const PluginParams& params = {});
  [[nodiscard]] std::string callStringFuncWithParam(std::string_view function,
                                                    const PluginParams& params = {});
  [[nodiscard]] bool hasFunction(std::string_view function) const;

 protected:
  /// Answers the result, or nothing for a function without one.
  using Handler = std::function<std::optional<PluginParam>(const PluginParams&)>;
  void registerFunction(std::string name, std::vector<PluginParam::Type> parameters,
                        std::optional<PluginParam::Type> result, Handler handler);

  /// Thread-safe. Runs `event` on the main thread at the end of the next
  /// frame, unless this plug-in has been destroyed by then.
  void postToMainThread(std::function<void()> event) const;

 private:
  struct Function {
    std::vector<PluginParam::Type> parameters;
    std::optional<PluginParam::Type> result;
    Handler handler;
  };
  std::optional<PluginParam> call(std::string_view function, const PluginParams& params,
                                  std::optional<PluginParam::Type> wanted);

  std::string name_;
  std::map<std::string, Function, std::less<>> functions_;
  // Expires with the plug-in; posted events hold it weakly.
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace qw::plugin
