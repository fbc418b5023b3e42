#pragma once
// Short forms of the tween library on the running World (World::Current()): the same calls
// as TweenRunner (TweenRunner.h holds the rules), for game code that has no World at hand.

#include "platform/tween/TweenRunner.h"

namespace eng::Tween {

/// The tween runner of World::Current() (made on first use).
TweenRunner& Runner();

inline TweenHandle Move(SceneNode* node, const Vec3& to, float seconds) {
    return Runner().Move(node, to, seconds);
}
inline TweenHandle LocalMove(SceneNode* node, const Vec3& to, float seconds) {
    return Runner().LocalMove(node, to, seconds);
}
inline TweenHandle MoveY(SceneNode* node, float to, float seconds) {
    return Runner().MoveAxis(node, 1, to, seconds);
}
inline TweenHandle LocalRotate(SceneNode* node, const Vec3& degrees, float seconds) {
    return Runner().LocalRotate(node, degrees, seconds);
}
inline TweenHandle LookAt(SceneNode* node, const Vec3& point, float seconds,
                          const Vec3& up = axis::Up) {
    return Runner().LookAt(node, point, seconds, up);
}
inline TweenHandle Scale(SceneNode* node, const Vec3& to, float seconds) {
    return Runner().Scale(node, to, seconds);
}
inline TweenHandle PunchPosition(SceneNode* node, const Vec3& punch, float seconds,
                                 int vibrato = 10, float elasticity = 1) {
    return Runner().PunchPosition(node, punch, seconds, vibrato, elasticity);
}
inline TweenHandle PunchScale(SceneNode* node, const Vec3& punch, float seconds, int vibrato = 10,
                              float elasticity = 1) {
    return Runner().PunchScale(node, punch, seconds, vibrato, elasticity);
}
/// Any float or Vec2 through a getter and a setter (see TweenRunner::To).
template <class Get, class Set, class V>
TweenHandle To(Get get, Set set, const V& end, float seconds, Ref<Object> owner = {}) {
    return Runner().To(std::move(get), std::move(set), end, seconds, std::move(owner));
}
inline TweenSequence Sequence() {
    return Runner().Sequence();
}
inline TweenHandle DelayedCall(float seconds, TweenCallback fn, bool ignoreTimeScale = true) {
    return Runner().DelayedCall(seconds, std::move(fn), ignoreTimeScale);
}
inline void KillAll() {
    Runner().KillAll();
}

}  // namespace eng::Tween
