// The coin's start on a screen that changed after the level began: a resized window, or the
// web page stepping its pixel ratio down, must still put the coin over its jar.
#include <functional>

#include "board/PieceContainerView.h"
#include "customers/CoinEffectView.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "puzzle/PuzzleModel.h"
#include "tests/customers/CustomerFixture.h"

using namespace customertest;

namespace {

/// A coin picture made in code, anchored at the canvas's lower-left corner as the shipped one.
struct CoinLook : eng::NodeTemplate {
    std::shared_ptr<eng::SceneNode> Build(eng::World&) const override {
        auto node = std::make_shared<eng::SceneNode>("Coin");
        auto rect = std::make_shared<eng::UiRect>();
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetSizeDelta({64, 64});
        node->Attach(rect, false);
        return node;
    }
};

/// Sets the view's template field as a scene file would, the way no public setter can.
void SetCoinTemplate(CoinEffectView& view, std::shared_ptr<eng::NodeTemplate> look) {
    struct Context : eng::LoadContext {
        std::shared_ptr<eng::NodeTemplate> look;
        std::shared_ptr<eng::SceneNode> NodeById(const std::string&) override { return nullptr; }
        std::shared_ptr<eng::Component> ComponentById(const std::string&) override {
            return nullptr;
        }
        std::shared_ptr<eng::NodeTemplate> TemplateAt(const std::string&) override { return look; }
        void Defer(std::function<void()> fn) override { fn(); }
    } context;
    context.look = std::move(look);
    view.TypeInfo()
        ->FindField("_coinEffect")
        ->read(view, {{"template", "templates/Coin"}}, context);
}

class CoinStart : public CustomerWorld {
protected:
    CoinStart() {
        driver.SetScreenSize(640, 1136);
        eng::SceneNode* canvasNode = world.CreateNode("Canvas");
        canvas = canvasNode->AddComponent<eng::Canvas>();
        auto* scaler = canvasNode->AddComponent<eng::CanvasScaler>();
        scaler->referenceResolution = {640, 1136};
        scaler->matchWidthOrHeight = 0;  // as the level's canvas: fit the width

        jar = world.CreateNode("Jar");
        jar->SetPosition({1.5f, 2, 0});
        auto* view = jar->AddComponent<PieceContainerView>();
        model = std::make_shared<Brisk::SortPuzzle::PieceContainerModel>();
        model->SetView(eng::Handle<PieceContainerView>(view));
        view->Setup(model);

        coins = AddRegistered<CoinEffectView>(*world.CreateNode("Coins"), "CoinEffectView");
        SetFields(*coins, nlohmann::json::object({{"_canvas", RefTo("canvas")}}), {},
                  {{"canvas", Shared(canvas)}});
        SetCoinTemplate(*coins, std::make_shared<CoinLook>());
        driver.Step();  // Start: the rate for the screen the level began on
    }

    eng::Canvas* canvas = nullptr;
    eng::SceneNode* jar = nullptr;
    std::shared_ptr<Brisk::SortPuzzle::PieceContainerModel> model;
    CoinEffectView* coins = nullptr;
};

}  // namespace

TEST_F(CoinStart, ACoinStartsOverItsJarOnTheScreenAsItIsAtTheFinish) {
    struct Case {
        const char* what;
        int width, height;
    };
    const Case cases[] = {
        {"the screen the level began on", 640, 1136},
        {"a phone of 390 x 844 CSS pixels at pixel ratio 3", 1170, 2532},
        {"the page steps the ratio down to 2", 780, 1688},
        {"a window made wider than high", 1600, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        driver.SetScreenSize(c.width, c.height);
        driver.Step();
        const eng::Vec3 jarOnScreen = camera->WorldToScreenPoint(jar->Position());
        coins->GatherCoinFromContainer(model).Forget();
        driver.Step();  // a UI pass: the coin stands where the canvas puts it (screen pixels)
        eng::SceneNode& canvasNode = canvas->Node();
        ASSERT_GT(canvasNode.ChildCount(), 0);
        eng::SceneNode& coin = *canvasNode.Child(canvasNode.ChildCount() - 1);
        EXPECT_LT(glm::distance(eng::Vec2(coin.Position()), eng::Vec2(jarOnScreen)), 0.01f)
            << "coin at " << coin.Position().x << ", " << coin.Position().y << "; jar at "
            << jarOnScreen.x << ", " << jarOnScreen.y;
    }
}
