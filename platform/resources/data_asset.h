// Data assets: engine objects read from JSON files "<path>.json" of the shape
// {"type": "<registered name>", ...fields}.
//
// Resources::RegisterDataAsset<T>("BrowStyle") makes Resources::Load<T>(path) read the file,
// check that it is a JSON object whose "type" is "BrowStyle" (else an error naming the path, the
// expected and the found type), and hand it to
//   static std::unique_ptr<T> T::FromJson(const nlohmann::json& json, std::string_view path);
// which returns null after logging what is wrong. Parsing never throws: read fields with
// is_*() checks before get<>(), never with value(key, default) on a field of unknown type.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/resources/resources.h"

namespace platform {

class DataAsset;

namespace detail {
void SetDataAssetTypeName(DataAsset& asset, std::string typeName);
}

class DataAsset : public Object {
 public:
  using Object::Object;

  // The registered name of the data type this asset was loaded as ("" if made in code).
  virtual std::string_view TypeName() const { return typeName_; }

 private:
  friend void detail::SetDataAssetTypeName(DataAsset& asset, std::string typeName);
  std::string typeName_;
};

// The parsed document when it is an object whose "type" is `expectedType`; else nullopt after
// logging the problem with the resource path.
std::optional<nlohmann::json> ParseDataAssetJson(const LoadRequest& request,
                                                 std::string_view expectedType);

template <class T>
void Resources::RegisterDataAsset(std::string typeName) {
  static_assert(std::is_base_of_v<DataAsset, T>, "data assets derive from DataAsset");
  RegisterLoader<T>(
      {".json"},
      [typeName = std::move(typeName)](const LoadRequest& request) -> std::unique_ptr<T> {
        const std::optional<nlohmann::json> json = ParseDataAssetJson(request, typeName);
        if (!json) return nullptr;
        std::unique_ptr<T> asset = T::FromJson(*json, request.resourcePath);
        if (asset) detail::SetDataAssetTypeName(*asset, typeName);
        return asset;
      });
}

}  // namespace platform
