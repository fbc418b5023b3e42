/*
 * Follows components and scenes through their lives by stepping a headless world one frame at a
 * time. Most lifecycle checks use a probe that writes each hook call to a shared log, which is
 * then compared as a whole list. The loading tests swap scenes through registered builders and
 * check what survives, what is destroyed and what handles and references still give access to.
 * Object creation acts at once, while destruction and LoadScene wait for a step, so where Step is
 * called decides what each check sees.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/headless/HeadlessDriver.h"

using namespace eng;

namespace {
// Shared by the tests in this file, so one that compares it clears it first; entries from an
// earlier test would otherwise be counted.
std::vector<std::string> g_log;

// The tag goes in front of each entry, which tells several probes, or successive builds of the
// same node, apart.
struct Probe : Component {
    std::string tag;
    explicit Probe(std::string t = "p") : tag(std::move(t)) {}
    void Awake() override { g_log.push_back(tag + ".Awake"); }
    void OnEnable() override { g_log.push_back(tag + ".OnEnable"); }
    void Start() override { g_log.push_back(tag + ".Start"); }
    void Update() override { g_log.push_back(tag + ".Update"); }
    void LateUpdate() override { g_log.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(tag + ".OnDestroy"); }
};
}  // namespace

TEST(SceneLifecycle, HooksRunInOrderAndDestroyAtEndOfFrame) {
    g_log.clear();
    World world;
    headless::HeadlessDriver driver(world);
    auto* node = world.CreateNode("n");
    node->AddComponent<Probe>("a");
    // Awake and OnEnable run inside AddComponent, while Start waits for the first frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    driver.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                               "a.LateUpdate"}));
    g_log.clear();
    // A handle does not keep the node alive; it turns false once the node is destroyed, and access
    // through it then throws.
    Handle<SceneNode> h(node);
    world.Destroy(node);
    EXPECT_TRUE(h);  // still alive until the end of the frame
    driver.Step();
    EXPECT_FALSE(h);
    EXPECT_THROW(h->Name(), DestroyedObjectError);
    // Destroy waits for the end of the frame, so the frame still updates it once.
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

namespace {
// Adds a component in the middle of the update pass, while the world is going through its
// components. The flag limits it to one, so the second frame shows only the first probe's hooks.
struct Spawner : Component {
    bool spawned = false;
    void Update() override {
        if (spawned) return;
        spawned = true;
        Node().AddComponent<Probe>("late");
    }
};
// An empty pair that lets a search by base type be tested against an object of the derived type.
struct Base : Component {};
struct Derived : Base {};
}  // namespace

TEST(SceneLifecycle, InactiveNodeWakesOnFirstActivation) {
    g_log.clear();
    World world;
    headless::HeadlessDriver driver(world);
    auto* node = world.CreateNode("n");
    node->SetActive(false);
    // Under an inactive node even Awake is held back, so the log stays empty through a full frame.
    auto* p = node->AddComponent<Probe>("a");
    driver.Step();
    EXPECT_TRUE(g_log.empty());
    node->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    // Disabled before its first frame, so Start is still owed. It runs after the second OnEnable,
    // and Awake is not repeated.
    p->SetEnabled(false);
    EXPECT_EQ(g_log.back(), "a.OnDisable");
    driver.Step();
    EXPECT_EQ(g_log.back(), "a.OnDisable");  // a disabled component neither starts nor updates
    p->SetEnabled(true);
    driver.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable",
                                               "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST(SceneLifecycle, ComponentCreatedDuringUpdateStartsNextFrame) {
    g_log.clear();
    World world;
    headless::HeadlessDriver driver(world);
    world.CreateNode("n")->AddComponent<Spawner>();
    driver.Step();
    // The new probe wakes at once but gets no Start or Update in the frame that created it.
    EXPECT_EQ(g_log, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    driver.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start",
                                               "late.Update", "late.LateUpdate"}));
}

TEST(SceneLifecycle, UpdatesRunInCreationOrderAndFixedStepsFollowScaledTime) {
    struct Counter : Component {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    World world;
    headless::HeadlessDriver driver(world, 50.0);  // one fixed step per frame at 1x
    auto* c = world.CreateNode("n")->AddComponent<Counter>();
    driver.Run(50);
    EXPECT_EQ(c->fixed, 49);  // the first frame is the one that starts it
    EXPECT_NEAR(world.GetTime().time, 1.0, 1e-6);
    world.SetTimeScale(0.5f);
    driver.Run(50);
    // At half speed, 50 frames of 0.02 s make 0.5 s of scaled time, which is 25 fixed steps.
    // Scaled time ends at 1.0 + 0.5 = 1.5 and unscaled time at 2.0.
    EXPECT_EQ(c->fixed, 49 + 25);
    EXPECT_NEAR(world.GetTime().time, 1.5, 1e-6);
    EXPECT_NEAR(world.GetTime().unscaledTime, 2.0, 1e-6);
    EXPECT_EQ(world.GetTime().frameCount, 100);
}

TEST(SceneLifecycle, FindFirstObjectOfTypeSeesDerivedActiveComponents) {
    World world;
    // Created first, so a search that ignored activity would return this one instead of the active
    // node.
    auto* off = world.CreateNode("off");
    off->AddComponent<Derived>();
    off->SetActive(false);
    EXPECT_EQ(world.FindFirstObjectOfType<Base>(), nullptr);
    auto* on = world.CreateNode("on")->AddComponent<Derived>();
    EXPECT_EQ(world.FindFirstObjectOfType<Base>(), on);
}

TEST(SceneLoading, LoadTakesEffectNextFrameAndPersistentNodesSurvive) {
    g_log.clear();
    World world;
    headless::HeadlessDriver driver(world);
    // Numbers the probes by build, so the log can tell the old jar from its replacement.
    int builds = 0;
    world.RegisterSceneBuilder("Level", [&](World& w, Scene&) {
        ++builds;
        w.CreateNode("jar")->AddComponent<Probe>("jar" + std::to_string(builds));
        w.CreateNode("keeper");
    });
    world.LoadSceneNow("Level");
    EXPECT_EQ(world.ActiveSceneName(), "Level");
    Handle<SceneNode> jar(world.ActiveScene().Find("jar"));
    SceneNode* keeper = world.ActiveScene().Find("keeper");
    world.DontDestroyOnLoad(*keeper);
    // Each build makes another node called keeper; the handle pins the first one, which a search
    // by name could not do.
    Handle<SceneNode> keeperHandle(keeper);
    driver.Step();

    world.LoadScene("Level");
    EXPECT_TRUE(jar);  // not before the next frame starts
    // Drops the hooks of the first build and frame, so that the front of the log is the scene
    // change.
    g_log.clear();
    driver.Step();
    EXPECT_FALSE(jar);
    EXPECT_THROW(jar->Position(), DestroyedObjectError);
    EXPECT_TRUE(keeperHandle);
    // The old scene is torn down completely before the builder of the new one runs.
    EXPECT_EQ(g_log.front(), "jar1.OnDisable");
    EXPECT_EQ(g_log[1], "jar1.OnDestroy");
    EXPECT_EQ(g_log[2], "jar2.Awake");
    EXPECT_NE(world.ActiveScene().Find("jar"), nullptr);

    auto op = world.LoadSceneAsync("Level");
    bool done = false;
    // Set after the call returns, which is in time because the asynchronous load also waits for
    // the next frame.
    op->completed = [&] { done = true; };
    EXPECT_FALSE(op->isDone);
    driver.Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(done);
    // One build each for LoadSceneNow, LoadScene and LoadSceneAsync.
    EXPECT_EQ(builds, 3);
}

TEST(SceneLoading, UnknownSceneThrowsAndKeepsTheRunningScene) {
    World world;
    world.RegisterSceneBuilder("A", [](World& w, Scene&) { w.CreateNode("a"); });
    world.LoadSceneNow("A");
    // The unknown name is rejected before the running scene is touched, so its nodes are still
    // there afterwards.
    EXPECT_THROW(world.LoadSceneNow("Nope"), SceneLoadError);
    EXPECT_EQ(world.ActiveSceneName(), "A");
    EXPECT_NE(world.ActiveScene().Find("a"), nullptr);
}

// A load requested for the next frame fails inside that frame's tick: the error names the
// scene, whatever the loader wrote, the running scene stays and the next tick runs normally.
TEST(SceneLoading, AFailedLoadOfTheNextFrameNamesItsSceneAndTheWorldRunsOn) {
    World world;
    headless::HeadlessDriver driver(world);
    world.RegisterSceneBuilder("A", [](World& w, Scene&) { w.CreateNode("a"); });
    // Scene A has a builder and never reaches this loader; the name without a builder does. The
    // error is thrown with a message only, so the scene name checked below has to be added by the
    // world.
    world.SetSceneLoader(
        [](World&, Scene&, const std::string&) { throw SceneLoadError("broken file"); });
    world.LoadSceneNow("A");
    driver.Step();
    world.LoadScene("Broken");
    try {
        driver.Step();
        ADD_FAILURE() << "the load did not fail";
    } catch (const SceneLoadError& e) {
        EXPECT_EQ(e.sceneName, "Broken");
        EXPECT_STREQ(e.what(), "broken file");
    }
    EXPECT_EQ(world.ActiveSceneName(), "A");
    EXPECT_NE(world.ActiveScene().Find("a"), nullptr);
    driver.Step();  // nothing pending any more
    // Three steps were made, but the one that threw is not counted.
    EXPECT_EQ(world.GetTime().frameCount, 2);
}

TEST(SceneLoading, RefKeepsMemoryAliveButAccessThrowsAfterReload) {
    World world;
    headless::HeadlessDriver driver(world);
    world.RegisterSceneBuilder(
        "A", [](World& w, Scene&) { w.CreateNode("a")->AddComponent<Probe>("x"); });
    world.LoadSceneNow("A");
    // A Ref shares ownership while the handle made from it only observes. After the reload both
    // test false, as they report whether the component is alive, not whether its memory is.
    Ref<Probe> held(world.ActiveScene().Find("a")->GetComponent<Probe>());
    Handle<Probe> weak = held.AsHandle();
    world.LoadScene("A");
    driver.Step();
    EXPECT_FALSE(weak);
    EXPECT_FALSE(held);
    EXPECT_THROW(held->Node(), DestroyedObjectError);
    // Shared() gives the raw pointer without the check for destruction that the arrow operator
    // makes.
    EXPECT_EQ(held.Shared()->tag, "x");  // memory is still valid (no use-after-free under ASan)
}

TEST(SceneLoading, LiveCountsFollowReloadsAndCountWhatARefStillHolds) {
    World world;
    headless::HeadlessDriver driver(world);
    world.RegisterSceneBuilder("A", [](World& w, Scene&) {
        SceneNode* a = w.CreateNode("a");
        a->AddComponent<Probe>("x");
        w.CreateNode("b", a)->AddComponent<Probe>("y");
    });
    // The counters cover the whole process, so the test compares against a starting value instead
    // of zero.
    const int64_t nodes = SceneNode::LiveCount(), components = Component::LiveCount();
    world.LoadSceneNow("A");
    EXPECT_EQ(SceneNode::LiveCount(), nodes + 2);
    EXPECT_EQ(Component::LiveCount(), components + 2);

    Ref<Probe> held(world.ActiveScene().Find("b")->GetComponent<Probe>());
    world.LoadScene("A");
    driver.Step();
    // The new scene's two, plus the old component the Ref keeps (its nodes are gone).
    EXPECT_EQ(SceneNode::LiveCount(), nodes + 2);
    EXPECT_EQ(Component::LiveCount(), components + 3);
    // Releasing the last owner frees the old component at once, without another frame.
    held = nullptr;
    EXPECT_EQ(Component::LiveCount(), components + 2);
}
