/*
 * Shows the wanted piece as a model created for each order, and reports success or failure with
 * confetti or a mark. SetTarget resets everything from the order before; Update then keeps the
 * balloon and mark aligned with the camera.
 */
#include "customers/SpeechBalloon.h"

#include "platform/render/Camera.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"
#include "platform/serialize/ComponentRegistry.h"
#include "puzzle/GlobalInspector.h"

void SpeechBalloon::SetTarget(bool active, int id) {
    // The old model goes first on every call, so repeated calls never stack models under the
    // parent.
    if (eng::SceneNode* candy = _candyCache.TryGet()) GetWorld().Destroy(candy);
    _candyCache = nullptr;
    if (eng::MeshRenderer* picture = _balloon.TryGet()) picture->Node().SetActive(active);
    if (eng::SceneNode* fail = _fail.TryGet()) fail->SetActive(false);
    if (!active) return;
    eng::SceneNode* parent = targetParent_.TryGet();
    auto look = Brisk::SortPuzzle::GlobalInspector::Values().PieceViewModelFor(id);
    if (!parent || !look) return;
    eng::SceneNode* candy = GetWorld().Instantiate(*look, parent);
    candy->SetLocalScale({1, 1, 1});
    _candyCache = eng::Handle<eng::SceneNode>(candy);
}

void SpeechBalloon::SuccessEffect() {
    // SetTarget also hides a fail mark left showing.
    SetTarget(false, 1);
    if (eng::ParticleEffect* confetti = _confetti.TryGet()) confetti->Play();
}

void SpeechBalloon::FailEffect() {
    if (eng::SceneNode* fail = _fail.TryGet()) fail->SetActive(true);
}

bool SpeechBalloon::IsShown() const {
    eng::MeshRenderer* picture = _balloon.TryGet();
    return picture && picture->Node().ActiveSelf();
}

void SpeechBalloon::Update() {
    eng::Camera* camera = eng::Camera::Main();
    if (!camera) return;
    eng::SceneNode& self = Node();
    eng::SceneNode& eye = camera->Node();
    self.SetRotation(eye.Rotation());
    eng::Vec3 toBalloon = self.Position() - eye.Position();
    float distance = glm::length(toBalloon);
    // Guards the division when both positions coincide. With the camera at z -10 and the balloon
    // at the origin, direction is (0, 0, 1) and the mark stands at z -3.
    eng::Vec3 direction = distance > kSamePlaceDistance ? toBalloon / distance : eng::Vec3(0);
    if (eng::SceneNode* fail = _fail.TryGet())
        fail->SetPosition(self.Position() - kFailMarkDistance * direction);
}

void SpeechBalloon::DeclareFields(eng::FieldList<SpeechBalloon>& f) {
    f.Add("_balloon", &SpeechBalloon::_balloon);
    f.Add("TargetParent", &SpeechBalloon::targetParent_);
    f.Add("_confetti", &SpeechBalloon::_confetti);
    f.Add("_fail", &SpeechBalloon::_fail);
}
