// Property lists from outside: any bytes must read without a crash, a hang or
// unbounded memory, and a tree that was read must survive writing it out as
// XML and reading it again unchanged.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::silenceLog();

  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const qw::Value root = qw::PropertyList::read(bytes, "fuzz");
  if (root.isNull()) return 0;
  const qw::Value again = qw::PropertyList::read(qw::PropertyList::writeXml(root), "fuzz-rewritten");
  if (!(again == root)) std::abort();

  // The typed readers must cope with any leaf text.
  for (const qw::Value& item : root.asValueVector()) {
    (void)item.asInt();
    (void)item.asDouble();
    (void)item.asBool();
  }
  for (const auto& [key, item] : root.asValueMap()) {
    (void)item.asInt();
    (void)item.asDouble();
    (void)item.asBool();
  }
  return 0;
}
