#pragma once
// The designer's tuning values of the puzzle: capacity, move speeds and wobble, the timings
// of a finished container's closing effect and of the opening drop-in, and the piece looks.
// Readers ask GlobalInspector::I() when they need a value; nothing writes them at run time.

#include <memory>
#include <string>
#include <vector>

#include "framework/ZKSingletonBehaviour.h"
#include "platform/scene/Scene.h"

namespace Brisk::SortPuzzle {

/// Field annotation carrying the label the scene editor shows in place of a field's name.
/// The labels themselves live in GlobalInspector's field table (DeclareFields).
struct LabelAttribute {
    explicit LabelAttribute(std::string label) : Label(std::move(label)) {}
    const std::string Label;
};

class GlobalInspector : public ZKSingletonBehaviour<GlobalInspector> {
public:
    // Speeds are world units per second, times are seconds; neither may be negative in a scene.
    float InitPosYDiff = 4;
    float PieceReadySpan = 0.1f;
    float PieceReadySpanThreshold = 0.8f;
    float PieceReadySpeedThreshold = 2;
    int MaxPieceCount = 4;
    float PickOrPutPieceSpeed = 2;
    /// Seconds, as Penner's period; editor range 0 to 1, enforced when a scene loads.
    float ElasticPeriod = 1;
    float ElasticPeriodThreshold = 1;
    float MovePieceSpeed = 2;
    /// Look of type id k is PieceViewModels[k - 1].
    std::vector<std::shared_ptr<eng::NodeTemplate>> PieceViewModels;
    float ContainerWaitingForConfettiTime = 0.4f;
    float ContainerWaitingForCorkTime = 0.8f;
    float CorkOnTime = 2;
    float WaitingForFadeOutCorkTime = 0.2f;

    /// The live tuning component, or the defaults when the scene has none.
    static const GlobalInspector& Values();
    /// Look template of a type id, or nullptr when the id has none.
    std::shared_ptr<eng::NodeTemplate> PieceViewModelFor(int typeId) const;

    static void DeclareFields(eng::FieldList<GlobalInspector>& f);
};

/// Scene markers that every container view receives when it is set up.
struct Const {
    static inline const std::string PuzzleLayer = "Puzzle";
    static inline const std::string TouchTargetTag = "PuzzleTouchTarget";
};

}  // namespace Brisk::SortPuzzle
