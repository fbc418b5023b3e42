#pragma once
// Test helper: sets a component's scene fields the way a scene file does, through its field
// table; {"ref": "name"} names one of `objects` (a node field takes that object's node).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/scene/SceneNode.h"
#include "platform/serialize/ComponentRegistry.h"

/// `nodes` names nodes of their own; a node field may also name one of `objects` and then
/// takes that component's node.
inline void SetSceneFields(eng::Component& c, const nlohmann::json& fields,
                           std::map<std::string, std::shared_ptr<eng::Component>> objects,
                           std::map<std::string, std::shared_ptr<eng::SceneNode>> nodes) {
    struct Ctx : eng::LoadContext {
        std::map<std::string, std::shared_ptr<eng::Component>> objects;
        std::map<std::string, std::shared_ptr<eng::SceneNode>> nodes;
        std::shared_ptr<eng::SceneNode> NodeById(const std::string& id) override {
            if (auto n = nodes.find(id); n != nodes.end()) return n->second;
            auto it = objects.find(id);
            if (it == objects.end() || !it->second) return nullptr;
            eng::SceneNode& node = it->second->Node();
            return std::static_pointer_cast<eng::SceneNode>(node.shared_from_this());
        }
        std::shared_ptr<eng::Component> ComponentById(const std::string& id) override {
            auto it = objects.find(id);
            return it == objects.end() ? nullptr : it->second;
        }
        std::shared_ptr<eng::NodeTemplate> TemplateAt(const std::string&) override {
            return nullptr;
        }
        void Defer(std::function<void()> fn) override { fn(); }
    } ctx;
    ctx.objects = std::move(objects);
    ctx.nodes = std::move(nodes);
    const eng::ComponentTypeInfo* type = c.TypeInfo();
    ASSERT_NE(type, nullptr) << "make the component through the registry";
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const eng::FieldInfo* f = type->FindField(it.key());
        ASSERT_NE(f, nullptr) << it.key();
        f->read(c, *it, ctx);
    }
}

inline void SetSceneFields(eng::Component& c, const nlohmann::json& fields,
                           std::map<std::string, std::shared_ptr<eng::Component>> objects = {}) {
    SetSceneFields(c, fields, std::move(objects), {});
}

/// A registered component made through the registry (so its field table is known).
template <class T>
T* AddRegistered(eng::SceneNode& node, const std::string& typeName) {
    auto c = eng::ComponentRegistry::Global().Find(typeName)->create();
    T* raw = static_cast<T*>(c.get());
    node.Attach(c);
    return raw;
}

inline std::shared_ptr<eng::Component> Shared(eng::Component* c) {
    return std::static_pointer_cast<eng::Component>(c->shared_from_this());
}
