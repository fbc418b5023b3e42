/*
 * Gives mouse and finger input one common shape, read from the current World on each call.
 */
#include "puzzle/ZKUtil.h"

#include "platform/render/Camera.h"
#include "platform/scene/World.h"

ZKUtil::TouchInfo ZKUtil::GetTouch() {
    const eng::Input& in = eng::World::Current().GetInput();
    if (in.Mode() == eng::InputMode::Desktop) {
        // The press is tested before the hold, since the button also counts as held in the frame
        // it goes down and would otherwise read as MOVED.
        if (in.GetMouseButton0Down()) return TouchInfo::BEGAN;
        if (in.GetMouseButton0()) return TouchInfo::MOVED;
        if (in.GetMouseButton0Up()) return TouchInfo::ENDED;
        return TouchInfo::NONE;
    }
    if (in.TouchCount() == 0) return TouchInfo::NONE;
    // The plain cast works only while TouchInfo keeps the engine's phase numbers.
    return static_cast<TouchInfo>(static_cast<int>(in.GetTouch(0).phase));
}

eng::Vec3 ZKUtil::GetTouchPosition() {
    const eng::Input& in = eng::World::Current().GetInput();
    if (in.Mode() == eng::InputMode::Desktop) {
        if (GetTouch() == TouchInfo::NONE) return {0, 0, 0};
        eng::Vec2 p = in.PointerPosition();
        return {p.x, p.y, 0};
    }
    if (in.TouchCount() == 0) return {0, 0, 0};
    eng::Vec2 p = in.GetTouch(0).position;
    TouchPosition.x = p.x;
    TouchPosition.y = p.y;
    return TouchPosition;
}

eng::Vec3 ZKUtil::GetTouchWorldPosition(const eng::Camera& camera) {
    return camera.ScreenToWorldPoint(GetTouchPosition());
}
