// Fuzzes the scene and node-template loader: the input is written as a scene file and as a
// template file of a small content folder, loaded and built. Either gives nodes or one
// SceneLoadError naming the file, never a crash or another exception. A scene that builds is
// then loaded into a running world for a few frames: whatever values a file can set, the
// engine's components wake, run and go without a fault.
//
// Templates that place one another: the input cut at NUL bytes (fuzz::SplitAtNul) is, after
// the first part (the scene and templates/Fuzz, as above), one template per part: part k is
// "templates/T<k>" (at most kMaxParts). "$NEXT" in a part names the template after it,
// "templates/T<k+1>". A part that begins "*N" and a line break stands for a chain of N copies
// of the rest (1 <= N <= kMaxCopies): copy 0 is templates/T<k>, copy i templates/T<k>_<i>,
// $NEXT in each names the next copy and in the last templates/T<k+1>. So a few bytes reach
// long chains and chains that multiply, and the fuzzer checks that whatever builds stays
// within eng::SceneBuildLimits and that a refusal over a limit names the scene file first.
//
// Seeds of chains: fuzz/corpus/SceneFile/*.bin; the chain of 2,000 templates that overflowed
// the stack is fuzz/regressions/SceneFile/template-chain-2000.bin.

#include <unistd.h>

#include <algorithm>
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

constexpr size_t kMaxParts = 8;
constexpr long kMaxCopies = 4096;  // the unchecked loader overflowed the stack at 2,000

std::string Replaced(std::string text, const std::string& next) {
    for (size_t at = text.find("$NEXT"); at != std::string::npos;
         at = text.find("$NEXT", at + next.size()))
        text.replace(at, 5, next);
    return text;
}

/// Writes parts 1.. of the input as the templates T<k> (see the top of this file); returns
/// the files written, to be removed before the next input.
std::vector<fs::path> WriteTemplateParts(const fs::path& folder,
                                         const std::vector<std::string>& parts) {
    std::vector<fs::path> written;
    const size_t count = std::min(parts.size(), kMaxParts + 1);
    for (size_t k = 1; k < count; ++k) {
        std::string text = parts[k];
        long copies = 1;
        if (text.size() > 1 && text[0] == '*') {
            size_t end = text.find('\n');
            std::string digits = text.substr(1, end == std::string::npos ? 0 : end - 1);
            if (!digits.empty() && digits.size() <= 5 &&
                std::all_of(digits.begin(), digits.end(),
                            [](char c) { return c >= '0' && c <= '9'; })) {
                copies = std::clamp(std::stol(digits), 1L, kMaxCopies);
                text.erase(0, end + 1);
            }
        }
        const std::string base = "T" + std::to_string(k);
        auto name = [&](long i) { return i == 0 ? base : base + "_" + std::to_string(i); };
        for (long i = 0; i < copies; ++i) {
            std::string next = i + 1 < copies ? name(i + 1) : "T" + std::to_string(k + 1);
            fs::path p = folder / (name(i) + ".json");
            WriteFile(p, Replaced(text, "templates/" + next));
            written.push_back(p);
        }
    }
    return written;
}

/// Depth (a root alone is 1) and node count of a built subtree, without recursion.
std::pair<int, size_t> Measure(const SceneNode& root) {
    std::vector<std::pair<const SceneNode*, int>> stack{{&root, 1}};
    int depth = 0;
    size_t nodes = 0;
    while (!stack.empty()) {
        auto [n, d] = stack.back();
        stack.pop_back();
        ++nodes;
        depth = std::max(depth, d);
        for (const auto& child : n->Children()) stack.emplace_back(child.get(), d + 1);
    }
    return {depth, nodes};
}

void ExpectWithinLimits(const std::vector<std::shared_ptr<SceneNode>>& roots) {
    size_t nodes = 0;
    for (const auto& root : roots) {
        auto [depth, count] = Measure(*root);
        if (depth > SceneBuildLimits::kMaxDepth)
            fuzz::Broken("a build nested " + std::to_string(depth) + " nodes deep");
        nodes += count;
    }
    if (nodes > SceneBuildLimits::kMaxNodes)
        fuzz::Broken("a build made " + std::to_string(nodes) + " nodes");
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

void ExpectLoadError(const SceneLoadError& e, const std::string& file) {
    const std::string message = e.what();
    if (message.find(file) == std::string::npos)
        fuzz::Broken("a load error that does not name its file: " + message);
    // A limit counts the whole build: its refusal names the outermost file first.
    const bool overLimit = message.find("nodes nested deeper than") != std::string::npos ||
                           message.find("nodes in one load") != std::string::npos;
    if (overLimit && message.rfind(file, 0) != 0)
        fuzz::Broken("a limit error that does not start with its file: " + message);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Folder folder;
    static std::vector<fs::path> lastParts;
    for (const auto& p : lastParts) {
        std::error_code ec;
        fs::remove(p, ec);
    }
    const std::vector<std::string> parts = fuzz::SplitAtNul(data, size);
    const std::string& bytes = parts[0];
    WriteFile(folder.content / "scenes" / "Fuzz.json", bytes);
    WriteFile(folder.content / "templates" / "Fuzz.json", bytes);
    lastParts = WriteTemplateParts(folder.content / "templates", parts);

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
            ExpectWithinLimits(roots);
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
            ExpectWithinLimits({root});
        } catch (const SceneLoadError& e) {
            ExpectLoadError(e, "content/templates/Fuzz.json");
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
