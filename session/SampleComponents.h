#pragma once
// Components of the sample scene that proves the scene-file path until the game's own
// scenes exist.

#include "platform/serialize/ComponentRegistry.h"

/// Turns its node around a local axis at a steady speed.
class Spinner : public eng::Component {
public:
    float _degreesPerSecond = 90;
    eng::Vec3 _axis{0, 1, 0};
    /// Optional node that is turned instead of this one.
    eng::Handle<eng::SceneNode> _target;

    void Update() override;
    static void DeclareFields(eng::FieldList<Spinner>& f) {
        f.Add("_degreesPerSecond", &Spinner::_degreesPerSecond).Label("回転速度");
        f.Add("_axis", &Spinner::_axis);
        f.Add("_target", &Spinner::_target);
    }
};

void RegisterSampleComponents(eng::ComponentRegistry& registry);
