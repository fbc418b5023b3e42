#pragma once
// The speech balloon of the customer being served: it shows a model of the wanted piece,
// bursts confetti when an order succeeds and shows a fail mark in front of itself when one
// fails. Finished containers fly to its TargetParent. Every frame it turns to face the camera
// (its node takes the main camera's world rotation) and keeps the fail mark 3 units in front
// of it, toward the camera.

#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"

class SpeechBalloon : public eng::Component {
public:
    /// How far in front of the balloon (toward the camera) the fail mark stands, world units.
    static constexpr float kFailMarkDistance = 3;
    /// Camera and balloon this close (or closer) give no direction: the mark stands on the
    /// balloon itself.
    static constexpr float kSamePlaceDistance = 0.00001f;

    /// Removes the piece model on show, shows (active) or hides the balloon, hides the fail
    /// mark and, when active, shows a model of piece type `id` under TargetParent (keeping the
    /// look's own local placement, at scale 1). A type id without a look shows the balloon
    /// empty.
    void SetTarget(bool active, int id);
    /// Hides the order at once, then plays the confetti.
    void SuccessEffect();
    /// Shows the fail mark; the balloon and the order's model stay.
    void FailEffect();
    /// Faces the camera and places the fail mark.
    void Update() override;

    /// Where the order's model stands and where finished containers fly to.
    eng::SceneNode* TargetParent() const { return targetParent_.TryGet(); }
    /// The piece model on show, or nullptr.
    eng::SceneNode* CandyCache() const { return _candyCache.TryGet(); }
    /// The balloon picture is shown.
    bool IsShown() const;
    eng::SceneNode* FailMark() const { return _fail.TryGet(); }
    eng::ParticleEffect* Confetti() const { return _confetti.TryGet(); }

    static void DeclareFields(eng::FieldList<SpeechBalloon>& f);

private:
    eng::Handle<eng::MeshRenderer> _balloon;
    eng::Handle<eng::SceneNode> targetParent_;
    eng::Handle<eng::ParticleEffect> _confetti;
    eng::Handle<eng::SceneNode> _fail;
    eng::Handle<eng::SceneNode> _candyCache;
};
