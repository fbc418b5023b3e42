// The one list of the game's features. Each entry is a feature folder's registration: its
// component types for scene files, and its part of the QA report (registered with
// eng::ReportParts, which the harness's recorder reads; nullptr where a feature adds none).
// A new feature is one line here (docs/adding-a-feature.md). The order is the order of
// registration: the engine's own components first.

#include "adflow/AdFlowReport.h"
#include "adflow/AdFlowTypes.h"
#include "board/BoardTypes.h"
#include "customers/CustomerReport.h"
#include "customers/CustomerTypes.h"
#include "effects/opening/OpeningEffectTypes.h"
#include "feedback/FeedbackReport.h"
#include "feedback/FeedbackTypes.h"
#include "framework/FrameworkTypes.h"
#include "levelflow/LevelFlowTypes.h"
#include "levelflow/StageReport.h"
#include "monetization/MonetizationTypes.h"
#include "platform/EngineTypes.h"
#include "platform/report/ReportParts.h"
#include "platform/serialize/ComponentRegistry.h"
#include "puzzle/PuzzleTypes.h"
#include "session/HeadlessSession.h"
#include "session/KeyButton.h"
#include "session/SampleComponents.h"
#ifdef SP_HAVE_PROMO_TOOLS
#include "platform/physics2d/Physics2D.h"
#include "promo_tools/PromoToolTypes.h"
#endif

namespace {

struct Feature {
    void (*registerComponents)(eng::ComponentRegistry&);
    void (*registerReport)(eng::ReportParts&);  ///< nullptr: no part of the QA report
};

const Feature kFeatures[] = {
    {eng::RegisterEngineComponents, nullptr},
    {RegisterFrameworkComponents, nullptr},
    {RegisterPuzzleComponents, nullptr},
    {RegisterBoardComponents, nullptr},
    {RegisterOpeningEffectComponents, nullptr},
    {RegisterMonetizationComponents, nullptr},
#ifdef SP_HAVE_PROMO_TOOLS  // the Promo and Slime scenes; not in the web build (docs/web.md)
    {eng::RegisterPhysics2DComponents, nullptr},
    {RegisterPromoToolComponents, nullptr},
#endif
    {RegisterCustomerComponents, RegisterCustomerReport},
    {RegisterLevelFlowComponents, RegisterStageReport},
    {RegisterAdFlowComponents, RegisterAdFlowReport},
    {RegisterFeedbackComponents, RegisterFeedbackReport},
    {RegisterSampleComponents, nullptr},
    {RegisterKeyButton, nullptr},
};

}  // namespace

void RegisterGameComponents() {
    auto& registry = eng::ComponentRegistry::Global();
    auto& parts = eng::ReportParts::Global();
    for (const Feature& feature : kFeatures) {
        feature.registerComponents(registry);
        if (feature.registerReport) feature.registerReport(parts);
    }
}
