// Fuzzes the scene and node-template loader: the input is written as a scene file and as a
// template file of a small content folder, loaded and built. Either gives nodes or one
// SceneLoadError naming the file, never a crash or another exception. A scene that builds is
// then loaded into a running world for a few frames: whatever values a file can set, the
// engine's components wake, run and go without a fault.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "platform/EngineTypes.h"
#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/core/Log.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/serialize/SceneFiles.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

/// Every kind of field a file can set, so the fuzzer reaches each codec.
class FuzzProbe : public Component {
public:
    int _count = 7;
    float _ratio = 0.5f;
    std::string _label;
    bool _flag = false;
    Vec2 _at{0, 0};
    Vec3 _dir{0, 0, 1};
    Vec4 _quad{0, 0, 0, 0};
    ColorRGBA _color{1, 1, 1, 1};
    std::vector<int> _list;
    std::vector<Vec3> _points;
    Handle<SceneNode> _node;
    Handle<FuzzProbe> _peer;
    std::shared_ptr<NodeTemplate> _spawn;

    static void DeclareFields(FieldList<FuzzProbe>& f) {
        f.Add("_count", &FuzzProbe::_count).Min(0);
        f.Add("_ratio", &FuzzProbe::_ratio).Range(0, 1);
        f.Add("_label", &FuzzProbe::_label);
        f.Add("_flag", &FuzzProbe::_flag);
        f.Add("_at", &FuzzProbe::_at);
        f.Add("_dir", &FuzzProbe::_dir);
        f.Add("_quad", &FuzzProbe::_quad);
        f.Add("_color", &FuzzProbe::_color);
        f.Add("_list", &FuzzProbe::_list);
        f.Add("_points", &FuzzProbe::_points);
        f.Add("_node", &FuzzProbe::_node);
        f.Add("_peer", &FuzzProbe::_peer);
        f.Add("_spawn", &FuzzProbe::_spawn);
    }
};

/// The shipped Spinner's fields, so the shipped sample scene is a good seed.
class FuzzSpinner : public Component {
public:
    float _degreesPerSecond = 90;
    Handle<SceneNode> _target;
    static void DeclareFields(FieldList<FuzzSpinner>& f) {
        f.Add("_degreesPerSecond", &FuzzSpinner::_degreesPerSecond);
        f.Add("_target", &FuzzSpinner::_target);
    }
};

constexpr const char* kSpinnerTemplate = R"({"root": {"name": "Spinner", "id": "self",
    "components": [{"type": "Spinner", "fields": {"_target": {"ref": "blade"}}}],
    "children": [{"name": "Blade", "id": "blade"}]}})";

void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

struct Folder {
    fs::path content;
    Folder() {
        std::string tmpl = (fs::temp_directory_path() / "sp_fuzz_scene_XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        content = fs::path(tmpl) / "content";
        fs::create_directories(content / "scenes");
        fs::create_directories(content / "templates");
        WriteFile(content / "templates" / "Spinner.json", kSpinnerTemplate);
        Log::SetEnabled(false);
        ComponentRegistry& r = ComponentRegistry::Global();
        RegisterEngineComponents(r);
        r.Register<FuzzProbe>("Probe");
        r.Register<FuzzSpinner>("Spinner");
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(content.parent_path(), ec);
    }
};

void ExpectLoadError(const SceneLoadError& e, const char* file) {
    if (std::string(e.what()).find(file) == std::string::npos)
        fuzz::Broken(std::string("a load error that does not name its file: ") + e.what());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Folder folder;
    const std::string bytes = fuzz::AsText(data, size);
    WriteFile(folder.content / "scenes" / "Fuzz.json", bytes);
    WriteFile(folder.content / "templates" / "Fuzz.json", bytes);

    World world;
    ResourceStore store(folder.content);
    InstallTemplateDecoder(store);
    std::string why;
    bool builds = false;
    if (auto scene = std::dynamic_pointer_cast<JsonAsset>(
            store.Load("scenes/Fuzz", AssetKind::Scene, &why))) {
        try {
            auto roots =
                BuildSceneDocument(world, scene->Document(), "content/scenes/Fuzz.json", store);
            builds = true;
        } catch (const SceneLoadError& e) {
            ExpectLoadError(e, "content/scenes/Fuzz.json");
        }
    } else if (why.empty()) {
        fuzz::Broken("a refused scene file came without a reason");
    }
    if (auto tmpl = store.Load<NodeTemplate>("templates/Fuzz", AssetKind::NodeTemplate)) {
        try {
            auto root = tmpl->Build(world);
            if (!root) fuzz::Broken("a template built nothing without an error");
        } catch (const SceneLoadError& e) {
            ExpectLoadError(e, "Fuzz.json");
        }
    }
    if (builds) {
        World running;
        InstallSceneFiles(running, store);
        headless::HeadlessDriver driver(running);
        running.LoadSceneNow("Fuzz");
        driver.Run(3);
    }
    return 0;
}
