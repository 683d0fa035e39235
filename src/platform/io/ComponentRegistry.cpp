/*
 * Looks up component factories by stored type name in one shared map, whose sorted order TypeNames
 * passes on; an unknown name gives a null component.
 */
#include "platform/io/ComponentRegistry.h"

namespace sawfly {

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry r;
    return r;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& typeName) const {
    auto it = factories_.find(typeName);
    return it == factories_.end() ? nullptr : it->second();
}

std::vector<std::string> ComponentRegistry::TypeNames() const {
    std::vector<std::string> out;
    for (auto& [k, _] : factories_)
        out.push_back(k);
    return out;
}

} // namespace sawfly
