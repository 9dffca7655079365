#include "core/type.h"

#include <map>
#include <memory>

#include "platform/core/type_name.h"

namespace core {

Type::Type(const std::type_info& info) {
  // One record per type for the whole process; records are never freed, so a Type stays valid.
  static std::map<std::type_index, std::unique_ptr<Info>> records;
  auto& record = records[std::type_index(info)];
  if (!record) {
    std::string full = platform::DemangleTypeName(info.name());
    std::string shortName = platform::StripNamespaces(full);
    record =
        std::make_unique<Info>(Info{std::type_index(info), std::move(full), std::move(shortName)});
  }
  info_ = record.get();
}

}  // namespace core
