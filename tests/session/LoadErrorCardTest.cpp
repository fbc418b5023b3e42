// A level that does not load in the windowed game: the error card in its place, with the
// message and a way to reload, driven headless through the same session and step guard the
// window uses.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "harness/PlayScript.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiService.h"
#include "session/HeadlessSession.h"
#include "session/LoadErrorCard.h"
#include "tests/support/ScratchDir.h"

namespace {

eng::ResourceStore Content() {
    return eng::ResourceStore(SP_SOURCE_DIR "/content");
}

LoadErrorCard* Card(eng::World& world) {
    return world.FindFirstObjectOfType<LoadErrorCard>();
}

// The card's message as one line (the card breaks it to fit).
std::string ShownMessage(eng::World& world) {
    eng::SceneNode* n = world.ActiveScene().Find("Message");
    auto* label = n ? n->GetComponent<eng::TextLabel>() : nullptr;
    if (!label) return "<no message label>";
    std::string s = label->text;
    for (char& c : s)
        if (c == '\n') c = ' ';
    return s;
}

ScriptEvent Key(const char* name) {
    ScriptEvent e;
    e.kind = ScriptEvent::Kind::Key;
    e.key = eng::KeyFromName(name);
    return e;
}

ScriptEvent ButtonTap(const char* name) {
    ScriptEvent e;
    e.kind = ScriptEvent::Kind::Button;
    e.button = name;
    return e;
}

TEST(LoadErrorCard, ALevelThatDoesNotLoadShowsItsMessageAndAReloadButton) {
    struct Case {
        const char* name;
        const char* scene;
        std::optional<Deal> deal;
        const char* message;  // part of what the loader said
    };
    const std::vector<Case> cases = {
        {"no such scene", "NoSuchScene", {}, "no Scene asset"},
        {"a path that leaves content/", "../etc", {}, "refused scene path"},
        {"a deal the board cannot hold", "Ingame", Deal{{1, 1, 1, 1, 1}}, "put positions"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::ResourceStore store = Content();
        HeadlessSession session(store, 1, c.deal);
        eng::World& world = session.World();
        eng::LogCapture log;
        EXPECT_FALSE(ShowingLoadErrors(world, [&] { session.Load(c.scene); }));
        EXPECT_TRUE(log.Contains("did not load"));

        EXPECT_EQ(world.ActiveSceneName(), LoadErrorCard::kSceneName);
        ASSERT_NE(Card(world), nullptr);
        EXPECT_EQ(Card(world)->_scene, c.scene);
        EXPECT_NE(ShownMessage(world).find(c.message), std::string::npos) << ShownMessage(world);
        session.Run(3);  // the card runs like any scene
        EXPECT_NE(world.Service<eng::UiService>().FindButton("Reload"), nullptr);
    }
}

// A scene whose templates place one another past the load's limits: the card shows the
// loader's message, which names the scene file (not the templates between) and the limit.
TEST(LoadErrorCard, ATemplateChainPastTheLimitsShowsTheSceneFileAndTheLimit) {
    testsupport::ScratchDir dir;
    std::filesystem::create_directories(dir.Path() / "content" / "scenes");
    std::filesystem::create_directories(dir.Path() / "content" / "templates");
    dir.Write("content/scenes/Chain.json", R"({"nodes": [{"template": "templates/L0"}]})");
    for (int k = 0; k < 300; ++k)
        dir.Write("content/templates/L" + std::to_string(k) + ".json",
                  R"({"root": {"children": [{"template": "templates/L)" + std::to_string(k + 1) +
                      R"("}]}})");
    dir.Write("content/templates/L300.json", R"({"root": {}})");
    eng::ResourceStore store(dir.Path() / "content");
    HeadlessSession session(store, 1);
    eng::World& world = session.World();
    eng::LogCapture log;
    EXPECT_FALSE(ShowingLoadErrors(world, [&] { session.Load("Chain"); }));
    ASSERT_NE(Card(world), nullptr);
    EXPECT_EQ(Card(world)->_scene, "Chain");
    const std::string shown = ShownMessage(world);
    EXPECT_EQ(shown.rfind("content/scenes/Chain.json: node \"<templates/L0>\": nodes nested "
                          "deeper than 128",
                          0),
              0u)
        << shown;
    session.Run(3);
    EXPECT_NE(world.Service<eng::UiService>().FindButton("Reload"), nullptr);
}

// The flow of a level whose file breaks while the game runs: its reload (R in the level)
// fails in a frame, the card shows; R on the card tries again and fails again; once the file
// is mended the Reload button brings the level back.
TEST(LoadErrorCard, AFailedReloadShowsTheCardAndReloadTriesThatLevelAgain) {
    eng::ResourceStore store = Content();
    HeadlessSession session(store);
    eng::World& world = session.World();
    bool broken = false;
    world.RegisterSceneBuilder("Level", [&broken](eng::World& w, eng::Scene&) {
        if (broken) throw eng::SceneLoadError("scenes/Level.json: line 3: expected a value");
        w.CreateNode("Board");
    });
    auto frame = [&] { return ShowingLoadErrors(world, [&] { session.Step(); }); };
    eng::LogCapture log;

    ASSERT_TRUE(ShowingLoadErrors(world, [&] { session.Load("Level"); }));
    ASSERT_TRUE(frame());
    broken = true;
    world.LoadScene("Level");  // what R in the level asks for
    EXPECT_FALSE(frame());
    EXPECT_EQ(world.ActiveSceneName(), LoadErrorCard::kSceneName);
    EXPECT_EQ(Card(world)->_scene, "Level");
    EXPECT_NE(ShownMessage(world).find("expected a value"), std::string::npos);

    EXPECT_TRUE(frame());  // the card's first frame
    session.Inject(Key("R"));
    EXPECT_TRUE(frame());   // R is read: the reload is asked for the next frame
    EXPECT_FALSE(frame());  // ... and fails again: a fresh card
    ASSERT_NE(Card(world), nullptr);
    EXPECT_EQ(Card(world)->_scene, "Level");

    broken = false;
    EXPECT_TRUE(frame());
    session.Inject(ButtonTap("Reload"));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(frame());
    EXPECT_EQ(world.ActiveSceneName(), "Level");
    EXPECT_NE(world.ActiveScene().Find("Board"), nullptr);
    EXPECT_EQ(Card(world), nullptr);
}

TEST(LoadErrorCard, OtherErrorsAreNotLoadErrorsAndPassOn) {
    eng::World world;
    EXPECT_THROW(ShowingLoadErrors(world, [] { throw std::logic_error("a bug"); }),
                 std::logic_error);
    EXPECT_EQ(Card(world), nullptr);
}

TEST(LoadErrorCard, MessagesAreBrokenIntoLinesThatFitTheCard) {
    struct Case {
        const char* text;
        size_t width, maxLines;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"short", 10, 3, "short"},
        {"one two three four", 9, 3, "one two\nthree\nfour"},
        {"scenes/averyveryverylongname.json", 10, 5, "scenes/ave\nryveryvery\nlongname.j\nson"},
        {"a b c d e f g h", 3, 2, "a b\nc\xE2\x80\xA6"},
        {"abcdefgh ijk", 4, 2, "abcd\nefg\xE2\x80\xA6"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9 x", 3, 2, "\xC3\xA9\xC3\xA9\xC3\xA9\nx"},  // é counts once
        {"kept\nbreaks  and   spaces", 20, 3, "kept\nbreaks and spaces"},
        {"", 10, 3, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapForCard(c.text, c.width, c.maxLines), c.expected) << c.text;
}

}  // namespace
