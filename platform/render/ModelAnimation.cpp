/*
 * Plays named keyframe states on a node and its descendants by computing each pose from the
 * World's scaled clock rather than adding up frame steps. Play and CrossFade go through Begin,
 * which closes the old play's record, and then Evaluate, which Update repeats while something
 * plays or fades. Tracks are gathered again from the nodes for each evaluation, so no track
 * pointer is kept between frames. Waiters share only a PlayRecord with the animator, and the first
 * end written to it stands.
 */
#include "platform/render/ModelAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"
#include "platform/serialize/ComponentRegistry.h"

namespace eng {

namespace {
// Disabled tracks are left out here, so they neither move their node nor lengthen the state.
void CollectTracks(const SceneNode& node, const std::string& name,
                   std::vector<AnimationTrack*>& out) {
    for (AnimationTrack* t : node.GetComponents<AnimationTrack>())
        if (t->Enabled() && t->state == name) out.push_back(t);
    for (auto& c : node.Children()) CollectTracks(*c, name, out);
}

AnimationTrack* TrackOf(const std::vector<AnimationTrack*>& tracks, const SceneNode* node,
                        const std::string& property) {
    for (AnimationTrack* t : tracks)
        if (&t->Node() == node && t->property == property) return t;
    return nullptr;
}

Vec3 Mix(const std::string& property, const Vec3& from, const Vec3& to, float w) {
    // Going through quaternions makes the turn take the short way: from 350 to 10 degrees about
    // one axis it passes 0, not 180.
    if (property == "rotation")
        return EulerFromQuat(glm::slerp(QuatFromEuler(from), QuatFromEuler(to), w));
    return from + (to - from) * w;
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
    // The first key not before t closes the segment. With times 0, 1, 3 and t = 2, i is 2, the
    // span 2 and k 0.5. Two keys at the same time make a jump: that instant gives the earlier
    // value, and any later time starts from the later one.
    for (size_t i = 1; i < times.size(); ++i) {
        if (t > times[i]) continue;
        float span = times[i] - times[i - 1];
        float k = span > 0 ? (t - times[i - 1]) / span : 1.0f;
        out = Mix(property, values[i - 1], values[i], k);
        return true;
    }
    out = values.back();
    return true;
}

// The node is left untouched when there is no usable key or the property name is unknown.
bool AnimationTrack::Apply(float t) {
    Vec3 v;
    return Sample(t, v) && Write(Node(), property, v);
}

bool AnimationTrack::IsKnownProperty(const std::string& name) {
    return name == "position" || name == "rotation" || name == "scale";
}

bool AnimationTrack::Read(const SceneNode& node, const std::string& property, Vec3& out) {
    if (property == "position")
        out = node.LocalPosition();
    else if (property == "rotation")
        out = node.LocalEulerAngles();
    else if (property == "scale")
        out = node.LocalScale();
    else
        return false;
    return true;
}

bool AnimationTrack::Write(SceneNode& node, const std::string& property, const Vec3& value) {
    if (property == "position")
        node.SetLocalPosition(value);
    else if (property == "rotation")
        node.SetLocalEulerAngles(value);
    else if (property == "scale")
        node.SetLocalScale(value);
    else
        return false;
    return true;
}

void AnimationTrack::DeclareFields(FieldList<AnimationTrack>& f) {
    f.Add("state", &AnimationTrack::state);
    f.Add("property", &AnimationTrack::property);
    f.Add("times", &AnimationTrack::times);
    f.Add("values", &AnimationTrack::values);
}

// --- animator --------------------------------------------------------------------------------

ModelAnimator::~ModelAnimator() {
    // A component freed without OnDestroy (never woken) still lets its waiters go.
    EndPlay(AnimationEnd::AnimatorDestroyed);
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

void ModelAnimator::OnDestroy() {
    EndPlay(AnimationEnd::AnimatorDestroyed);
}

// Later calls change nothing once a play has ended, so a Finished play is not turned into Replaced
// or AnimatorDestroyed afterwards.
void ModelAnimator::EndPlay(AnimationEnd how) {
    if (record_ && !record_->ended) {
        record_->ended = true;
        record_->how = how;
    }
}

void ModelAnimator::Begin(const std::string& name, bool looped, float startAt) {
    // This must come before record_ is replaced: waiters still hold the old record and would
    // otherwise never see it end.
    EndPlay(AnimationEnd::Replaced);
    current_ = {name, looped, GetWorld().GetTime().time,
                std::isfinite(startAt) ? std::max(0.0f, startAt) : 0.0f};
    playing_ = !Tracks(name).empty();
    record_ = std::make_shared<PlayRecord>();
    record_->looped = looped;
    // A state without tracks gets a record that has already ended, so waiting on it completes at
    // once.
    if (!playing_) EndPlay(AnimationEnd::NotPlaying);
}

void ModelAnimator::Play(const std::string& name, bool looped, float startAt) {
    // Cleared first, or Evaluate would go on blending with the old fade's held poses.
    fade_.reset();
    Begin(name, looped, startAt);
    Evaluate();
}

void ModelAnimator::CrossFade(const std::string& name, bool looped, float seconds, float startAt) {
    // The negated comparison also sends NaN to Play.
    if (!(seconds > 0) || !std::isfinite(seconds) || Tracks(name).empty()) {
        Play(name, looped, startAt);
        return;
    }
    Fade fade;
    fade.startedAt = GetWorld().GetTime().time;
    fade.seconds = seconds;
    // The old state plays on through the fade only if it runs freely now; after a Stop or in
    // the middle of another fade the model's present pose is what the fade starts from.
    if (playing_ && !fade_) fade.from = current_;
    // Every node property either side moves (and whatever a running fade still drives),
    // with the value it stands at now.
    auto hold = [&fade](SceneNode& node, const std::string& property) {
        // Both states and a running fade may name the same node and property; holding the pair
        // once keeps it from being written twice per frame.
        for (const HeldPose& h : fade.held)
            if (h.node.lock().get() == &node && h.property == property) return;
        Vec3 v;
        if (AnimationTrack::Read(node, property, v))
            fade.held.push_back(
                {std::static_pointer_cast<SceneNode>(node.shared_from_this()), property, v});
    };
    if (fade_)
        for (const HeldPose& h : fade_->held)
            if (auto n = h.node.lock(); n && !n->IsDestroyed()) hold(*n, h.property);
    for (AnimationTrack* t : Tracks(current_.name)) hold(t->Node(), t->property);
    for (AnimationTrack* t : Tracks(name)) hold(t->Node(), t->property);

    // Begin overwrites current_ and playing_, so the old state and the held poses have to be taken
    // before it.
    Begin(name, looped, startAt);
    fade_ = std::move(fade);
    Evaluate();
}

// current_ and stateTime_ keep their values, and Update then does nothing, so the nodes stay in
// the last written pose.
void ModelAnimator::Stop() {
    EndPlay(AnimationEnd::Stopped);
    playing_ = false;
    fade_.reset();
}

Task<AnimationEnd> ModelAnimator::WaitForEnd() const {
    return AwaitEnd(record_);
}

// Static, with the record passed by value, so that the coroutine owns a share of it and can
// outlive the animator.
Task<AnimationEnd> ModelAnimator::AwaitEnd(std::shared_ptr<PlayRecord> record) {
    if (!record) co_return AnimationEnd::NotPlaying;
    // A loop that was already stopped or replaced skips this and reports how it ended.
    if (record->looped && !record->ended) co_return AnimationEnd::Looping;
    // The animator marks the record in its Update; one look per continuation pass sees the
    // end in the frame it happens.
    while (!record->ended) co_await Delay(0);
    co_return record->how;
}

void ModelAnimator::Update() {
    // A once-played state can finish before its fade does, so the fade alone must keep the
    // evaluation going.
    if (playing_ || fade_) Evaluate();
}

float ModelAnimator::TimeOf(const PlayState& p, const std::vector<AnimationTrack*>& tracks,
                            bool* ended) const {
    float duration = 0;
    for (AnimationTrack* t : tracks) duration = std::max(duration, t->Duration());
    // The subtraction is done in double before narrowing, which keeps precision when the World's
    // time is large. Started at 10 with offset 0.5, a state of length 2 at time 13 has t = 3.5:
    // looped it gives 1.5, once it gives 2 and has ended.
    float t = static_cast<float>(GetWorld().GetTime().time - p.startedAt) + p.offset;
    if (p.looped) return duration > 0 ? std::fmod(t, duration) : 0.0f;  // a loop never ends
    // A track length of 0, or a start time past the end, meets this in the very first evaluation,
    // so the play is Finished before Play returns.
    if (t >= duration) {
        if (ended) *ended = true;
        return duration;  // once: holds the last pose
    }
    return t;
}

void ModelAnimator::Evaluate() {
    auto tracks = Tracks(current_.name);
    bool ended = false;
    float t = TimeOf(current_, tracks, &ended);
    stateTime_ = t;
    // The end is reported again on each evaluation while a fade runs on; playing_ limits the
    // handling to the first time.
    if (ended && playing_) {
        playing_ = false;
        EndPlay(AnimationEnd::Finished);
    }
    if (!fade_) {
        for (AnimationTrack* track : tracks) track->Apply(t);
        return;
    }

    double elapsed = GetWorld().GetTime().time - fade_->startedAt;
    // A fade of 0.5 s looked at after 0.2 s gives w = 0.4.
    float w = std::clamp(static_cast<float>(elapsed / fade_->seconds), 0.0f, 1.0f);
    std::vector<AnimationTrack*> fromTracks;
    float fromTime = 0;
    if (fade_->from) {
        fromTracks = Tracks(fade_->from->name);
        // The old state's end is ignored, because Begin has already closed its record as Replaced.
        fromTime = TimeOf(*fade_->from, fromTracks, nullptr);
    }
    for (const HeldPose& h : fade_->held) {
        auto node = h.node.lock();
        if (!node || node->IsDestroyed()) continue;
        // Both sides start as the held pose and Sample leaves its output alone on failure, so a
        // side without a usable track stays at the pose from the fade's start.
        Vec3 from = h.value, to = h.value;
        if (AnimationTrack* old = TrackOf(fromTracks, node.get(), h.property))
            old->Sample(fromTime, from);
        if (AnimationTrack* next = TrackOf(tracks, node.get(), h.property)) next->Sample(t, to);
        AnimationTrack::Write(*node, h.property, Mix(h.property, from, to, w));
    }
    // Dropped only after the pose for w = 1 is written; from the next evaluation the tracks are
    // applied directly.
    if (w >= 1) fade_.reset();
}

void ModelAnimator::DeclareFields(FieldList<ModelAnimator>& f) {
    f.Add("state", &ModelAnimator::state);
    f.Add("loop", &ModelAnimator::loop);
    f.Add("startTime", &ModelAnimator::startTime);
}

}  // namespace eng
