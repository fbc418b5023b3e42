#pragma once
// Pays a coin for every finished container: a coin picture pops up on the UI canvas over the
// container's place on the screen, stays invisible for 0.4 s, grows for 1.0 s, rests for
// 1.0 s and flies in 0.25 s to a fixed place on the canvas, where it is deactivated: 2.65 s
// from the finish with the defaults. It changes nothing in the game state.
//
// The coin template's anchors must sit at the canvas's lower-left corner: the coin's anchored
// position is the container's screen point in canvas units, measured from there. Every coin
// node stays under the canvas, inactive, once it has arrived (one per finished container).
// Without a main camera a coin starts at that corner; without a canvas or a coin template no
// coin is paid.

#include <memory>

#include "platform/core/Math.h"
#include "platform/flow/AsyncTask.h"
#include "platform/flow/EventStream.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/serialize/FieldListFwd.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "puzzle/InGamePresenter.h"

class CoinEffectView : public eng::Component {
public:
    /// Seconds a coin takes to grow to full size.
    static constexpr float kGrowSeconds = 1.0f;
    /// Seconds of the flight to _coinMoveToPos.
    static constexpr float kFlySeconds = 0.25f;

    /// Setup(), then _canvasScaleRate for the screen as it is now. Every coin reads it again
    /// for the screen of its own moment, so a resized window or a changed pixel ratio still
    /// puts the coin over its jar.
    void Start() override;
    /// Subscribes to the game presenter's finished containers for this component's lifetime;
    /// each one starts GatherCoinFromContainer fire-and-forget.
    void Setup();
    /// The coin of one finished container: completes once it has arrived and vanished.
    eng::AsyncTask GatherCoinFromContainer(Brisk::SortPuzzle::PieceContainerModelPtr model);

    /// Canvas units per screen pixel, x and y, as the last coin (or Start) read them.
    eng::Vec2 CanvasScaleRate() const { return _canvasScaleRate; }
    /// The canvas that holds the coins, or nullptr.
    eng::Canvas* CoinCanvas() const { return _canvas.TryGet(); }

    /// For tools and tests: a coin node was made for this container (at the finish).
    eng::EventStream<Brisk::SortPuzzle::PieceContainerModelPtr>& OnCoinCreated() {
        return onCoinCreated_;
    }
    /// The container's coin reached its place and was deactivated.
    eng::EventStream<Brisk::SortPuzzle::PieceContainerModelPtr>& OnCoinArrived() {
        return onCoinArrived_;
    }

    static void DeclareFields(eng::FieldList<CoinEffectView>& f);

private:
    /// _canvasScaleRate for the current screen size (kept as it is without a canvas rect or
    /// a screen size).
    void UpdateCanvasScaleRate();
    static eng::AsyncTask Gather(eng::Ref<CoinEffectView> self,
                                 Brisk::SortPuzzle::PieceContainerModelPtr model);

    eng::Handle<Brisk::SortPuzzle::InGamePresenter> _inGamePresenter;
    std::shared_ptr<eng::NodeTemplate> _coinEffect;
    eng::Handle<eng::Canvas> _canvas;
    eng::Vec2 _canvasScaleRate{1, 1};
    eng::Handle<eng::UiRect> _coinMoveToPos;
    float _waitingCoinAppearTime = 0.4f;
    float _waitingCoinMoveTime = 1.0f;

    bool subscribed_ = false;
    eng::EventStream<Brisk::SortPuzzle::PieceContainerModelPtr> onCoinCreated_;
    eng::EventStream<Brisk::SortPuzzle::PieceContainerModelPtr> onCoinArrived_;
};
