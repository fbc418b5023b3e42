#include "customers/CoinEffectView.h"

#include "platform/render/Camera.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/tween/Tween.h"

using Brisk::SortPuzzle::PieceContainerModelPtr;

void CoinEffectView::Start() {
    Setup();
    UpdateCanvasScaleRate();
}

void CoinEffectView::UpdateCanvasScaleRate() {
    eng::Canvas* canvas = _canvas.TryGet();
    eng::UiRect* rect = canvas ? canvas->Node().GetComponent<eng::UiRect>() : nullptr;
    const eng::Screen& screen = GetWorld().GetScreen();
    if (rect && screen.width > 0 && screen.height > 0) {
        // Laid out first: the canvas takes the screen's size in the UI pass, which may not
        // have run since the screen changed.
        eng::Vec2 size = rect->RectInParent().Size();
        _canvasScaleRate = {size.x / static_cast<float>(screen.width),
                            size.y / static_cast<float>(screen.height)};
    }
}

void CoinEffectView::Setup() {
    // Repeated calls add no second subscription, which would pay two coins per container. The flag
    // is set only once a presenter is found, so a call made without one can be repeated.
    if (subscribed_) return;
    auto* presenter = _inGamePresenter.TryGet();
    if (!presenter) return;
    subscribed_ = true;
    eng::Handle<CoinEffectView> self(this);
    presenter->OnPutClearedContainer().Subscribe(*this, [self](const PieceContainerModelPtr& c) {
        if (CoinEffectView* v = self.TryGet()) v->GatherCoinFromContainer(c).Forget();
    });
}

eng::AsyncTask CoinEffectView::GatherCoinFromContainer(PieceContainerModelPtr model) {
    return Gather(eng::Ref<CoinEffectView>(this), std::move(model));
}

eng::AsyncTask CoinEffectView::Gather(eng::Ref<CoinEffectView> self, PieceContainerModelPtr model) {
    // At once, while the container still stands where it was finished.
    eng::Vec3 screenPoint{0, 0, 0};
    auto* jar = model ? model->View().TryGet() : nullptr;
    if (eng::Camera* camera = eng::Camera::Main(); camera && jar)
        screenPoint = camera->WorldToScreenPoint(jar->Node().Position());
    eng::Canvas* canvas = self->_canvas.TryGet();
    if (!canvas || !self->_coinEffect) co_return;
    // The screen as it is now: a window resized, or the web page stepping its pixel ratio down,
    // changes how many canvas units a pixel is.
    self->UpdateCanvasScaleRate();

    eng::SceneNode* coin = self->GetWorld().Instantiate(*self->_coinEffect, &canvas->Node());
    coin->SetActive(true);
    if (eng::UiRect* rect = coin->GetComponent<eng::UiRect>())
        rect->SetAnchoredPosition(
            {screenPoint.x * self->_canvasScaleRate.x, screenPoint.y * self->_canvasScaleRate.y});
    coin->SetLocalScale({0, 0, 0});
    const eng::Handle<eng::SceneNode> coinHandle(coin);
    self->onCoinCreated_.Publish(model);

    co_await eng::Delay(eng::SecondsToMilliseconds(self->_waitingCoinAppearTime));
    if (!self || !coinHandle) co_return;  // the level went away
    coin = coinHandle.Get();
    eng::UiRect* place = self->_coinMoveToPos.TryGet();
    const eng::Vec3 to = place ? place->Node().Position() : coin->Position();
    // No ease set: every step takes the tween library's default.
    eng::TweenSequence flight = eng::Tween::Sequence();
    flight.Append(eng::Tween::Scale(coin, {1, 1, 1}, kGrowSeconds));
    flight.AppendInterval(self->_waitingCoinMoveTime);
    flight.Append(eng::Tween::Move(coin, to, kFlySeconds));
    flight.OnComplete([coinHandle] {
        if (eng::SceneNode* n = coinHandle.TryGet()) n->SetActive(false);
    });
    eng::TweenEnd end = co_await flight;
    if (!self || end != eng::TweenEnd::Completed) co_return;
    self->onCoinArrived_.Publish(model);
}

void CoinEffectView::DeclareFields(eng::FieldList<CoinEffectView>& f) {
    f.Add("_inGamePresenter", &CoinEffectView::_inGamePresenter);
    f.Add("_coinEffect", &CoinEffectView::_coinEffect);
    f.Add("_canvas", &CoinEffectView::_canvas);
    f.Add("_coinMoveToPos", &CoinEffectView::_coinMoveToPos);
    f.Add("_waitingCoinAppearTime", &CoinEffectView::_waitingCoinAppearTime).Min(0);
    f.Add("_waitingCoinMoveTime", &CoinEffectView::_waitingCoinMoveTime).Min(0);
}
