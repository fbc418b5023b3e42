#pragma once
// FieldCodec for references: {"ref": "id"} names a node or a component by its id within the
// same file; null leaves the handle unset. A Handle<SomeComponent> may also name a node id:
// it then takes the first component of that type on the node. Resolved after the whole file
// is built, so references may point forward.

#include "platform/scene/SceneNode.h"
#include "platform/serialize/FieldCodec.h"

namespace eng {

template <class T>
struct FieldCodec<Handle<T>> {
    static void Read(const nlohmann::json& j, Handle<T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v = Handle<T>();
            return;
        }
        if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string())
            throw FieldError(R"(expected {"ref": "id"} or null)");
        std::string id = j["ref"].get<std::string>();
        Handle<T>* target = &v;  // the component is heap-held for the whole load
        LoadContext* c = &ctx;
        ctx.Defer([target, id, c] {
            if constexpr (std::is_same_v<T, SceneNode>) {
                auto n = c->NodeById(id);
                if (!n) throw FieldError("no node with id \"" + id + "\" in this file");
                *target = Handle<T>(n);
            } else {
                if (auto comp = c->ComponentById(id)) {
                    auto t = std::dynamic_pointer_cast<T>(comp);
                    if (!t) throw FieldError("component \"" + id + "\" is not of the field's type");
                    *target = Handle<T>(t);
                    return;
                }
                auto n = c->NodeById(id);
                if (!n)
                    throw FieldError("no node or component with id \"" + id + "\" in this file");
                T* t = n->template GetComponent<T>();
                if (!t)
                    throw FieldError("node \"" + id + "\" has no component of the field's type");
                *target = Handle<T>(std::static_pointer_cast<T>(t->shared_from_this()));
            }
        });
    }
    static nlohmann::json Write(const Handle<T>& v) {
        if (!v) return nullptr;
        return nlohmann::json{{"ref", v->Name()}};
    }
};

}  // namespace eng
