/*
 * Moves a slime's 2D body between two heights, one move per press. Awake sets up a per-frame
 * filter on the input, and each frame that passes it calls Move. Move replaces the running tween
 * and flips _isUp, which alone decides the next direction.
 */
#include "promo_tools/SlimeObject.h"

#include "platform/core/Log.h"
#include "platform/flow/FrameStreams.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/tween/Tween.h"

void SlimeObject::Awake() {
    eng::Handle<SlimeObject> self(this);
    eng::EveryUpdate()
        .Where([self] {
            // The filter goes through a handle, so a destroyed component reads as null here.
            SlimeObject* s = self.TryGet();
            if (!s || !s->IsActiveAndEnabled()) return false;
            const eng::Input& in = s->GetWorld().GetInput();
            return in.GetKeyDown(s->_keyCode) || in.GetMouseButton0Down();
        })
        .Subscribe(*this, [this] { Move(); });
}

void SlimeObject::Move() {
    // Killed first, so that two tweens never drive the body at once.
    if (_tweenCache.IsActive()) _tweenCache.Kill();  // where it stands, no completion
    eng::PhysicsBody2D* body = _body2D.TryGet();
    if (!body) {
        eng::Log::Warning("SlimeObject on '" + Node().Name() + "': no _body2D to move");
        return;
    }
    const float target = _isUp ? _downPosY : _upPosY;
    eng::Handle<eng::PhysicsBody2D> h(body);
    // Speed based, so the time follows the distance: from 0.1 to 0.5 at speed 1 takes 0.4 s, and
    // turning back at 0.3 takes 0.2 s.
    _tweenCache = eng::Tween::To(
                      [h] {
                          eng::PhysicsBody2D* b = h.TryGet();
                          return b ? b->Position().y : 0.0f;
                      },
                      [h](float y) {
                          if (eng::PhysicsBody2D* b = h.TryGet())
                              b->MovePosition({b->TargetPosition().x, y});
                      },
                      target, _speed, eng::Ref<eng::Object>(body))
                      .SetSpeedBased()
                      .SetUpdate(eng::UpdateMode::Fixed)
                      .SetEase(eng::Ease::InOutSine);
    // Flipped when the move starts; the return above for a missing body leaves it unchanged.
    _isUp = !_isUp;
}

void SlimeObject::DeclareFields(eng::FieldList<SlimeObject>& f) {
    f.Add("Color", &SlimeObject::color_);
    f.Add("Circles", &SlimeObject::circles_);
    f.Add("_keyCode", &SlimeObject::_keyCode);
    f.Add("_body2D", &SlimeObject::_body2D);
    f.Add("_upPosY", &SlimeObject::_upPosY);
    f.Add("_downPosY", &SlimeObject::_downPosY);
    f.Add("_isUp", &SlimeObject::_isUp);
    f.Add("_speed", &SlimeObject::_speed).Min(0);
}
