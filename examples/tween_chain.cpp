// A tween chain: a candy-sized sphere rises, turns while it grows, waits, and drops back with
// a bounce, as one sequence (Append, Join, AppendInterval, AppendCallback); then a coroutine
// awaits a punch of the same node, one tween after the other. Shows the tween library's
// timing: every step is in game time, so the same frames give the same values on any machine.
// Runs headless for a fixed number of frames and checks where the sphere ended.

#include <cmath>
#include <cstdio>

#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/flow/AsyncTask.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"
#include "platform/tween/Tween.h"

namespace {

constexpr int kFrames = 150;  // 2.5 s at 60 frames a second; the chain takes 2 s

// After the sequence: a punch of the scale, awaited, then a last report. The awaited tween
// is made in its own statement (see README: a co_await temporary in g++ 12).
eng::AsyncTask PunchAfter(eng::TweenHandle sequence, eng::SceneNode* node, int* punched) {
    co_await sequence;
    eng::TweenHandle punch = eng::Tween::PunchScale(node, {0.3f, 0.3f, 0.3f}, 0.4f);
    co_await punch;
    *punched = static_cast<int>(eng::World::Current().GetTime().frameCount);
}

bool Near(const eng::Vec3& a, const eng::Vec3& b) {
    return glm::length(a - b) < 1e-4f;
}

}  // namespace

int main() {
    eng::World world;
    eng::headless::HeadlessDriver driver(world);

    eng::SceneNode* candy = world.CreateNode("Candy");
    candy->AddComponent<eng::MeshRenderer>()->mesh = "sphere";
    candy->SetLocalScale({0.5f, 0.5f, 0.5f});

    int calledAt = -1;
    eng::TweenSequence chain = eng::Tween::Sequence();
    chain.Append(eng::Tween::Move(candy, {0, 2, 0}, 0.5f).SetEase(eng::Ease::OutBack))
        .Append(eng::Tween::LocalRotate(candy, {0, 180, 0}, 0.6f).SetEase(eng::Ease::InOutSine))
        .Join(eng::Tween::Scale(candy, {1, 1, 1}, 0.6f))
        .AppendInterval(0.2f)
        .AppendCallback([&] { calledAt = static_cast<int>(world.GetTime().frameCount); })
        .Append(eng::Tween::Move(candy, {0, 0, 0}, 0.7f).SetEase(eng::Ease::OutBounce));
    chain.OnComplete([] { std::printf("the chain ended\n"); });

    int punchedAt = -1;
    PunchAfter(chain, candy, &punchedAt).Forget();

    driver.Run(kFrames);

    const eng::Vec3 p = candy->Position(), s = candy->LocalScale();
    std::printf(
        "callback at frame %d, punch ended at frame %d; position (%.3f, %.3f, %.3f), "
        "scale %.3f, turned %.1f degrees\n",
        calledAt, punchedAt, p.x, p.y, p.z, s.x, candy->LocalEulerAngles().y);
    // Back on the floor at full size, half a turn round, the punch over (a punch ends exactly
    // where it started).
    const bool ok = Near(p, {0, 0, 0}) && Near(s, {1, 1, 1}) && calledAt > 0 &&
                    punchedAt > calledAt && std::fabs(candy->LocalEulerAngles().y - 180) < 0.01f;
    if (!ok) std::printf("the chain did not end where it should\n");
    return ok ? 0 : 1;
}
