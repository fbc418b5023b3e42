/*
 * Turns the JSON of scene and template files into SceneNode trees. A FileBuilder works through one
 * file: it walks the NODE objects recursively, makes the nodes, attaches their components and
 * reads component fields through ComponentRegistry, then Finish resolves references by id, so
 * BuildNode must come before Finish. A NODE with a "template" key goes through
 * NodeTemplate::Build, which for a JSON template starts a FileBuilder of its own, so ids stay
 * private to their file. The builders of one build still share a budget and a stack of template
 * names, kept in unlocked statics, so builds must not run on two threads at once. Errors leave as
 * SceneLoadError with the file and place in front.
 */
#include "platform/serialize/SceneFiles.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "platform/serialize/ComponentRegistry.h"

namespace eng {

namespace {

using nlohmann::json;

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

/// Templates being built right now, innermost last: a template that places itself (directly
/// or through others) would otherwise recurse until the stack runs out.
std::vector<std::string>& TemplateStack() {
    static std::vector<std::string> stack;
    return stack;
}

// Keeps a template's name on the stack for one scope. The destructor also runs when a build
// throws; a name left behind would make the next build of that template look as if it placed
// itself.
struct TemplateStackEntry {
    explicit TemplateStackEntry(const std::string& name) { TemplateStack().push_back(name); }
    ~TemplateStackEntry() { TemplateStack().pop_back(); }
    TemplateStackEntry(const TemplateStackEntry&) = delete;
    TemplateStackEntry& operator=(const TemplateStackEntry&) = delete;
};

/// What one build (a scene load, or one Build of a template placed at run time) has used of
/// SceneBuildLimits so far. The files of a build share it: a template placed by a file of the
/// build counts against the limits of the build that placed it, so a chain of templates that
/// place one another cannot nest or multiply without bound.
struct BuildBudget {
    int depth = 0;     ///< NODE objects being built right now, outermost file to innermost
    size_t nodes = 0;  ///< nodes made so far
};

// Returns a reference to the pointer so that BudgetScope can set and clear it. Null means no build
// is under way.
BuildBudget*& CurrentBudget() {
    static BuildBudget* current = nullptr;
    return current;
}

/// Opens a build's budget unless one is open already (the file is a template placed by a file
/// of a build under way); the outermost scope closes it.
class BudgetScope {
public:
    // When scene A places template B, A's scope finds null and publishes its own_. B's scope finds
    // that pointer set, leaves it alone and never uses its own own_, so both files count in A's.
    BudgetScope() : outermost_(CurrentBudget() == nullptr) {
        if (outermost_) CurrentBudget() = &own_;
    }
    ~BudgetScope() {
        if (outermost_) CurrentBudget() = nullptr;
    }
    // CurrentBudget may point at own_ inside this very object, so a copy or move would leave the
    // pointer on the old address.
    BudgetScope(const BudgetScope&) = delete;
    BudgetScope& operator=(const BudgetScope&) = delete;
    BuildBudget& Budget() const { return *CurrentBudget(); }

private:
    bool outermost_;
    BuildBudget own_;
};

/// A build limit broken in some file of a build. The templates between pass it up without
/// adding their "(placed by ...)": the message names the outermost file and its node first,
/// where the chain starts (what the load-error card shows), then where the limit was reached.
class BuildLimitError : public SceneLoadError {
public:
    // The base class is built before the members, so the message reads limit and reachedIn while
    // they still hold their text; the moves come after. If both places are equal, the "(reached in
    // ...)" part is dropped.
    BuildLimitError(const std::string& place, std::string limit, std::string reachedIn)
        : SceneLoadError(place + ": " + limit +
                         (reachedIn == place ? "" : " (reached in " + reachedIn + ")")),
          limit_(std::move(limit)),
          reachedIn_(std::move(reachedIn)) {}
    // Kept apart from the message so that BuildInstance can compose a new one with an outer place
    // instead of wrapping the old text.
    const std::string& Limit() const { return limit_; }
    const std::string& ReachedIn() const { return reachedIn_; }

private:
    std::string limit_;
    std::string reachedIn_;
};

/// Builds the nodes of one file and resolves its references.
class FileBuilder : public LoadContext {
public:
    // The store is optional because a template can outlive the store it came from. Building then
    // still works until something asks for a template by path.
    FileBuilder(World& world, std::optional<ResourceStore> store, std::string file)
        : world_(world), store_(std::move(store)), file_(std::move(file)) {}

    // Builds one NODE and everything below it, and returns it without a parent; the caller links
    // it. parentPath is empty for the root of a file and serves messages only: "B" under "A" is
    // shown as "A/B".
    std::shared_ptr<SceneNode> BuildNode(const json& j, const std::string& parentPath) {
        // Counted through every template placed: a runaway file, or a chain of templates each
        // placing the next, fails instead of exhausting the stack.
        BuildBudget& budget = budget_.Budget();
        // Tested before this level is counted, so kMaxDepth levels pass and the next is refused. A
        // placed template takes two levels, one for the placing NODE and one for the template's
        // own root. The parent is blamed because this node's name hasn't been read yet.
        if (budget.depth >= SceneBuildLimits::kMaxDepth)
            FailLimit(parentPath.empty() ? "" : NodePlace(parentPath),
                      "nodes nested deeper than " + std::to_string(SceneBuildLimits::kMaxDepth));
        // Takes the level back on every way out, the early return for templates and exceptions
        // included, so siblings start from the same depth.
        struct Deeper {
            int& d;
            explicit Deeper(int& depth) : d(depth) { ++d; }
            ~Deeper() { --d; }
        } deeper(budget.depth);
        if (!j.is_object())
            Fail(parentPath.empty() ? "" : NodePlace(parentPath), "a node must be an object");
        // Branches off before the key check and the node count: a placing NODE allows other keys,
        // and the template's root is counted when it is built.
        if (j.contains("template")) return BuildInstance(j, parentPath);

        std::string name = ReadName(j, parentPath);
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        std::string where = NodePlace(path);
        CheckKeys(j,
                  {"name", "id", "transform", "active", "tag", "layer", "components", "children"},
                  where);

        // Counts first, then compares, so exactly kMaxNodes nodes are allowed.
        if (++budget.nodes > SceneBuildLimits::kMaxNodes)
            FailLimit(where, "more than " + std::to_string(SceneBuildLimits::kMaxNodes) +
                                 " nodes in one load, the templates placed included");
        auto node = std::make_shared<SceneNode>(name);
        RegisterNodeId(j, node, where);
        ApplyTransform(j, *node, where);
        ApplyActive(j, *node, where);
        if (auto it = j.find("tag"); it != j.end()) {
            if (!it->is_string() || it->get<std::string>().empty())
                Fail(where, "\"tag\" must be a non-empty string");
            node->SetTag(it->get<std::string>());
        }
        if (auto it = j.find("layer"); it != j.end()) {
            if (!it->is_string()) Fail(where, "\"layer\" must be a layer name");
            if (!node->SetLayerByName(it->get<std::string>()))
                Fail(where, "layer " + Quote(it->get<std::string>()) + " can't be defined");
        }
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) Fail(where, "\"components\" must be an array");
            for (auto& c : *it) BuildComponent(c, *node, path);
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) Fail(where, "\"children\" must be an array");
            for (auto& c : *it) {
                // The child comes back with its whole subtree built. The link has two halves, the
                // parent's list and the child's parent, and both are set here.
                auto child = BuildNode(c, path);
                node->MutableChildren().push_back(child);
                child->SetParentRaw(node);
            }
        }
        return node;
    }

    /// Resolves the references recorded while building.
    void Finish() {
        // Index loop: a resolver may defer more work.
        for (size_t i = 0; i < deferred_.size(); ++i) {
            // A copy, not a reference: d.fn() may call Defer, whose push_back can reallocate
            // deferred_ and destroy the function while it runs, along with the place needed for
            // the error below.
            auto d = deferred_[i];
            try {
                d.fn();
            } catch (const FieldError& e) {
                Fail(d.place, e.what());
            }
        }
        deferred_.clear();
    }

    // Gives "FILE: WHERE: WHAT", or "FILE: WHAT" when where is empty, as for faults in the
    // document itself or in a root that has no name to show yet.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw SceneLoadError(file_ + ": " + (where.empty() ? "" : where + ": ") + what);
    }
    // Passes the same place twice, so the message has no "(reached in ...)" part. If this file was
    // placed by another, BuildInstance replaces the first place and keeps the second.
    [[noreturn]] void FailLimit(const std::string& where, const std::string& limit) const {
        const std::string place = Place(where);
        throw BuildLimitError(place, limit, place);
    }

    // --- LoadContext ------------------------------------------------------------------
    std::shared_ptr<SceneNode> NodeById(const std::string& id) override {
        // Knows the ids of this file alone. A placed template's inner nodes can't be found here;
        // its root can, under the id given by the NODE that placed it.
        auto it = nodes_.find(id);
        return it == nodes_.end() ? nullptr : it->second;
    }
    std::shared_ptr<Component> ComponentById(const std::string& id) override {
        auto it = components_.find(id);
        return it == components_.end() ? nullptr : it->second;
    }
    // Throws FieldError, not SceneLoadError, because the callers know the node or field and add
    // it. A failed load and an asset of another kind both end as a null cast; an empty why then
    // means the wrong kind.
    std::shared_ptr<NodeTemplate> TemplateAt(const std::string& path) override {
        if (!store_) throw FieldError("the resource store this file came from is gone");
        std::string why;
        auto asset = store_->Load(path, AssetKind::NodeTemplate, &why);
        auto t = std::dynamic_pointer_cast<NodeTemplate>(asset);
        if (!t)
            throw FieldError("template " + Quote(path) + ": " +
                             (why.empty() ? "not a node template" : why));
        return t;
    }
    // Stores the place along with the function, since place_ has moved on or been cleared by the
    // time Finish runs it.
    void Defer(std::function<void()> fn) override { deferred_.push_back({std::move(fn), place_}); }

private:
    static std::string NodePlace(const std::string& path) { return "node " + Quote(path); }
    std::string Place(const std::string& where) const {
        return where.empty() ? file_ : file_ + ": " + where;
    }

    // Refuses unknown keys instead of skipping them: a misspelt "childern" would otherwise drop a
    // whole subtree without a word.
    void CheckKeys(const json& j, std::initializer_list<const char*> allowed,
                   const std::string& where) const {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return k == a; }))
                Fail(where, "unknown key " + Quote(k));
        }
    }

    // A missing name becomes "Node", while an empty one is an error. BuildInstance calls this only
    // when the key is present, so that the default doesn't rename the template's root.
    std::string ReadName(const json& j, const std::string& parentPath) const {
        auto it = j.find("name");
        if (it == j.end()) return "Node";
        if (!it->is_string() || it->get<std::string>().empty())
            Fail(parentPath.empty() ? "" : NodePlace(parentPath),
                 "a node's \"name\" must be a non-empty string");
        return it->get<std::string>();
    }

    // Nodes and components draw on one set of ids, so a node "a" and a component "a" in the same
    // file clash. The check comes before put, which therefore never overwrites an earlier owner.
    void RegisterId(const json& j, const std::string& where,
                    const std::function<void(const std::string&)>& put) {
        auto it = j.find("id");
        if (it == j.end()) return;
        if (!it->is_string() || it->get<std::string>().empty())
            Fail(where, "\"id\" must be a non-empty string");
        std::string id = it->get<std::string>();
        if (!ids_.insert(id).second) Fail(where, "id " + Quote(id) + " is used twice in this file");
        put(id);
    }
    void RegisterNodeId(const json& j, const std::shared_ptr<SceneNode>& node,
                        const std::string& where) {
        RegisterId(j, where, [&](const std::string& id) { nodes_[id] = node; });
    }

    // Parts not given keep their current value, so a placed template's root keeps, say, its own
    // scale when only "position" is set.
    void ApplyTransform(const json& j, SceneNode& node, const std::string& where) {
        auto it = j.find("transform");
        if (it == j.end()) return;
        if (!it->is_object()) Fail(where, "\"transform\" must be an object");
        CheckKeys(*it, {"position", "rotation", "scale"}, where + ", transform");
        // Reads the whole vector into out before applying it, and turns FieldError into a load
        // error here, where the key is known.
        auto vec = [&](const char* key, auto apply) {
            auto v = it->find(key);
            if (v == it->end()) return;
            Vec3 out;
            try {
                FieldCodec<Vec3>::Read(*v, out, *this);
            } catch (const FieldError& e) {
                Fail(where, std::string("transform \"") + key + "\": " + e.what());
            }
            apply(out);
        };
        vec("position", [&](Vec3 p) { node.SetLocalPosition(p); });
        vec("rotation", [&](Vec3 r) { node.SetLocalEulerAngles(r); });
        vec("scale", [&](Vec3 s) { node.SetLocalScale(s); });
    }

    void ApplyActive(const json& j, SceneNode& node, const std::string& where) {
        auto it = j.find("active");
        if (it == j.end()) return;
        if (!it->is_boolean()) Fail(where, "\"active\" must be true or false");
        node.SetActive(it->get<bool>());  // unattached: no hooks
    }

    // Places a template: builds its tree in full, its own references resolved, then lays this
    // NODE's name, id, transform and active state over the root. Nothing else can be overridden;
    // "components" or "children" here is an unknown key.
    std::shared_ptr<SceneNode> BuildInstance(const json& j, const std::string& parentPath) {
        const json& t = j["template"];
        std::string here = parentPath.empty() ? "" : NodePlace(parentPath);
        if (!t.is_string()) Fail(here, "\"template\" must be a resource path");
        std::string tpath = t.get<std::string>();
        std::string name = j.contains("name") ? ReadName(j, parentPath) : std::string();
        // An unnamed instance appears in messages as its resource path in angle brackets. The name
        // itself stays empty, so the root keeps the one from the template.
        std::string shown = name.empty() ? "<" + tpath + ">" : name;
        std::string path = parentPath.empty() ? shown : parentPath + "/" + shown;
        std::string where = NodePlace(path);
        CheckKeys(j, {"template", "name", "id", "transform", "active"}, where);

        std::shared_ptr<NodeTemplate> tmpl;
        try {
            tmpl = TemplateAt(tpath);
        } catch (const FieldError& e) {
            Fail(where, e.what());
        }
        std::shared_ptr<SceneNode> root;
        try {
            root = tmpl->Build(world_);
        } catch (const BuildLimitError& e) {
            // Must be caught before its base class SceneLoadError. If A places B, B places C and C
            // hits the limit, B rethrows with its own place, then A with A's; the message ends up
            // naming A first and C as where it was reached.
            throw BuildLimitError(Place(where), e.Limit(), e.ReachedIn());
        } catch (const SceneLoadError& e) {
            // Other errors keep the inner message and gain one "(placed by ...)" for each file
            // passed on the way out.
            throw SceneLoadError(std::string(e.what()) + " (placed by " + file_ + ", " + where +
                                 ")");
        }
        if (!name.empty()) root->SetName(name);
        RegisterNodeId(j, root, where);
        ApplyTransform(j, *root, where);
        ApplyActive(j, *root, where);
        return root;
    }

    // Makes one component, attaches it to the node and reads its fields. The type must already be
    // registered in the global registry when the file is built.
    void BuildComponent(const json& j, SceneNode& node, const std::string& nodePath) {
        std::string where = NodePlace(nodePath);
        if (!j.is_object()) Fail(where, "a component must be an object");
        auto typeIt = j.find("type");
        if (typeIt == j.end() || !typeIt->is_string()) Fail(where, "a component needs a \"type\"");
        std::string type = typeIt->get<std::string>();
        where += ", component " + Quote(type);
        const ComponentTypeInfo* info = ComponentRegistry::Global().Find(type);
        if (!info) Fail(where, "unknown component type");
        CheckKeys(j, {"type", "id", "enabled", "fields"}, where);

        std::shared_ptr<Component> c = info->create();
        RegisterId(j, where, [&](const std::string& id) { components_[id] = c; });
        if (auto it = j.find("enabled"); it != j.end()) {
            if (!it->is_boolean()) Fail(where, "\"enabled\" must be true or false");
            c->SetEnabled(it->get<bool>());
        }
        node.Attach(c, false);

        auto fields = j.find("fields");
        if (fields == j.end()) return;
        if (!fields->is_object()) Fail(where, "\"fields\" must be an object");
        // nlohmann::json keeps object keys sorted, so fields are read in name order, not in the
        // order the file lists them.
        for (auto& [fname, value] : fields->items()) {
            std::string fieldWhere = where + ", field " + Quote(fname);
            const FieldInfo* f = info->FindField(fname);
            if (!f) Fail(fieldWhere, "unknown field");
            // Set before the read because a reader may call Defer, which records this as the place
            // to blame if the reference fails later.
            place_ = fieldWhere;
            try {
                f->read(*c, value, *this);
            } catch (const FieldError& e) {
                Fail(fieldWhere, e.what());
            } catch (const nlohmann::json::exception& e) {
                // A codec that converts JSON without checking its type first throws the library's
                // own exception; it gets the same place as a FieldError.
                Fail(fieldWhere, e.what());
            }
            place_.clear();
        }
    }

    struct Deferred {
        std::function<void()> fn;
        std::string place;
    };

    // Only handed on to the templates placed by this file; the builder doesn't add nodes to the
    // world itself.
    World& world_;
    std::optional<ResourceStore> store_;
    std::string file_;
    // The field being read now, empty between fields.
    std::string place_;
    std::set<std::string> ids_;
    std::map<std::string, std::shared_ptr<SceneNode>> nodes_;
    std::map<std::string, std::shared_ptr<Component>> components_;
    std::vector<Deferred> deferred_;
    // As a member it lives as long as the builder, so the roots of a scene share one count.
    BudgetScope budget_;
};

}  // namespace

// --- templates -------------------------------------------------------------------------------

JsonNodeTemplate::JsonNodeTemplate(json root, std::string fileName, ResourceStore::Link store)
    : root_(std::move(root)), fileName_(std::move(fileName)), store_(std::move(store)) {
    // Uses the member because the parameter has been moved from.
    SetName(fileName_);
}

// Makes a new tree on each call; root_ is only read, so one template can be placed many times.
std::shared_ptr<SceneNode> JsonNodeTemplate::Build(World& world) const {
    auto& stack = TemplateStack();
    // Tested before this name is pushed, or it would find itself. With A placing B and B placing
    // A, the stack holds A and B when A comes round again. Two copies side by side are fine, as
    // the first is popped before the second starts.
    if (std::find(stack.begin(), stack.end(), fileName_) != stack.end())
        throw SceneLoadError(fileName_ + ": the template places itself");
    TemplateStackEntry entry(fileName_);
    FileBuilder b(world, store_.Lock(), fileName_);
    auto root = b.BuildNode(root_, "");
    // Handle readers keep raw pointers into the components until now, so root has to be held while
    // the references resolve.
    b.Finish();
    return root;
}

void InstallTemplateDecoder(ResourceStore& store) {
    store.SetDecoder(AssetKind::NodeTemplate,
                     [](const ResourceStore::Source& src, const ResourceStore& from,
                        std::string& error) -> std::shared_ptr<Asset> {
                         auto parsed = ResourceStore::ParseJson(src, error);
                         if (!parsed) return nullptr;
                         json& doc = *parsed;
                         // Checks just the outer shape, with "root" as the sole key. The NODE
                         // inside is checked when the template is built, not when it is loaded.
                         if (!doc.is_object() || !doc.contains("root") || doc.size() != 1) {
                             error = src.displayName +
                                     ": not a node template (expected {\"root\": NODE})";
                             return nullptr;
                         }
                         // Gets a link to the store, not the store itself; Build locks it each
                         // time and copes with the store being gone.
                         return std::make_shared<JsonNodeTemplate>(std::move(doc["root"]),
                                                                   src.displayName, from.GetLink());
                     });
}

// --- scenes ----------------------------------------------------------------------------------

std::vector<std::shared_ptr<SceneNode>> BuildSceneDocument(World& world, const json& doc,
                                                           const std::string& fileName,
                                                           const ResourceStore& store) {
    // One builder for the whole document, so ids are unique across the roots and a reference may
    // cross from one root to another.
    FileBuilder b(world, store, fileName);
    if (!doc.is_object()) b.Fail("", "a scene file must be an object {\"nodes\": [...]}");
    for (auto& [k, v] : doc.items()) {
        (void)v;
        if (k != "nodes") b.Fail("", "unknown key " + Quote(k));
    }
    auto nodes = doc.find("nodes");
    if (nodes == doc.end() || !nodes->is_array()) b.Fail("", "\"nodes\" must be an array of nodes");
    std::vector<std::shared_ptr<SceneNode>> roots;
    for (auto& n : *nodes) roots.push_back(b.BuildNode(n, ""));
    b.Finish();
    return roots;
}

// Loads a scene and adds its roots. The refused path is printed as escaped JSON with bad UTF-8
// replaced, because dump would by default throw on such bytes.
void LoadSceneFile(World& world, Scene& scene, const ResourceStore& store,
                   const std::string& path) {
    // Checked here so a bad scene name is reported once, by the exception.
    if (!ResourceStore::IsValidPath(path))
        throw SceneLoadError("refused scene path " +
                             json(path).dump(-1, ' ', true, json::error_handler_t::replace));
    std::string why;
    auto asset = std::dynamic_pointer_cast<JsonAsset>(store.Load(path, AssetKind::Scene, &why));
    if (!asset) throw SceneLoadError(why);
    // The document is built completely before the first AddRoot, so a file that fails to build
    // adds nothing to the scene.
    for (auto& root : BuildSceneDocument(world, asset->Document(), asset->DisplayName(), store))
        scene.AddRoot(root);
}

void InstallSceneFiles(World& world, ResourceStore& store) {
    InstallTemplateDecoder(store);
    // The loader captures the store by value, so it doesn't depend on the caller's reference
    // staying valid. The name gets its "scenes/" prefix here and the full path is checked in
    // LoadSceneFile.
    world.SetSceneLoader([store](World& w, Scene& scene, const std::string& name) {
        LoadSceneFile(w, scene, store, "scenes/" + name);
    });
}

// --- the template field codec ---------------------------------------------------------------

void FieldCodec<std::shared_ptr<NodeTemplate>>::Read(const json& j,
                                                     std::shared_ptr<NodeTemplate>& v,
                                                     LoadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (!j.is_object() || j.size() != 1 || !j.contains("template") || !j["template"].is_string())
        throw FieldError(R"(expected {"template": "resource/path"} or null)");
    // Loads the template at once but doesn't build it, so a component may name the very template
    // it sits in without counting as placing itself. If this throws, v keeps its old value.
    v = ctx.TemplateAt(j["template"].get<std::string>());
}

// The cast of an empty pointer is null as well, so an unset field is written as null, which Read
// turns back into unset.
json FieldCodec<std::shared_ptr<NodeTemplate>>::Write(const std::shared_ptr<NodeTemplate>& v) {
    if (auto* a = dynamic_cast<const Asset*>(v.get())) return json{{"template", a->Path()}};
    return nullptr;  // a template made in code has no path to name
}

}  // namespace eng
