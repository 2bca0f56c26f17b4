#pragma once
// The user kind of plug-in (a games service): log-in and log-out, with the
// service's other operations as named functions.

#include <string>

#include "plugins/PluginProtocol.h"

namespace qw::plugin {

enum UserActionResultCode : int {
  kLoginSucceed = 0,
  kLoginFailed = 1,
  kLogoutSucceed = 2,
};

class UserActionListener {
 public:
  virtual ~UserActionListener() = default;
  virtual void onActionResult(int code, const std::string& message) = 0;
};

class ProtocolUser : public PluginProtocol {
 public:
  using PluginProtocol::PluginProtocol;

  virtual void configDeveloperInfo(const StringMap& info) { (void)info; }
  /// Asynchronous: the outcome arrives later on the main thread.
  virtual void login() = 0;
  virtual void logout() = 0;
  [[nodiscard]] virtual bool isLoggedIn() const = 0;

  /// Not owned: the listener must outlive the plug-in or be replaced first.
  void setActionListener(UserActionListener* listener) { listener_ = listener; }
  [[nodiscard]] UserActionListener* getActionListener() const { return listener_; }

 protected:
  /// Call on the main thread.
  void notifyActionResult(int code, const std::string& message) const {
    if (listener_) listener_->onActionResult(code, message);
  }

 private:
  UserActionListener* listener_ = nullptr;
};

}  // namespace qw::plugin
