/*
 * Fetches the current World's tween runner on each call and caches nothing here.
 */
#include "platform/tween/Tween.h"

#include "platform/scene/World.h"

namespace eng::Tween {

TweenRunner& Runner() {
    return World::Current().Service<TweenRunner>();
}

}  // namespace eng::Tween
