// Scripted playback on a small scene made in code: a camera, three container views with
// models, the input manager whose taps are recorded by frame, a canvas with the finger image
// and the log text. 60 frames a second.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/flow/AsyncTask.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"
#include "promo_tools/AutoInputPilot.h"
#include "promo_tools/PromoToolTypes.h"
#include "puzzle/InGameInputManager.h"
#include "puzzle/PuzzleTypes.h"
#include "tests/support/SceneFields.h"

using namespace eng;
using Brisk::SortPuzzle::InGameInputManager;
using Brisk::SortPuzzle::IPieceContainerView;
using Brisk::SortPuzzle::PieceContainerModel;
using Brisk::SortPuzzle::PieceContainerModelPtr;

namespace {

// Plays scripted command lists on a small scene and checks in which frame each tap reaches which
// container. Build makes the scene and fills the pilot's fields from JSON, PressO starts playback,
// and the subscription on the input manager's touch event appends to taps, which the tests compare
// with frames counted from the O press. The fixture's pointers lead into the scene of the latest
// Build, so a test that loads a level several times reads them afresh after each load. Build
// empties jars but not taps, so such tests clear taps themselves.
struct FakeJar : IPieceContainerView {
    // Each jar starts with a model of its own, since Build's tap handler tells jars apart by model
    // pointer.
    PieceContainerModelPtr model = std::make_shared<PieceContainerModel>();
    void Setup(PieceContainerModelPtr m) override { model = std::move(m); }
    PieceContainerModelPtr Model() const override { return model; }
    void ClearEffect() override {}
};

struct Tap {
    int64_t frame;
    int jar;  // from 1
    friend bool operator==(const Tap&, const Tap&) = default;
};
std::ostream& operator<<(std::ostream& o, const Tap& t) {
    return o << "jar " << t.jar << " at frame " << t.frame;
}

// In these tests type 0 is a tap, whose param is a container number counted from 1, and type 1 is
// a wait, whose param is seconds.
nlohmann::json Command(int type, double param) {
    return {{"Type", type}, {"floatParam", param}};
}

/// Sets a node reference field through the component's field table, as a scene file does.
void SetNodeField(Component& c, const std::string& field, SceneNode* node) {
    // Answers every node id with the one node it holds, so the text after "ref" below is
    // arbitrary.
    struct NodeCtx : LoadContext {
        std::shared_ptr<SceneNode> node;
        std::shared_ptr<SceneNode> NodeById(const std::string&) override { return node; }
        std::shared_ptr<Component> ComponentById(const std::string&) override { return nullptr; }
        std::shared_ptr<NodeTemplate> TemplateAt(const std::string&) override { return nullptr; }
        // Runs deferred work at once, because ctx is a local and is gone when SetNodeField
        // returns.
        void Defer(std::function<void()> fn) override { fn(); }
    } ctx;
    ctx.node = std::static_pointer_cast<SceneNode>(node->shared_from_this());
    // The field has to be a name the component's table knows, as the lookup result is dereferenced
    // directly.
    c.TypeInfo()->FindField(field)->read(c, {{"ref", "node"}}, ctx);
}

class Pilot : public ::testing::Test {
protected:
    World world;
    // Declared after world, since members are built in order and the driver takes a reference to
    // it.
    headless::HeadlessDriver driver{world};
    std::vector<FakeJar*> jars;
    std::vector<Tap> taps;
    AutoInputPilot* pilot = nullptr;
    UiRect* finger = nullptr;
    TextLabel* log = nullptr;
    SceneNode* rest = nullptr;
    Camera* camera = nullptr;

    /// Builds the scene into the active one (also from a scene builder).
    void Build(nlohmann::json fields, int screenW = 640, int screenH = 1136) {
        RegisterPuzzleComponents(ComponentRegistry::Global());
        RegisterPromoToolComponents(ComponentRegistry::Global());
        driver.SetScreenSize(screenW, screenH);
        SceneNode* cam = world.CreateNode("Main Camera");
        cam->SetTag("MainCamera");
        cam->SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        // A repeated Build would otherwise leave pointers to the previous scene's jars at the
        // front, and the tap handler would look into them.
        jars.clear();
        std::map<std::string, std::shared_ptr<Component>> objects;
        for (int i = 0; i < 3; ++i) {
            SceneNode* n = world.CreateNode("Jar" + std::to_string(i + 1));
            n->SetPosition({-2.0f + 2.0f * static_cast<float>(i), -1, 0});
            jars.push_back(n->AddComponent<FakeJar>());
            objects["jar" + std::to_string(i + 1)] = Shared(jars.back());
        }
        auto* input = world.CreateNode("Input")->AddComponent<InGameInputManager>();
        // The manager has to go with its scene: every Build makes and subscribes a new one.
        input->IsDontDestroy = false;
        input->OnInputTouchPieceContainer().Subscribe(
            *input, [this](const PieceContainerModelPtr& m) {
                // The event carries only the model, so the jar number is found by pointer
                // comparison; index 0 is recorded as jar 1.
                for (size_t i = 0; i < jars.size(); ++i)
                    if (jars[i]->model == m)
                        taps.push_back({world.GetTime().frameCount, static_cast<int>(i) + 1});
            });

        SceneNode* ui = world.CreateNode("UI");
        ui->AddComponent<Canvas>();
        ui->AddComponent<CanvasScaler>()->referenceResolution = {640, 1136};
        SceneNode* f = world.CreateNode("Finger", ui);
        finger = f->AddComponent<UiRect>();
        // With both anchors in the canvas's lower left corner, the anchored position is the screen
        // point times the canvas scale, which the glide test relies on.
        finger->SetAnchorMin({0, 0});
        finger->SetAnchorMax({0, 0});
        finger->SetSizeDelta({80, 100});
        f->AddComponent<Image>();
        f->SetActive(false);
        SceneNode* l = world.CreateNode("Log", ui);
        l->AddComponent<UiRect>();
        log = l->AddComponent<TextLabel>();
        // A text no command produces, so an unchanged log is recognisable.
        log->text = "ready";
        rest = world.CreateNode("FingerRest");
        rest->SetPosition({1, -3, 0});
        objects["finger"] = Shared(finger);
        objects["log"] = Shared(log);

        pilot = AddRegistered<AutoInputPilot>(*world.CreateNode("Pilot"), "AutoInputPilot");
        fields["_containerList"] = {{{"ref", "jar1"}}, {{"ref", "jar2"}}, {{"ref", "jar3"}}};
        fields["_fingerIcon"] = {{"ref", "finger"}};
        fields["LogText"] = {{"ref", "log"}};
        SetSceneFields(*pilot, fields, objects);
        // The objects map holds components only, while this field refers to a node, so it is set
        // separately.
        SetNodeField(*pilot, "_fingerDefaultPos", rest);
    }
    /// Presses O in the next frame and runs it; returns that frame's number.
    int64_t PressO() {
        driver.PressKey(Key::O);
        driver.Step();
        // The count read after Step is still that of the frame just run, so it equals the frame
        // recorded for a tap made in it.
        return world.GetTime().frameCount;
    }
    Vec2 ScreenOf(FakeJar* jar) {
        Vec3 p = camera->WorldToScreenPoint(jar->Node().Position());
        return {p.x, p.y};
    }
};

// The expected texts keep a short form of each number: 0.0005 stays plain while 0.00001 turns to
// 1E-05, and a type without a name, 7 here, prints as its number.
TEST(InputCommandText, TypeNameAndParameterInTheirDefaultForm) {
    struct Case {
        size_t index;
        InputCommand command;
        const char* text;
    } cases[] = {
        {0, {InputCommandType::Tap, 3}, "Element0= Tap:3"},
        {1, {InputCommandType::Tap, 1.9f}, "Element1= Tap:1.9"},
        {4, {InputCommandType::Wait, 1.5f}, "Element4= Wait:1.5"},
        {2, {InputCommandType::Wait, 0.0005f}, "Element2= Wait:0.0005"},
        {3, {InputCommandType::Wait, 0.00001f}, "Element3= Wait:1E-05"},
        {12, {InputCommandType::Wait, 0.7f}, "Element12= Wait:0.7"},
        {5, {static_cast<InputCommandType>(7), -2.25f}, "Element5= 7:-2.25"},
    };
    for (const Case& c : cases) EXPECT_EQ(DescribeCommand(c.index, c.command), c.text);
}

TEST_F(Pilot, TheFirstCommandShowsItsTextInTheFrameOIsPressed) {
    Build({{"_commandList", {Command(0, 3)}}});
    driver.Run(3);
    EXPECT_EQ(log->text, "ready");
    int64_t frame = PressO();
    EXPECT_EQ(log->text, "Element0= Tap:3");
    EXPECT_EQ(taps, (std::vector<Tap>{{frame, 3}})) << "without the finger the tap comes at once";
}

// The number is cut, not rounded: 1.9 becomes 1, where rounding would tap the second container.
TEST_F(Pilot, ATapOf1Point9TapsTheFirstContainer) {
    Build({{"_commandList", {Command(0, 1.9)}}});
    driver.Step();
    int64_t frame = PressO();
    EXPECT_EQ(taps, (std::vector<Tap>{{frame, 1}}));
}

TEST_F(Pilot, ATapNumberOutsideTheListEndsPlaybackWithAnErrorAndKeepsItsText) {
    // With three containers 4 is one too many, 0.9 is cut to 0, which is below the first number,
    // and 1e10 does not fit a 32-bit integer in either sign.
    const double bad[] = {4, 0.9, 0, -1, 1e10, -1e10};  // a file cannot hold NaN
    for (double number : bad) {
        SCOPED_TRACE(number);
        taps.clear();
        world.RegisterSceneBuilder("Level", [&](World&, Scene&) {
            Build({{"_commandList", {Command(0, 1), Command(0, number), Command(0, 2)}},
                   {"_tapCommandSpan", 0.1}});
        });
        world.LoadSceneNow("Level");
        driver.Step();
        TaskErrorCapture errors;
        int64_t frame = PressO();
        driver.Run(60);
        EXPECT_EQ(taps, (std::vector<Tap>{{frame, 1}})) << "nothing after the bad command";
        // Command 1 stays in the log: its text is written even though its number is refused, and
        // command 2 never replaces it.
        EXPECT_EQ(log->text,
                  DescribeCommand(1, {InputCommandType::Tap, static_cast<float>(number)}));
        ASSERT_EQ(errors.Messages().size(), 1u);
        EXPECT_NE(errors.Messages()[0].find("names no container"), std::string::npos)
            << errors.Messages()[0];
    }
}

TEST_F(Pilot, AnEmptyCommandListEndsAtOnceAndLeavesTheLogTextAlone) {
    Build({{"_commandList", nlohmann::json::array()}});
    driver.Step();
    TaskErrorCapture errors;
    PressO();
    driver.Run(10);
    EXPECT_TRUE(pilot->Launched());
    EXPECT_EQ(log->text, "ready");
    EXPECT_TRUE(taps.empty());
    EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(Pilot, AWaitUnderOneMillisecondIsAWaitOfZero) {
    // 0.0009 s is 0 ms: the tap after it comes in the O frame's continuation pass; 0.001 s is
    // 1 ms, which only the next frame reaches.
    for (auto [seconds, framesLater] : {std::pair{0.0009, 0}, std::pair{0.001, 1}}) {
        SCOPED_TRACE(seconds);
        taps.clear();
        world.RegisterSceneBuilder("Level", [&, s = seconds](World&, Scene&) {
            Build({{"_commandList", {Command(1, s), Command(0, 2)}}});
        });
        world.LoadSceneNow("Level");
        driver.Step();
        int64_t frame = PressO();
        driver.Run(3);
        // At 60 frames a second a frame lasts about 16.7 ms, so a 1 ms wait costs one whole frame.
        EXPECT_EQ(taps, (std::vector<Tap>{{frame + framesLater, 2}}));
    }
}

TEST_F(Pilot, WithoutFingerMoveTapsFollowEverySpanAndTheFingerNeitherShowsNorMoves) {
    Build({{"_commandList", {Command(0, 1), Command(0, 2), Command(0, 3)}},
           {"_isFingerMove", false},
           {"_tapCommandSpan", 0.7}});
    driver.Run(2);
    Vec2 before = finger->AnchoredPosition();
    int64_t o = PressO();
    driver.Run(200);
    // 0.7 s at 60 frames a second is 42 frames, counted from tap to tap; the first tap has no span
    // before it.
    EXPECT_EQ(taps, (std::vector<Tap>{{o, 1}, {o + 42, 2}, {o + 84, 3}}));
    EXPECT_FALSE(finger->Node().ActiveSelf());
    EXPECT_EQ(finger->AnchoredPosition(), before);
}

TEST_F(Pilot, TheFingerGlidesToEachContainerIn0Point3SecondsThenTaps) {
    // A screen twice the canvas: half a canvas unit per pixel.
    Build({{"_commandList", {Command(0, 2), Command(0, 3)}},
           {"_isFingerMove", true},
           {"_tapCommandSpan", 0.5}},
          1280, 2272);
    driver.Step();  // Start: the finger shows and glides to its rest place
    EXPECT_TRUE(finger->Node().ActiveSelf());
    EXPECT_FLOAT_EQ(pilot->CanvasScaleRate().x, 0.5f);
    EXPECT_FLOAT_EQ(pilot->CanvasScaleRate().y, 0.5f);
    // The 18-frame glide to the rest place has to be over before O is pressed, since the half-way
    // check below starts from that place.
    driver.Run(30);
    Vec3 restScreen = camera->WorldToScreenPoint(rest->Position());
    EXPECT_NEAR(finger->AnchoredPosition().x, restScreen.x * 0.5f, 1e-3f);

    // The glide starts in the O frame's update and takes its first step in that frame, so
    // after frame o + 8 it has run 9 of its 18 frames: in-out-cubic is exactly half way.
    int64_t o = PressO();
    driver.Run(8);
    Vec2 from(restScreen.x * 0.5f, restScreen.y * 0.5f), to = ScreenOf(jars[1]) * 0.5f;
    EXPECT_NEAR(glm::distance(finger->AnchoredPosition(), (from + to) * 0.5f), 0.0f, 0.5f);
    EXPECT_TRUE(taps.empty());
    driver.Run(60);
    // 0.3 s of glide (its 18th frame is o + 17), the tap, 0.5 s of pause (30 frames), the next
    // glide (starting in the frame the pause ends), the tap.
    EXPECT_EQ(taps, (std::vector<Tap>{{o + 17, 2}, {o + 17 + 30 + 17, 3}}));
    EXPECT_NEAR(glm::distance(finger->AnchoredPosition(), ScreenOf(jars[2]) * 0.5f), 0.0f, 1e-3f)
        << "the finger stays where the last move left it";
}

TEST_F(Pilot, OIsOneShot) {
    Build({{"_commandList", {Command(0, 1)}}});
    driver.Step();
    PressO();
    driver.Run(60);
    PressO();
    driver.Run(60);
    EXPECT_EQ(taps.size(), 1u);
}

TEST_F(Pilot, AListedContainerWithoutAModelTapsNothingAndEndsCleanly) {
    Build({{"_commandList", {Command(0, 1), Command(0, 2), Command(0, 3)}},
           {"_tapCommandSpan", 0.1}});
    // The container stays in the list and its number is valid; only the model is gone, which ends
    // playback without the error that a bad number raises.
    jars[1]->model = nullptr;
    driver.Step();
    TaskErrorCapture errors;
    int64_t o = PressO();
    driver.Run(60);
    EXPECT_EQ(taps, (std::vector<Tap>{{o, 1}})) << "playback ends at the container without one";
    EXPECT_EQ(log->text, "Element1= Tap:2");
    // GoogleTest evaluates the streamed message only when the check fails, so Messages()[0] is
    // read only from a non-empty list.
    EXPECT_TRUE(errors.Messages().empty()) << errors.Messages()[0];
}

TEST_F(Pilot, PlaybackThatOutlivesAReloadTapsNothingInTheNewLevel) {
    for (bool fingerMoves : {false, true}) {
        SCOPED_TRACE(fingerMoves);
        taps.clear();
        world.RegisterSceneBuilder("Level", [&](World&, Scene&) {
            Build({{"_commandList", {Command(0, 1), Command(0, 2), Command(0, 3)}},
                   {"_isFingerMove", fingerMoves},
                   {"_tapCommandSpan", 0.5}});
        });
        world.LoadSceneNow("Level");
        driver.Step();
        TaskErrorCapture errors;
        PressO();
        driver.Run(fingerMoves ? 25 : 5);  // mid pause (no finger) or mid glide (finger)
        size_t before = taps.size();
        world.LoadScene("Level");
        // Two seconds are enough for the rest of the list in both cases. After the reload jars
        // holds the new containers, so a tap on one of them would be recorded.
        driver.Run(120);
        EXPECT_EQ(taps.size(), before) << "no tap reaches the reloaded level";
        EXPECT_TRUE(errors.Messages().empty());
    }
}

}  // namespace
