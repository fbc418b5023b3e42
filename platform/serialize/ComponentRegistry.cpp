/*
 * Holds the process-wide table of component types, looked up by name, and stamps components with
 * their type's info.
 */
#include "platform/serialize/ComponentRegistry.h"

namespace eng {

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry r;
    return r;
}

// The registry owns the result, which stays valid until that name is registered again.
const ComponentTypeInfo* ComponentRegistry::Find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : types_) out.push_back(k);
    return out;
}

void ComponentRegistry::SetTypeInfo(Component& c, const ComponentTypeInfo* info) {
    c.typeInfo_ = info;
}

}  // namespace eng
