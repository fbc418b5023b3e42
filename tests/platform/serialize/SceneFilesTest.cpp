/*
 * Checks how JSON scene and template files become nodes and components in a World, and how loading
 * fails. Each test writes its files under a temporary content folder, loads a scene by name
 * through the World, or hands a parsed document straight to the builder, then inspects the
 * resulting nodes or the error text. A probe component with a field of each tested kind shows
 * which values came from the file, which stayed at their defaults and whether references were in
 * place when it woke. Loads go through one resource store whose cache has to be emptied whenever a
 * file changes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/serialize/SceneFiles.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

/// Every field kind a scene file can set, with constructor defaults to tell kept from set.
class FileProbe : public Component {
public:
    // The defaults differ from the values the tests write, so a field that was skipped can be told
    // from one that was set: a count of 7 was left alone, 4 came from the Jar template and 3 from
    // a scene.
    int _count = 7;
    float _speed = 1.5f;
    float _ratio = 0.5f;
    std::string _label = "default";
    bool _flag = false;
    Vec3 _dir{0, 0, 1};
    std::vector<int> _list{1, 2};
    Handle<SceneNode> _node;
    Handle<FileProbe> _peer;
    std::shared_ptr<NodeTemplate> _spawn;

    // What the references looked like when the World first woke the component.
    bool nodeSetAtAwake = false;
    bool peerSetAtAwake = false;
    int awakes = 0;
    // Copies the state of the handles at wake time, because looking at them after the load could
    // not tell a reference resolved before Awake from one resolved later. The counter shows
    // whether the hook ran more than once.
    void Awake() override {
        ++awakes;
        nodeSetAtAwake = static_cast<bool>(_node);
        peerSetAtAwake = static_cast<bool>(_peer);
    }

    // The strings are the keys a file uses under "fields". Min and Range set limits that the
    // loader enforces and that error messages quote, while Label only attaches a display name and
    // leaves the field unlimited.
    static void DeclareFields(FieldList<FileProbe>& f) {
        f.Add("_count", &FileProbe::_count).Min(0);
        f.Add("_speed", &FileProbe::_speed).Label("速さ");
        f.Add("_ratio", &FileProbe::_ratio).Range(0, 1);
        f.Add("_label", &FileProbe::_label);
        f.Add("_flag", &FileProbe::_flag);
        f.Add("_dir", &FileProbe::_dir);
        f.Add("_list", &FileProbe::_list);
        f.Add("_node", &FileProbe::_node);
        f.Add("_peer", &FileProbe::_peer);
        f.Add("_spawn", &FileProbe::_spawn);
    }
};

// Puts the running test's name in the path so that tests of this fixture do not share files. It
// needs a current test, which GoogleTest has already set when it constructs the fixture and this
// initialises base_.
fs::path FixtureFolder() {
    return fs::path(::testing::TempDir()) /
           ("sp_scn_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
}

/// A content folder written by the test, a World that loads scenes from it and a driver.
class SceneFilesTest : public ::testing::Test {
protected:
    // Runs before each test, so within one process the same type is registered with the global
    // registry again and again. The folder is removed first so that files left by an interrupted
    // run cannot be picked up.
    void SetUp() override {
        ComponentRegistry::Global().Register<FileProbe>("FileProbe");
        fs::remove_all(base_);
        // The root refers to "lid", an id that appears only further down in the same file, and
        // sets _count to 4 rather than the constructor's 7. Several tests rely on both, and on the
        // lid sitting at height 2.
        Write("templates/Jar.json", R"({"root": {
            "name": "Jar", "id": "jar",
            "components": [{"type": "FileProbe", "fields": {"_node": {"ref": "lid"}, "_count": 4}}],
            "children": [{"name": "Lid", "id": "lid", "transform": {"position": [0, 2, 0]}}]}})");
        // Connects the World to the store, so that loading "Level" by name reads
        // content/scenes/Level.json.
        InstallSceneFiles(world_, store_);
    }
    void TearDown() override { fs::remove_all(base_); }

    // Replaces a file and empties the store's cache, without which a test that rewrites the same
    // path could be given the earlier content. The temporary stream is closed at the end of its
    // own statement, so the text is on disk before the cache is cleared.
    void Write(const std::string& rel, const std::string& text) {
        fs::path p = base_ / "content" / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        store_.ClearCache();
    }
    // Throws instead of returning null, so a missing node fails the test with its name rather than
    // crashing on a dereference. The reference belongs to the scene active now and must not be
    // used after another load.
    SceneNode& Find(const std::string& name) {
        SceneNode* n = world_.ActiveScene().Find(name);
        if (!n) throw std::runtime_error("no node " + name);
        return *n;
    }

    // The order of these members matters: store_ is built from base_ and driver_ from world_, and
    // C++ initialises members in the order they are declared. Destruction runs in reverse, so the
    // driver goes before its World.
    fs::path base_ = FixtureFolder();
    ResourceStore store_{base_ / "content"};
    World world_;
    headless::HeadlessDriver driver_{world_};
};

TEST_F(SceneFilesTest, BuildsNodesAndSetsFieldsKeepingDefaults) {
    Write("scenes/Level.json", R"({"nodes": [
        {"name": "Root", "tag": "PuzzleTouchTarget", "layer": "Puzzle",
         "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
         "children": [
            {"name": "Hidden", "active": false},
            {"name": "Probe", "components": [{"type": "FileProbe", "enabled": false,
              "fields": {"_count": 3, "_label": "set", "_dir": [1, 0, 0], "_list": [5]}}]}]}]})");
    world_.LoadSceneNow("Level");

    SceneNode& root = Find("Root");
    EXPECT_EQ(root.Tag(), "PuzzleTouchTarget");
    EXPECT_EQ(Layers::LayerToName(root.Layer()), "Puzzle");
    EXPECT_EQ(root.LocalPosition(), Vec3(1, 2, 3));
    EXPECT_NEAR(root.LocalEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(root.LocalScale(), Vec3(2, 2, 2));
    EXPECT_FALSE(Find("Hidden").ActiveSelf());
    ASSERT_EQ(root.ChildCount(), 2);
    EXPECT_EQ(Find("Probe").Parent(), &root);

    // The component is disabled in the file, yet it must still be attached and have its fields
    // set.
    auto* p = Find("Probe").GetComponent<FileProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->_count, 3);
    EXPECT_EQ(p->_label, "set");
    EXPECT_EQ(p->_dir, Vec3(1, 0, 0));
    // The file's list replaces the default {1, 2}; appending would have given {1, 2, 5}.
    EXPECT_EQ(p->_list, std::vector<int>{5});
    EXPECT_FLOAT_EQ(p->_speed, 1.5f);  // not in the file: the constructor's value
    EXPECT_FALSE(p->_flag);
    EXPECT_FALSE(p->Enabled());
    EXPECT_EQ(p->TypeInfo()->FindField("_speed")->label, "速さ");
}

// The first component names an id whose node comes last in the file, so references can only be
// filled in once the later nodes exist, and that has to happen before Awake.
TEST_F(SceneFilesTest, ResolvesReferencesForwardBeforeAnyHookRuns) {
    Write("scenes/Refs.json", R"({"nodes": [
        {"name": "First", "components": [{"type": "FileProbe",
            "fields": {"_node": {"ref": "later"}, "_peer": {"ref": "laterProbe"}}}]},
        {"name": "ByNode", "components": [{"type": "FileProbe", "fields": {"_peer": {"ref": "later"}}}]},
        {"name": "Later", "id": "later",
         "components": [{"type": "FileProbe", "id": "laterProbe", "fields": {"_node": null}}]}]})");
    world_.LoadSceneNow("Refs");

    auto* first = Find("First").GetComponent<FileProbe>();
    auto* later = Find("Later").GetComponent<FileProbe>();
    EXPECT_EQ(first->_node.TryGet(), &Find("Later"));
    EXPECT_EQ(first->_peer.TryGet(), later);
    // These flags were stored inside Awake, so they fail if the references were filled in only
    // afterwards, even though the two checks above would still pass.
    EXPECT_TRUE(first->nodeSetAtAwake && first->peerSetAtAwake);
    EXPECT_EQ(first->awakes, 1);
    // A component handle naming a node id takes that node's component of the type.
    EXPECT_EQ(Find("ByNode").GetComponent<FileProbe>()->_peer.TryGet(), later);
    // An explicit null is accepted for a reference and leaves the handle empty.
    EXPECT_FALSE(later->_node);
}

// Places one template three times in a scene and once at run time. The ids inside it repeat with
// each placement, so they have to be resolved within their own copy.
TEST_F(SceneFilesTest, TemplatePlacedTwiceGivesIndependentSubtrees) {
    Write("scenes/Two.json", R"({"nodes": [
        {"template": "templates/Jar", "name": "Left", "transform": {"position": [-1, 0, 0]}},
        {"template": "templates/Jar", "name": "Right", "active": false},
        {"name": "Holder", "components": [{"type": "FileProbe",
            "fields": {"_node": {"ref": "x"}, "_spawn": {"template": "templates/Jar"}}}]},
        {"template": "templates/Jar", "id": "x"}]})");
    world_.LoadSceneNow("Two");

    SceneNode& left = Find("Left");
    SceneNode& right = Find("Right");
    EXPECT_EQ(left.LocalPosition(), Vec3(-1, 0, 0));
    EXPECT_FALSE(right.ActiveSelf());
    auto* lp = left.GetComponent<FileProbe>();
    auto* rp = right.GetComponent<FileProbe>();
    ASSERT_TRUE(lp && rp);
    EXPECT_NE(lp, rp);
    EXPECT_EQ(lp->_count, 4);
    // Each copy's reference points into its own copy.
    EXPECT_EQ(lp->_node.TryGet(), left.FindChild("Lid"));
    EXPECT_EQ(rp->_node.TryGet(), right.FindChild("Lid"));
    // Changes the left copy only. If the copies shared components or nodes, the right one would
    // show 99 or the moved lid instead of 4 and (0, 2, 0).
    lp->_count = 99;
    left.FindChild("Lid")->SetLocalPosition({5, 5, 5});
    EXPECT_EQ(rp->_count, 4);
    EXPECT_EQ(right.FindChild("Lid")->LocalPosition(), Vec3(0, 2, 0));

    // The instance's id names its root; the template field holds the cached template.
    auto* holder = Find("Holder").GetComponent<FileProbe>();
    // The placement with id "x" gives no name, so its root keeps "Jar" from the template, whereas
    // Left and Right override it.
    EXPECT_EQ(holder->_node->Name(), "Jar");
    ASSERT_TRUE(holder->_spawn);
    // Compares shared pointers, so it passes only if the field and the store hold the same
    // template object. A call to Write between the load and this line would empty the cache and
    // break that.
    EXPECT_EQ(holder->_spawn, store_.Load<NodeTemplate>("templates/Jar", AssetKind::NodeTemplate));
    // Writing the field gives back the same JSON form that the scene file used to set it.
    EXPECT_EQ(holder->TypeInfo()->FindField("_spawn")->write(*holder),
              nlohmann::json({{"template", "templates/Jar"}}));

    // Instantiating at run time attaches a fresh copy and wakes it.
    SceneNode* spawned = world_.Instantiate(*holder->_spawn, &Find("Holder"));
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->Parent(), &Find("Holder"));
    EXPECT_EQ(spawned->GetComponent<FileProbe>()->awakes, 1);
    // A copy made at run time resolves "lid" within itself, just like one placed by a scene file.
    EXPECT_EQ(spawned->GetComponent<FileProbe>()->_node.TryGet(), spawned->FindChild("Lid"));
}

TEST_F(SceneFilesTest, ErrorsNameTheFileNodeComponentAndField) {
    // These two templates are valid JSON whose faults appear only when a scene places them, so
    // they can be written once and used by rows of the table below.
    Write("templates/Self.json", R"({"root": {"children": [{"template": "templates/Self"}]}})");
    Write("templates/Bad.json", R"({"root": {"name": "In", "components": [{"type": "Nope"}]}})");
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> expected;  // each must appear in the message
    };
    // Wraps a set of fields in a component on node Jar3 below Board, so that messages must show a
    // nested path rather than a lone node name.
    auto probe = [](const std::string& fields) {
        return R"({"nodes": [{"name": "Board", "children": [{"name": "Jar3", "components": [)"
               R"({"type": "FileProbe", "fields": )" +
               fields + "}]}]}]}";
    };
    // The start of the message shared by the rows built with probe: file, node path and component.
    // Each row adds the field and the reason.
    const std::string place =
        R"(content/scenes/Bad.json: node "Board/Jar3", component "FileProbe", )";
    // Each row is a whole file for scenes/Bad.json with the pieces its message must contain.
    // 5000000000 is beyond a 32-bit int and 1e300 beyond a float, so both must be refused rather
    // than wrapped or turned into infinity. A placed template without a name appears in the path
    // as its asset path in angle brackets.
    const Case cases[] = {
        {"bad type",
         probe(R"({"_count": "many"})"),
         {place + R"(field "_count": expected a number)"}},
        {"not whole",
         probe(R"({"_count": 1.5})"),
         {place + R"(field "_count": expected a whole number)"}},
        {"too big for int",
         probe(R"({"_count": 5000000000})"),
         {place + R"(field "_count": number out of range)"}},
        {"above a range",
         probe(R"({"_ratio": 1.5})"),
         {place + R"(field "_ratio": 1.5 is outside the field's range (0 to 1))"}},
        {"below a minimum",
         probe(R"({"_count": -2})"),
         {place + R"(field "_count": -2 is outside the field's range (at least 0))"}},
        {"too big for float",
         probe(R"({"_list": [1], "_speed": 1e300})"),
         {place + R"(field "_speed": number out of range)"}},
        {"bad vector",
         probe(R"({"_dir": [1, 2]})"),
         {place + R"(field "_dir": expected [x, y, z])"}},
        {"unknown field",
         probe(R"({"_colour": 1})"),
         {place + R"(field "_colour": unknown field)"}},
        {"missing ref",
         probe(R"({"_node": {"ref": "ghost"}})"),
         {place + R"(field "_node")", "ghost"}},
        {"bad ref type",
         R"({"nodes": [{"name": "N", "id": "n"}, {"name": "Board", "components": [)"
         R"({"type": "FileProbe", "fields": {"_peer": {"ref": "n"}}}]}]})",
         {R"(node "Board", component "FileProbe", field "_peer": node "n" has no component)"}},
        {"unknown component",
         R"({"nodes": [{"name": "Board", "components": [{"type": "Missing"}]}]})",
         {R"(content/scenes/Bad.json: node "Board", component "Missing": unknown component type)"}},
        {"broken JSON",
         "{\"nodes\": [\n  {\"name\": \"A\"},\n  {\"name\": }\n]}",
         {"content/scenes/Bad.json:3: broken JSON"}},
        {"unknown key",
         R"({"nodes": [{"name": "A", "colour": 1}]})",
         {R"(node "A": unknown key "colour")"}},
        {"duplicate id",
         R"({"nodes": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})",
         {R"(node "B": id "x" is used twice)"}},
        {"bad transform",
         R"({"nodes": [{"name": "A", "transform": {"position": "up"}}]})",
         {R"(node "A": transform "position": expected [x, y, z])"}},
        {"missing template",
         R"({"nodes": [{"template": "templates/None"}]})",
         {R"(node "<templates/None>")", "no NodeTemplate asset"}},
        {"template placing itself",
         R"({"nodes": [{"template": "templates/Self"}]})",
         {"content/templates/Self.json: the template places itself"}},
        {"error inside a template",
         R"({"nodes": [{"name": "A", "children": [{"template": "templates/Bad"}]}]})",
         {R"(content/templates/Bad.json: node "In", component "Nope": unknown component type)",
          R"(placed by content/scenes/Bad.json, node "A/<templates/Bad>")"}},
        {"not a scene", R"({"root": {}})", {"content/scenes/Bad.json: not a scene file"}},
    };
    // Wraps the leaf 200 times, giving 201 nested nodes in a single file, well past the depth
    // limit of 128.
    std::string deep = R"({"name": "Leaf"})";
    for (int i = 0; i < 200; ++i) deep = R"({"name": "N", "children": [)" + deep + "]}";
    const Case runaway{
        "runaway nesting", R"({"nodes": [)" + deep + "]}", {"nodes nested deeper than"}};

    // A scene that loads properly is made active first, so that after each failure there is
    // something whose survival can be checked.
    Write("scenes/Good.json", R"({"nodes": [{"name": "Survivor"}]})");
    world_.LoadSceneNow("Good");
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.push_back(runaway);
    for (const auto& c : all) {
        // The same path is rewritten for each row; Write also clears the cache, so the load sees
        // the new text.
        Write("scenes/Bad.json", c.file);
        try {
            world_.LoadSceneNow("Bad");
            // Records a failure without leaving the test, so the remaining rows still run. An
            // exception of another type is not caught here and ends the whole test.
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const SceneLoadError& e) {
            for (auto& piece : c.expected)
                EXPECT_NE(std::string(e.what()).find(piece), std::string::npos)
                    << c.what << "\n  message: " << e.what() << "\n  missing: " << piece;
        }
        // A broken file leaves the running scene as it was.
        EXPECT_EQ(world_.ActiveSceneName(), "Good") << c.what;
        EXPECT_NE(world_.ActiveScene().Find("Survivor"), nullptr) << c.what;
    }
}

// Small files that place templates in one another: the limits count the whole build, not
// one file, and the error names the scene file first. A chain of 2,000 templates overflowed the
// stack while every file stayed within the depth of its own nodes; 17 templates placing the
// next twice made 2^17 nodes from a few kilobytes.
TEST_F(SceneFilesTest, TemplateChainsAreBoundByTheDepthAndNodesOfTheWholeLoad) {
    // Template P<k> of `prefix` places P<k+1> `fanOut` times; the last is a plain node.
    auto writeChain = [&](const std::string& prefix, int length, int fanOut) {
        // Writes length + 1 files, numbered 0 to length: a link for each k below length, then the
        // plain end node that stops the chain.
        for (int k = 0; k < length; ++k) {
            std::string next =
                R"({"template": "templates/)" + prefix + std::to_string(k + 1) + R"("})";
            std::string children = next;
            for (int i = 1; i < fanOut; ++i) children += ", " + next;
            Write("templates/" + prefix + std::to_string(k) + ".json",
                  R"({"root": {"name": "Link", "children": [)" + children + "]}}");
        }
        Write("templates/" + prefix + std::to_string(length) + ".json",
              R"({"root": {"name": "End"}})");
    };
    // Depth counts two per template, the placing entry and the template's root. The root of C<k>
    // is therefore at depth 2k + 2: C63 reaches 128 and the entry it holds would be 129, which is
    // why the error is expected in C63.json.
    writeChain("C", 2000, 1);  // nodes nested 4,001 deep
    // Doubling from one root over 18 levels gives 1 + 2 + ... + 2^17 = 262,143 nodes, above the
    // limit of 65,536. The nesting is only 36 deep, so the node count is what stops it.
    writeChain("F", 17, 2);    // 2^18 - 1 nodes
    // 63 templates, S0 to S62, at two levels each make 126, just under the limit of 128.
    writeChain("S", 62, 1);    // 126 deep with the placing node: within the limit
    struct Case {
        const char* what;
        const char* first;
        std::string expected;  // the start of the message, naming the file
        // The file where the limit was hit. The doubling chain gives only the prefix, leaving open
        // which of its templates crosses the limit.
        std::string reachedIn;
    };
    const Case cases[] = {
        {"a long chain", "C0",
         R"(content/scenes/Chain.json: node "<templates/C0>": nodes nested deeper than 128)",
         "(reached in content/templates/C63.json"},
        {"a chain that doubles", "F0",
         R"(content/scenes/Chain.json: node "<templates/F0>": more than 65536 nodes in one load)",
         "(reached in content/templates/F"},
    };
    Write("scenes/Good.json", R"({"nodes": [{"name": "Survivor"}]})");
    world_.LoadSceneNow("Good");
    for (const Case& c : cases) {
        Write("scenes/Chain.json",
              std::string(R"({"nodes": [{"template": "templates/)") + c.first + R"("}]})");
        try {
            world_.LoadSceneNow("Chain");
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const SceneLoadError& e) {
            std::string message = e.what();
            // Searching backwards from position 0 can only match at the very start, so this tests
            // that the message begins with the expected text.
            EXPECT_EQ(message.rfind(c.expected, 0), 0u) << c.what << ": " << message;
            EXPECT_NE(message.find(c.reachedIn), std::string::npos) << c.what << ": " << message;
            // An error inside a template normally lists who placed it. Limit errors must leave
            // that out and name just the scene file and the file reached.
            EXPECT_EQ(message.find("placed by"), std::string::npos) << c.what << ": " << message;
        }
        EXPECT_NE(world_.ActiveScene().Find("Survivor"), nullptr) << c.what;
    }

    // Within the limits: 126 levels load, and a template placed at run time has a budget of
    // its own.
    Write("scenes/Chain.json", R"({"nodes": [{"name": "Holder", "components": [{"type":
        "FileProbe", "fields": {"_spawn": {"template": "templates/S0"}}}]},
        {"template": "templates/S0"}]})");
    // The scene uses S0 twice, once placed as a node and once held as a field. Only the placed one
    // creates nodes during the load.
    world_.LoadSceneNow("Chain");
    EXPECT_NE(world_.ActiveScene().Find("End"), nullptr);
    auto* holder = Find("Holder").GetComponent<FileProbe>();
    SceneNode* spawned = world_.Instantiate(*holder->_spawn);
    ASSERT_NE(spawned, nullptr);
    int depth = 0;
    // Follows first children from the root of S0 to the end node, 62 steps. A placing entry and
    // the template's root are one node in the result, although the depth limit counts them as two.
    for (SceneNode* n = spawned; n->ChildCount() > 0; n = n->Child(0)) ++depth;
    EXPECT_EQ(depth, 62);
}

// The node limit includes its bound, counted in one file as through templates.
TEST_F(SceneFilesTest, OneLoadMakesAtMostTheNodeLimit) {
    // Tries exactly 65,536 nodes, which must build, and then one more, which must not.
    for (size_t count : {SceneBuildLimits::kMaxNodes, SceneBuildLimits::kMaxNodes + 1}) {
        std::string nodes;
        for (size_t i = 0; i < count; ++i) nodes += i ? ",{}" : "{}";
        const nlohmann::json doc = nlohmann::json::parse(R"({"nodes": [)" + nodes + "]}");
        // The document goes straight to the builder without a file; the path only labels errors.
        // The nodes are all at the top level, so the size of the result equals the number asked
        // for.
        if (count == SceneBuildLimits::kMaxNodes) {
            EXPECT_EQ(BuildSceneDocument(world_, doc, "content/scenes/Wide.json", store_).size(),
                      count);
            continue;
        }
        try {
            BuildSceneDocument(world_, doc, "content/scenes/Wide.json", store_);
            ADD_FAILURE() << count << " nodes built";
        } catch (const SceneLoadError& e) {
            // Compares the whole message. The entries are empty objects, so the node is reported
            // under the default name "Node".
            EXPECT_STREQ(e.what(),
                         R"(content/scenes/Wide.json: node "Node": more than 65536 nodes in one )"
                         R"(load, the templates placed included)");
        }
    }
}

TEST_F(SceneFilesTest, LimitsIncludeTheirBoundsAndInspectorsCanReadThem) {
    // 0 and 1 are the two ends of the range of _ratio, and 0 is also the minimum of _count, so a
    // strict comparison in the limit check would make these loads throw.
    for (const char* ratio : {"0", "1", "0.25"}) {
        Write("scenes/Edge.json",
              std::string(R"({"nodes": [{"name": "P", "components": [)") +
                  R"({"type": "FileProbe", "fields": {"_count": 0, "_ratio": )" + ratio + "}}]}]}");
        world_.LoadSceneNow("Edge");
        auto* p = Find("P").GetComponent<FileProbe>();
        EXPECT_FLOAT_EQ(p->_ratio, std::stof(ratio));
        EXPECT_EQ(p->_count, 0);
    }
    // Reads the limits from the registered type with no component at hand. The wording is the same
    // as in the range errors, "0 to 1" and "at least 0".
    const ComponentTypeInfo* type = ComponentRegistry::Global().Find("FileProbe");
    EXPECT_EQ(type->FindField("_ratio")->limits.Describe(), "0 to 1");
    EXPECT_EQ(type->FindField("_count")->limits.Describe(), "at least 0");
    EXPECT_FALSE(type->FindField("_speed")->limits.Any());
}

TEST_F(SceneFilesTest, ReloadWhileHandlesAreHeldLeavesThemReadingNone) {
    Write("scenes/Level.json", R"({"nodes": [
        {"template": "templates/Jar", "name": "Left"},
        {"name": "Watcher", "components": [{"type": "FileProbe",
            "fields": {"_node": {"ref": "left"}, "_spawn": {"template": "templates/Jar"}}}]},
        {"template": "templates/Jar", "name": "Right", "id": "left"}]})");
    world_.LoadSceneNow("Level");
    driver_.Run(2);

    // Takes handles to a node, to a component and to the node that component refers to, so that
    // the reload is checked for each kind.
    Handle<SceneNode> left(&Find("Left"));
    Handle<FileProbe> watcher(Find("Watcher").GetComponent<FileProbe>());
    Handle<SceneNode> watched = watcher->_node;
    Ref<SceneNode> kept(&Find("Lid"));  // owning: memory stays, use still throws
    // Adds a fourth probe that is not in the scene file; the final count depends on it being gone
    // after the reload.
    world_.Instantiate(*watcher->_spawn);

    // Reloads three times in a row, so a scene that was itself produced by a reload is replaced as
    // well. One driver step must be enough to finish the asynchronous load.
    for (int round = 0; round < 3; ++round) {
        auto op = world_.LoadSceneAsync("Level");
        driver_.Step();
        EXPECT_TRUE(op->isDone);
    }
    EXPECT_FALSE(left);
    EXPECT_FALSE(watcher);
    EXPECT_FALSE(watched);
    // Testing a stale handle gives false, but using it throws, so code that skips the test gets an
    // exception instead of reading a destroyed object.
    EXPECT_THROW(left->Name(), DestroyedObjectError);
    EXPECT_THROW(watcher.Get(), DestroyedObjectError);
    EXPECT_FALSE(kept);
    EXPECT_TRUE(kept.Shared()->IsDestroyed());

    // The fresh copy is whole and wired to itself.
    SceneNode& fresh = Find("Left");
    // The new node has the same name and comes from the same entry, yet it must not count as the
    // object the old handle referred to.
    EXPECT_FALSE(Handle<SceneNode>(&fresh).Is(left));
    auto* w = Find("Watcher").GetComponent<FileProbe>();
    // The reference "left" is an id and belongs to the node named Right; the node named Left has
    // no id. This would fail if references were matched by name.
    EXPECT_EQ(w->_node.TryGet(), &Find("Right"));
    // Left, Watcher and Right carry one probe each, which makes three. More would mean that the
    // run-time copy or something from an earlier round was still there.
    EXPECT_EQ(world_.FindObjectsOfType<FileProbe>().size(), 3u);  // the spawned copy went too
}

}  // namespace
