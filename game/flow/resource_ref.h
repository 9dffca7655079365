// A reference to an asset by resource path, loaded on first use.
//
// Data files name materials, sprites and other assets by path; the asset is looked up only when
// Get() is first called, so a file can be read before (or without) the assets it names. Get()
// returns an empty handle for an empty path, and after logging (by Resources) for a path that
// names no asset of type T; a later Get() tries again.
#pragma once

#include <string>
#include <utility>

#include "platform/core/object.h"
#include "platform/resources/resources.h"

namespace game {

template <class T>
class ResourceRef {
 public:
  ResourceRef() = default;
  explicit ResourceRef(std::string path) : path_(std::move(path)) {}

  const std::string& Path() const { return path_; }
  bool IsEmpty() const { return path_.empty(); }

  platform::Handle<T> Get() const {
    if (path_.empty()) return {};
    if (!loaded_) loaded_ = platform::Resources::Load<T>(path_);
    return loaded_;
  }

 private:
  std::string path_;
  mutable platform::Handle<T> loaded_;
};

}  // namespace game
