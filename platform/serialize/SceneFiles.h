#pragma once
// Scene and node-template files: JSON under content/, read through the ResourceStore and
// built into nodes with the component types of ComponentRegistry::Global().
//
// A scene file (content/scenes/<Name>.json) holds its root nodes:
//
//   {"nodes": [ NODE, ... ]}
//
// A node-template file (anywhere outside scenes/, e.g. content/templates/Spinner.json) holds
// one root node:
//
//   {"root": NODE}
//
// NODE (every key optional):
//
//   {"name": "Jar3",                      // default "Node"
//    "id": "jar3",                        // for {"ref": "jar3"} within the same file
//    "transform": {"position": [x, y, z], // local, default [0, 0, 0]
//                  "rotation": [x, y, z], // local Euler degrees (Z, then X, then Y)
//                  "scale": [x, y, z]},   // default [1, 1, 1]
//    "active": true, "tag": "Untagged", "layer": "Default",   // layer by name
//    "components": [{"type": "Spinner",   // a registered type name
//                    "id": "spin",        // optional, for references
//                    "enabled": true,
//                    "fields": {"_speed": 90, "_target": {"ref": "jar3"}}}],
//    "children": [ NODE, ... ]}
//
// or an instance of a template, whose own keys may override the template root's name, id,
// transform (only the parts given) and active flag:
//
//   {"template": "templates/Spinner", "name": "LeftSpinner", "transform": {...}}
//
// Field values use FieldCodec (see ComponentRegistry.h). A field not in the file keeps the
// value the component's constructor gave it. Ids are unique within a file (nodes and
// components share one set); references resolve after the whole file is built, so they may
// point forward. A template's ids are its own: every Build resolves them in the fresh copy.
//
// Unknown keys, unknown component types and unknown fields are errors, as are bad values,
// numbers outside their field's declared limits (ComponentRegistry.h), missing references,
// duplicate ids, a template that places itself and broken JSON. Every error is an
// eng::SceneLoadError naming the file and, where there is one, the node path from the file's root,
// the component type and the field:
//
//   content/scenes/Ingame.json: node "Board/Jar3", component "PieceContainerView",
//   field "_capacity": expected a whole number
//   content/scenes/Broken.json:7: broken JSON: syntax error while parsing object ...
//
// One build (a scene load, or one Build of a template a component places at run time) counts
// every template it places against SceneBuildLimits: nodes nested deeper than kMaxDepth, or
// more than kMaxNodes nodes, fail with one error that names the outermost file and node first
// and then where the limit was reached:
//
//   content/scenes/Chain.json: node "<templates/C0>": nodes nested deeper than 128
//   (reached in content/templates/C63.json, node "Link")
//
// Nodes are built unattached with no hooks run; the World attaches them and runs Awake and
// OnEnable once the whole scene exists.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/scene/World.h"
#include "platform/storage/ResourceStore.h"

namespace eng {

/// What one build may make, the templates it places included (docs/file-limits.md gives the
/// reasons for the numbers). A file of either size is refused before it is read
/// (platform/storage/FileSizeLimits.h); these bound what small files can make by placing
/// templates in one another.
struct SceneBuildLimits {
    /// NODE objects nested in one another, counted across files: a node that places a template
    /// is one level and the template's root the next.
    static constexpr int kMaxDepth = 128;
    /// Nodes one build makes.
    static constexpr size_t kMaxNodes = 65536;
};

/// A node template read from a file: builds a fresh subtree on every Build (throws
/// SceneLoadError). Loaded and cached by the ResourceStore as AssetKind::NodeTemplate.
class JsonNodeTemplate : public NodeTemplate, public Asset {
public:
    /// `root` is the file's NODE; `fileName` names the file in messages; `store` loads the
    /// templates it places (a template outliving its store fails to build those).
    JsonNodeTemplate(nlohmann::json root, std::string fileName, ResourceStore::Link store);
    std::shared_ptr<SceneNode> Build(World& world) const override;

private:
    nlohmann::json root_;
    std::string fileName_;
    ResourceStore::Link store_;
};

/// Builds the root nodes of a scene document (unattached). `fileName` names it in messages.
/// Throws SceneLoadError.
std::vector<std::shared_ptr<SceneNode>> BuildSceneDocument(World& world, const nlohmann::json& doc,
                                                           const std::string& fileName,
                                                           const ResourceStore& store);

/// Loads the scene file at resource path `path` ("scenes/Sample") and adds its roots to
/// `scene`. Throws SceneLoadError (nothing is added then).
void LoadSceneFile(World& world, Scene& scene, const ResourceStore& store, const std::string& path);

/// Lets `store` load AssetKind::NodeTemplate files as JsonNodeTemplate.
void InstallTemplateDecoder(ResourceStore& store);

/// Installs the template decoder in `store` and makes `world` load scene NAME from the file
/// "scenes/NAME" of `store` (the World keeps a copy of the store handle).
void InstallSceneFiles(World& world, ResourceStore& store);

}  // namespace eng
