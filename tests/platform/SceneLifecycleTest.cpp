/*
 * Takes one component through creation, its first frame and its destruction, and checks the order
 * of its hooks. Probe appends its tag and the hook's name to the shared g_log, which the test
 * compares as it goes. Adding the component runs Awake and OnEnable at once, while Start waits for
 * the first frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/headless/HeadlessDriver.h"

using namespace eng;

namespace {
std::vector<std::string> g_log;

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
    // g_log outlives a single test, so entries left by an earlier run would spoil the first
    // comparison.
    g_log.clear();
    World world;
    headless::HeadlessDriver driver(world);
    auto* node = world.CreateNode("n");
    node->AddComponent<Probe>("a");
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    driver.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
    g_log.clear();
    // Made before Destroy, because the handle can tell afterwards that the node is gone and the
    // raw pointer cannot.
    Handle<SceneNode> h(node);
    world.Destroy(node);
    EXPECT_TRUE(h);  // still alive until the end of the frame
    driver.Step();
    EXPECT_FALSE(h);
    EXPECT_THROW(h->Name(), DestroyedObjectError);
    // Destroy waits for the end of the frame, so the frame still updates it once.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}
