#include "platform/render/ModelAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"
#include "platform/serialize/ComponentRegistry.h"

namespace eng {

namespace {
void CollectTracks(const SceneNode& node, const std::string& name,
                   std::vector<AnimationTrack*>& out) {
    for (AnimationTrack* t : node.GetComponents<AnimationTrack>())
        if (t->Enabled() && t->state == name) out.push_back(t);
    for (auto& c : node.Children()) CollectTracks(*c, name, out);
}
}  // namespace

float AnimationTrack::Duration() const {
    return times.empty() || !std::isfinite(times.back()) ? 0.0f : std::max(0.0f, times.back());
}

bool AnimationTrack::Sample(float t, Vec3& out) const {
    if (times.empty() || times.size() != values.size()) return false;
    if (!(t > times.front())) {  // also NaN
        out = values.front();
        return true;
    }
    for (size_t i = 1; i < times.size(); ++i) {
        if (t > times[i]) continue;
        float span = times[i] - times[i - 1];
        float k = span > 0 ? (t - times[i - 1]) / span : 1.0f;
        if (property == "rotation") {
            Quat q = glm::slerp(QuatFromEuler(values[i - 1]), QuatFromEuler(values[i]), k);
            out = EulerFromQuat(q);
        } else {
            out = values[i - 1] + (values[i] - values[i - 1]) * k;
        }
        return true;
    }
    out = values.back();
    return true;
}

bool AnimationTrack::Apply(float t) {
    Vec3 v;
    if (!Sample(t, v)) return false;
    SceneNode& n = Node();
    if (property == "position")
        n.SetLocalPosition(v);
    else if (property == "rotation")
        n.SetLocalEulerAngles(v);
    else if (property == "scale")
        n.SetLocalScale(v);
    else
        return false;
    return true;
}

bool AnimationTrack::IsKnownProperty(const std::string& name) {
    return name == "position" || name == "rotation" || name == "scale";
}

void AnimationTrack::DeclareFields(FieldList<AnimationTrack>& f) {
    f.Add("state", &AnimationTrack::state);
    f.Add("property", &AnimationTrack::property);
    f.Add("times", &AnimationTrack::times);
    f.Add("values", &AnimationTrack::values);
}

std::vector<AnimationTrack*> ModelAnimator::Tracks(const std::string& name) const {
    std::vector<AnimationTrack*> out;
    CollectTracks(Node(), name, out);
    return out;
}

float ModelAnimator::StateDuration(const std::string& name) const {
    float d = 0;
    for (AnimationTrack* t : Tracks(name)) d = std::max(d, t->Duration());
    return d;
}

void ModelAnimator::Start() {
    if (!state.empty()) Play(state, loop, startTime);
}

void ModelAnimator::Play(const std::string& name, bool looped, float startAt) {
    current_ = name;
    looped_ = looped;
    offset_ = std::isfinite(startAt) ? std::max(0.0f, startAt) : 0.0f;
    startedAt_ = GetWorld().GetTime().time;
    playing_ = !Tracks(name).empty();
    Evaluate();
}

void ModelAnimator::Stop() {
    playing_ = false;
}

void ModelAnimator::Update() {
    if (playing_) Evaluate();
}

void ModelAnimator::Evaluate() {
    auto tracks = Tracks(current_);
    float duration = 0;
    for (AnimationTrack* t : tracks) duration = std::max(duration, t->Duration());
    float t = static_cast<float>(GetWorld().GetTime().time - startedAt_) + offset_;
    if (looped_ && duration > 0) {
        t = std::fmod(t, duration);
    } else if (t >= duration) {
        t = duration;
        playing_ = false;  // once: holds the last pose
    }
    stateTime_ = t;
    for (AnimationTrack* track : tracks) track->Apply(t);
}

void ModelAnimator::DeclareFields(FieldList<ModelAnimator>& f) {
    f.Add("state", &ModelAnimator::state);
    f.Add("loop", &ModelAnimator::loop);
    f.Add("startTime", &ModelAnimator::startTime);
}

}  // namespace eng
