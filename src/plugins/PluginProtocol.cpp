/*
 * Keeps a table of named functions and runs them after checking their signatures. The typed
 * callFuncWithParam variants all pass through call(), which looks the name up, compares parameter
 * types, compares the result type and only then runs the handler; a refusal comes back as nullopt
 * and turns into the type's zero. Events take a separate path: they are queued on the scheduler
 * with a weak reference to alive_, which tells at run time whether the plug-in still exists.
 */
#include "plugins/PluginProtocol.h"

#include "engine/Director.h"
#include "engine/Log.h"

namespace qw::plugin {

PluginProtocol::PluginProtocol(std::string name) : name_(std::move(name)) {}

PluginProtocol::~PluginProtocol() = default;

void PluginProtocol::registerFunction(std::string name, std::vector<PluginParam::Type> parameters,
                                      std::optional<PluginParam::Type> result, Handler handler) {
  // Registering a name again replaces the earlier signature and handler.
  functions_[std::move(name)] = Function{std::move(parameters), result, std::move(handler)};
}

bool PluginProtocol::hasFunction(std::string_view function) const {
  return functions_.find(function) != functions_.end();
}

std::optional<PluginParam> PluginProtocol::call(std::string_view function, const PluginParams& params,
                                                std::optional<PluginParam::Type> wanted) {
  auto found = functions_.find(function);
  if (found == functions_.end()) {
    // The view need not end in a null character, so its length is passed along with the pointer.
    qw::log("plug-in %s has no function \"%.*s\"", name_.c_str(), static_cast<int>(function.size()),
            function.data());
    return std::nullopt;
  }
  const Function& entry = found->second;
  // The counts are compared first, which keeps the loop from indexing past the registered types.
  // Types must match exactly: an int sent to a float parameter is refused.
  bool typesMatch = entry.parameters.size() == params.size();
  for (size_t i = 0; typesMatch && i < params.size(); ++i)
    typesMatch = params[i].getType() == entry.parameters[i];
  if (!typesMatch) {
    qw::log("plug-in %s: \"%s\" takes %s, called with %s", name_.c_str(), found->first.c_str(),
            describeSignature(entry.parameters).c_str(), describeSignature(params).c_str());
    return std::nullopt;
  }
  // With no wanted type, as from callFuncWithParam, this check is skipped and the result is
  // dropped by the caller. A function registered without a result is refused whenever a type is
  // wanted.
  if (wanted && entry.result != wanted) {
    qw::log("plug-in %s: \"%s\" answers %s, asked for %s", name_.c_str(), found->first.c_str(),
            entry.result ? PluginParam::typeName(*entry.result) : "nothing", PluginParam::typeName(*wanted));
    return std::nullopt;
  }
  // Copy the handler: it may register or replace functions while it runs.
  Handler handler = entry.handler;
  return handler(params);
}

void PluginProtocol::callFuncWithParam(std::string_view function, const PluginParams& params) {
  (void)call(function, params, std::nullopt);
}

bool PluginProtocol::callBoolFuncWithParam(std::string_view function, const PluginParams& params) {
  std::optional<PluginParam> result = call(function, params, PluginParam::Type::Bool);
  // False may mean a refused call, a handler that answered nothing, or a real false; hasFunction()
  // can at least rule out an unknown name.
  return result ? result->asBool() : false;
}

int PluginProtocol::callIntFuncWithParam(std::string_view function, const PluginParams& params) {
  std::optional<PluginParam> result = call(function, params, PluginParam::Type::Int);
  return result ? result->asInt() : 0;
}

float PluginProtocol::callFloatFuncWithParam(std::string_view function, const PluginParams& params) {
  std::optional<PluginParam> result = call(function, params, PluginParam::Type::Float);
  return result ? result->asFloat() : 0.0f;
}

std::string PluginProtocol::callStringFuncWithParam(std::string_view function, const PluginParams& params) {
  std::optional<PluginParam> result = call(function, params, PluginParam::Type::String);
  // Answers a copy, because asString() refers into the local result.
  return result ? result->asString() : std::string();
}

void PluginProtocol::postToMainThread(std::function<void()> event) const {
  // A shared pointer here would keep the flag alive inside the queue, and the check below could
  // then never see that the plug-in had gone.
  std::weak_ptr<const bool> alive = alive_;
  qw::Director::getInstance().getScheduler()->performFunctionInMainThread(
      [alive = std::move(alive), event = std::move(event)] {
        if (alive.lock()) event();
      });
}

}  // namespace qw::plugin
