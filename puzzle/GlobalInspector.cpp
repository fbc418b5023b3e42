/*
 * Gives the puzzle its tuning values and declares them as scene fields. Values falls back to
 * built-in defaults when no live component exists, so its callers need no null check.
 * PieceViewModelFor turns a type id into a look template, and DeclareFields ties each member to
 * its scene name, label and limits.
 */
#include "puzzle/GlobalInspector.h"

#include "platform/serialize/ComponentRegistry.h"

namespace Brisk::SortPuzzle {

const GlobalInspector& GlobalInspector::Values() {
    if (const GlobalInspector* live = I()) return *live;
    // Built once, on the first call that finds no live component. Its PieceViewModels is empty, so
    // PieceViewModelFor gives nullptr for every id here.
    static const GlobalInspector defaults;
    return defaults;
}

std::shared_ptr<eng::NodeTemplate> GlobalInspector::PieceViewModelFor(int typeId) const {
    // Ids start at 1: with three templates, id 3 reads index 2, while 0 and 4 give nullptr.
    // Testing below 1 first keeps a negative id from becoming a huge size_t.
    if (typeId < 1 || static_cast<size_t>(typeId) > PieceViewModels.size()) return nullptr;
    return PieceViewModels[static_cast<size_t>(typeId - 1)];
}

void GlobalInspector::DeclareFields(eng::FieldList<GlobalInspector>& f) {
    // Limits the scene loader enforces: the wobble period has the editor's range 0 to 1;
    // waits, durations and speeds cannot be negative.
    DeclareSingletonFields(f);
    // No limit: this offset may be negative.
    f.Add("InitPosYDiff", &GlobalInspector::InitPosYDiff).Label("開始時のボール座標Y差分");
    f.Add("PieceReadySpan", &GlobalInspector::PieceReadySpan)
        .Label("最初にピースを入れていく間隔")
        .Min(0);
    f.Add("PieceReadySpanThreshold", &GlobalInspector::PieceReadySpanThreshold)
        .Label("最初にピースを入れていく間隔の減衰補正");
    f.Add("PieceReadySpeedThreshold", &GlobalInspector::PieceReadySpeedThreshold)
        .Label("最初に入るピースの速度補正");
    f.Add("MaxPieceCount", &GlobalInspector::MaxPieceCount).Label("ピースを入れられる最大数");
    f.Add("PickOrPutPieceSpeed", &GlobalInspector::PickOrPutPieceSpeed)
        .Label("置く/取り出す速さ")
        .Min(0);
    f.Add("ElasticPeriod", &GlobalInspector::ElasticPeriod)
        .Label("置く/取り出す時の振動の強さ")
        .Range(0, 1);
    f.Add("ElasticPeriodThreshold", &GlobalInspector::ElasticPeriodThreshold)
        .Label("最初にピースを入れていく時の振動の強さ補正");
    f.Add("MovePieceSpeed", &GlobalInspector::MovePieceSpeed).Label("ピースが動く速さ").Min(0);
    f.Add("PieceViewModels", &GlobalInspector::PieceViewModels).Label("ピースのモデル");
    f.Add("ContainerWaitingForConfettiTime", &GlobalInspector::ContainerWaitingForConfettiTime)
        .Label("ピース完成後の紙吹雪発射までの時間")
        .Min(0);
    f.Add("ContainerWaitingForCorkTime", &GlobalInspector::ContainerWaitingForCorkTime)
        .Label("紙吹雪からコルク出現までの時間")
        .Min(0);
    f.Add("CorkOnTime", &GlobalInspector::CorkOnTime).Label("コルクの閉まる時間").Min(0);
    f.Add("WaitingForFadeOutCorkTime", &GlobalInspector::WaitingForFadeOutCorkTime)
        .Label("コルクが閉まってから消えるまでの時間")
        .Min(0);
}

}  // namespace Brisk::SortPuzzle
