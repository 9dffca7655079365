/*
 * Checks the envelope of a data asset before the asset's own FromJson sees it: valid JSON, then an
 * object, then a "type" string equal to the registered name. The first check that does not hold is
 * logged and ends the parse with nullopt.
 */
#include "platform/resources/data_asset.h"

#include "platform/core/format.h"
#include "platform/core/log.h"

namespace platform {

void detail::SetDataAssetTypeName(DataAsset& asset, std::string typeName) {
  asset.typeName_ = std::move(typeName);
}

std::optional<nlohmann::json> ParseDataAssetJson(const LoadRequest& request,
                                                 std::string_view expectedType) {
  // With exceptions switched off by the false, bad input comes back as a discarded value, which is
  // tested next.
  nlohmann::json json = nlohmann::json::parse(request.bytes, nullptr, false);
  if (json.is_discarded()) {
    Log::Error(Format("Resources->Load: [{0}] is not valid JSON ({1})", request.resourcePath,
                      request.filePath.string()));
    return std::nullopt;
  }
  if (!json.is_object()) {
    Log::Error(Format("Resources->Load: [{0}] is not a JSON object", request.resourcePath));
    return std::nullopt;
  }
  const auto type = json.find("type");
  if (type == json.end() || !type->is_string()) {
    Log::Error(Format("Resources->Load: [{0}] has no \"type\" string, expected type [{1}]",
                      request.resourcePath, expectedType));
    return std::nullopt;
  }
  // The is_string test above has to come first: get_ref throws on a value of another kind.
  const std::string& found = type->get_ref<const std::string&>();
  if (found != expectedType) {
    Log::Error(Format("Resources->Load: [{0}] has type [{1}], expected type [{2}]",
                      request.resourcePath, found, expectedType));
    return std::nullopt;
  }
  return json;
}

}  // namespace platform
