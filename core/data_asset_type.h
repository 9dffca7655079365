// Registers a data asset class with the resource loader under its short class name, so that
// "<path>.json" files whose "type" is that name load as it. Done once per class, on first use, for
// classes that can be read from JSON (a static FromJson(json, path), see data_asset.h); a class
// without one is left alone and the loader reports that it has no loader for it.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/core/type_name.h"
#include "platform/resources/data_asset.h"
#include "platform/resources/resources.h"

namespace core {

template <class T>
concept JsonDataAsset = std::is_base_of_v<platform::DataAsset, T> &&
    requires(const nlohmann::json& json, std::string_view path) {
  {T::FromJson(json, path)};
};

template <class T>
void EnsureDataAssetType() {
  if constexpr (JsonDataAsset<T>) {
    static const bool registered = [] {
      platform::Resources::RegisterDataAsset<T>(platform::ShortTypeName<T>());
      return true;
    }();
    (void)registered;
  }
}

}  // namespace core
