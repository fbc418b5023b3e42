/*
 * Builds small scenes with singleton components, reloads them and checks which instance I()
 * returns and what is left of the others. A persistent singleton moves to the world's persistent
 * scene and outlives its level, so a copy made by a reload has to remove itself. One that clears
 * IsDontDestroy goes with its scene and has to be found anew. Reloads requested with LoadScene
 * happen in a later frame, so the driver runs before the results are read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/ZKSingletonBehaviour.h"
#include "platform/backends/headless/HeadlessDriver.h"

using namespace eng;

namespace {
struct Manager : ZKSingletonBehaviour<Manager> {
    // Tells copies apart: the tests give each built instance its own number.
    int id = 0;
};
struct LocalManager : ZKSingletonBehaviour<LocalManager> {
    // Set in the constructor, so the flag already holds when the node first gets the component.
    LocalManager() { IsDontDestroy = false; }
};
struct Missing : ZKSingletonBehaviour<Missing> {};

void ExpectVec(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

// A scene with one manager node (with a child) and, optionally, a second copy.
void BuildManagers(World& w, int copies, int firstId) {
    // Names run from Manager0 and ids from firstId. The child is added before the component, so it
    // is already in place when the component moves or destroys its node.
    for (int i = 0; i < copies; ++i) {
        auto* n = w.CreateNode("Manager" + std::to_string(i));
        w.CreateNode("child", n);
        n->AddComponent<Manager>()->id = firstId + i;
    }
}
}  // namespace

TEST(ZKSingleton, ReloadedCopyDestroysItselfAndFirstKeepsServing) {
    World world;
    headless::HeadlessDriver driver(world);
    int loads = 0;
    world.RegisterSceneBuilder("Level",
                               [&](World& w, Scene&) { BuildManagers(w, 1, 100 * ++loads); });
    world.LoadSceneNow("Level");
    Manager* first = Manager::I();
    ASSERT_NE(first, nullptr);
    // The first load numbers its manager 100; the copy from the reload would be 200.
    EXPECT_EQ(first->id, 100);
    world.LoadScene("Level");
    driver.Run(2);
    EXPECT_EQ(Manager::I(), first);
    EXPECT_EQ(world.ActiveScene().Find("Manager0"), nullptr);  // the copy's node and child are gone
    // The surviving manager's child lives in the persistent scene, so any child found here would
    // belong to the copy.
    EXPECT_EQ(world.ActiveScene().Find("child"), nullptr);
    EXPECT_EQ(world.FindObjectsOfType<Manager>().size(), 1u);
}

TEST(ZKSingleton, ANonRootInstanceAloneLeavesItsParentAndAReloadDuplicatesNothing) {
    World world;
    headless::HeadlessDriver driver(world);
    int loads = 0;
    // Systems (moved and scaled) holds the manager (with a child) and a sibling.
    world.RegisterSceneBuilder("Level", [&](World& w, Scene&) {
        ++loads;
        auto* systems = w.CreateNode("Systems");
        // Moved and scaled so that local and world placement differ: 10 + 2 * 1 = 12, 2 * 2 = 4
        // and 2 * 3 = 6 give the world position expected below.
        systems->SetLocalPosition({10, 0, 0});
        systems->SetLocalScale({2, 2, 2});
        auto* manager = w.CreateNode("Manager", systems);
        manager->SetLocalPosition({1, 2, 3});
        manager->AddComponent<Manager>()->id = loads;
        w.CreateNode("child", manager);
        w.CreateNode("Sibling" + std::to_string(loads), systems);
    });
    // Counts nodes of that name in the persistent and the active scene together, at any depth, so
    // a leftover in either one shows up.
    auto count = [&](const std::string& name) {
        int n = 0;
        std::function<void(const SceneNode&)> walk = [&](const SceneNode& node) {
            n += node.Name() == name;
            for (auto& c : node.Children()) walk(*c);
        };
        for (Scene* scene : {&world.PersistentScene(), &world.ActiveScene()})
            for (auto& r : scene->Roots()) walk(*r);
        return n;
    };

    world.LoadSceneNow("Level");
    Manager* first = Manager::I();
    ASSERT_NE(first, nullptr);
    SceneNode& kept = first->Node();
    // Only a root can be kept on its own, so the manager has to leave Systems, which stays in the
    // level.
    EXPECT_EQ(kept.Parent(), nullptr);
    EXPECT_EQ(kept.GetScene(), &world.PersistentScene());
    ExpectVec(kept.Position(), {12, 4, 6});  // its world placement, not its local one
    ExpectVec(kept.LocalScale(), {2, 2, 2});
    EXPECT_NE(kept.FindChild("child"), nullptr);  // its own children go with it
    ASSERT_NE(world.ActiveScene().Find("Systems"), nullptr);
    EXPECT_EQ(world.ActiveScene().Find("Systems")->ChildCount(), 1);  // the sibling stays

    for (int reload = 2; reload <= 3; ++reload) {
        world.LoadScene("Level");
        driver.Run(2);
        EXPECT_EQ(Manager::I(), first);
        EXPECT_EQ(world.FindObjectsOfType<Manager>().size(), 1u);
        EXPECT_EQ(count("Manager"), 1) << "reload " << reload;
        EXPECT_EQ(count("child"), 1);
        EXPECT_EQ(count("Systems"), 1);
        // The level's sibling is the reloaded one, and the one before it went with its scene.
        EXPECT_EQ(count("Sibling" + std::to_string(reload)), 1);
        // In round 2 Sibling2 is present and Sibling1 is gone; in round 3 the same holds for
        // Sibling3 and Sibling2.
        EXPECT_EQ(count("Sibling" + std::to_string(reload - 1)), 0);
        // One root means that the reloads neither added a second manager nor dragged Systems
        // along.
        EXPECT_EQ(world.PersistentScene().Roots().size(), 1u);
    }
}

// The ids are 1 and 2. The copy with id 1 must remain, and one frame is enough for the other to be
// gone.
TEST(ZKSingleton, TwoCopiesInTheFirstSceneLeaveTheOneTheSearchFound) {
    World world;
    headless::HeadlessDriver driver(world);
    world.RegisterSceneBuilder("Level", [](World& w, Scene&) { BuildManagers(w, 2, 1); });
    world.LoadSceneNow("Level");
    driver.Step();
    ASSERT_NE(Manager::I(), nullptr);
    EXPECT_EQ(Manager::I()->id, 1);
    EXPECT_EQ(world.FindObjectsOfType<Manager>().size(), 1u);
}

TEST(ZKSingleton, NonPersistentIsFoundAgainAfterItsSceneGoes) {
    World world;
    headless::HeadlessDriver driver(world);
    world.RegisterSceneBuilder(
        "A", [](World& w, Scene&) { w.CreateNode("m")->AddComponent<LocalManager>(); });
    world.RegisterSceneBuilder("Empty", [](World&, Scene&) {});
    world.LoadSceneNow("A");
    LocalManager* a = LocalManager::I();
    ASSERT_NE(a, nullptr);
    world.LoadScene("A");
    driver.Step();
    // The first instance went with its scene, so I() has to search again instead of returning the
    // old pointer. From here on that pointer may be compared but not followed.
    LocalManager* b = LocalManager::I();
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    world.LoadScene("Empty");
    driver.Step();
    // With no instance left the answer is null, not the address of the destroyed one.
    EXPECT_EQ(LocalManager::I(), nullptr);
}

TEST(ZKSingleton, MissingTypeYieldsNoneUntilOneExists) {
    World world;
    EXPECT_EQ(Missing::I(), nullptr);
    auto* m = world.CreateNode("m")->AddComponent<Missing>();
    // The earlier null is not remembered: the next call searches again and finds the new component
    // without a frame in between.
    EXPECT_EQ(Missing::I(), m);
}
