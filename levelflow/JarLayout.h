#pragma once
// Where a level's jars stand: only the jars the stage uses, in the stand's two rows (the back
// row takes the odd one), each row centred, the shelf steps cut to their rows; and the board
// kept above the strip LevelFlowEvents reserves at the bottom of the screen (the banner).
//
// The reserved strip: the bottom buttons (Start, Undo, Hint) and the moves counter already
// leave `_freeBottom` design pixels free under them. A larger strip lifts them by the
// difference, and the camera moves down so the board rises on screen by the same amount
// (measured at the front row). The move follows every change of the strip, during play too:
// the camera moving keeps every piece where it is in the world, so flights and taps are
// undisturbed.

#include <optional>
#include <vector>

#include "board/InGameRootView.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"
#include "platform/ui/UiRect.h"

class JarLayout : public eng::Component {
public:
    /// Follows LevelFlowEvents' reserved strip for this component's lifetime.
    void Start() override;

    /// Places the first `count` jars of the board (board order: back row left to right,
    /// then the front row), hides the others and drops them from the board's list. Call
    /// before the board is set up. Counts above the stand's places are cut to them.
    void Arrange(int count);
    /// Lifts the board and the bottom buttons clear of `reservedBottom` design pixels.
    void FitAbove(float reservedBottom);
    /// Design pixels the board and bottom buttons are lifted by now.
    float Lift() const { return lift_; }

    /// Jar centre (local to the board) of place `i` of `count` jars. Row 0 is the back row.
    eng::Vec3 PlaceOf(int i, int count) const;
    /// Jars per row (back first) for `count` jars.
    std::vector<int> RowCounts(int count) const;

    static void DeclareFields(eng::FieldList<JarLayout>& f);

private:
    void Remember();

    eng::Handle<InGameRootView> _rootView;
    /// Per row, back first: the (y, z) of its jar centres.
    std::vector<eng::Vec2> _rows;
    int _rowCapacity = 7;
    float _jarPitch = 0.92f;  ///< between neighbouring jar centres
    /// A shelf step's width beyond the span of its jars' centres.
    float _stepMargin = 1.44f;
    /// The shelf step under each row, back first.
    std::vector<eng::Handle<eng::SceneNode>> _steps;
    eng::Handle<eng::Camera> _camera;
    std::vector<eng::Handle<eng::UiRect>> _bottomHud;
    float _freeBottom = 100;  ///< design pixels under the bottom buttons already free

    bool remembered_ = false;
    eng::Vec3 cameraBase_{0};
    std::vector<eng::Vec2> hudBase_;
    std::vector<eng::Vec3> stepScale_;
    std::optional<eng::Vec3> measureAt_;  ///< the front row's place, from Start on
    float lift_ = 0;
};
