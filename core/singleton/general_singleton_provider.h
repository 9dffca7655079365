// Makes a plain singleton with its parameterless constructor.
#pragma once

#include <memory>

#include "core/singleton/singleton_provider.h"

namespace core::singleton {

template <class TSingleton>
class GeneralSingletonProvider : public ISingletonProvider<TSingleton> {
 public:
  ProvidedSingleton<TSingleton> ProvideSingleton() override {
    return ProvidedSingleton<TSingleton>::Owned(std::make_unique<TSingleton>());
  }
};

}  // namespace core::singleton
