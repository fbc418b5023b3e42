#include <gtest/gtest.h>

#include "framework/ZKSingletonBehaviour.h"
#include "platform/backends/headless/HeadlessDriver.h"

using namespace eng;

namespace {
struct Manager : ZKSingletonBehaviour<Manager> {
    int id = 0;
};
struct LocalManager : ZKSingletonBehaviour<LocalManager> {
    LocalManager() { IsDontDestroy = false; }
};
struct Missing : ZKSingletonBehaviour<Missing> {};

// A scene with one manager node (with a child) and, optionally, a second copy.
void BuildManagers(World& w, int copies, int firstId) {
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
    world.RegisterSceneBuilder("Level", [&](World& w, Scene&) { BuildManagers(w, 1, 100 * ++loads); });
    world.LoadSceneNow("Level");
    Manager* first = Manager::I();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, 100);
    world.LoadScene("Level");
    driver.Run(2);
    EXPECT_EQ(Manager::I(), first);
    EXPECT_EQ(world.ActiveScene().Find("Manager0"), nullptr);  // the copy's node and child are gone
    EXPECT_EQ(world.ActiveScene().Find("child"), nullptr);
    EXPECT_EQ(world.FindObjectsOfType<Manager>().size(), 1u);
}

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
    world.RegisterSceneBuilder("A", [](World& w, Scene&) { w.CreateNode("m")->AddComponent<LocalManager>(); });
    world.RegisterSceneBuilder("Empty", [](World&, Scene&) {});
    world.LoadSceneNow("A");
    LocalManager* a = LocalManager::I();
    ASSERT_NE(a, nullptr);
    world.LoadScene("A");
    driver.Step();
    LocalManager* b = LocalManager::I();
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    world.LoadScene("Empty");
    driver.Step();
    EXPECT_EQ(LocalManager::I(), nullptr);
}

TEST(ZKSingleton, MissingTypeYieldsNoneUntilOneExists) {
    World world;
    EXPECT_EQ(Missing::I(), nullptr);
    auto* m = world.CreateNode("m")->AddComponent<Missing>();
    EXPECT_EQ(Missing::I(), m);
}
