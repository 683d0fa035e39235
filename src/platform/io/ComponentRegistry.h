#pragma once
#include "platform/scene/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sawfly {

// Makes components by their stored type name. Each module registers its own types
// (see RegisterPlatformComponents and the game's RegisterGameComponents).
class ComponentRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static ComponentRegistry& Get();

    template <class T> void Register() {
        Register(T::kTypeName, [] { return std::make_unique<T>(); });
    }
    void Register(const std::string& typeName, Factory f) { factories_[typeName] = std::move(f); }
    bool Has(const std::string& typeName) const { return factories_.count(typeName) != 0; }
    std::unique_ptr<Component> Create(const std::string& typeName) const;
    std::vector<std::string> TypeNames() const;

  private:
    std::map<std::string, Factory> factories_;
};

} // namespace sawfly
