/*
 * Turns the streams of the order presenter, the queue and the coin effect into named JSON events,
 * and reads two closing values off the same scene. Registration hands the report two callbacks:
 * one subscribes the event lambdas, the other fills in the final fields. The lambdas hold the sink
 * by value, so they can outlive the call that made them. The components are looked up once, when
 * subscribing, so they must be in the scene by then.
 */
#include "customers/CustomerReport.h"

#include <nlohmann/json.hpp>

#include "board/InGameRootView.h"
#include "customers/CoinCounter.h"
#include "customers/CoinEffectView.h"
#include "customers/PeopleAnimationEffectView.h"
#include "customers/PeopleEffectPresenter.h"

using Brisk::SortPuzzle::PieceContainerModelPtr;

namespace {
// A container's number as the report gives it everywhere: its place on the active board from
// 1, 0 when it is on none.
int BoardNumber(eng::World& world, const PieceContainerModelPtr& model) {
    // Looked up on each call rather than kept, so the number follows the board that is there when
    // an event arrives. A model at index 2 of Containers gives 3; an entry whose view is gone is
    // passed over but still uses up its number.
    auto* root = world.FindFirstObjectOfType<InGameRootView>();
    if (!root || !model) return 0;
    for (size_t i = 0; i < root->Containers.size(); ++i)
        if (auto* v = root->Containers[i].TryGet(); v && v->Model() == model)
            return static_cast<int>(i) + 1;
    return 0;
}
}  // namespace

void AttachCustomerEvents(eng::World& world, CustomerEventSink record, ContainerNumber number) {
    // A component the scene lacks is skipped, and its events are then simply absent from the
    // report.
    if (auto* orders = world.FindFirstObjectOfType<PeopleEffectPresenter>()) {
        orders->OnOrderShown().Subscribe(
            *orders, [record](const PeopleEffectPresenter::ShownOrder& o) {
                record("orderShown", {{"index", o.index}, {"typeId", o.typeId}});
            });
        orders->OnOrderJudged().Subscribe(
            *orders, [record, number](const PeopleEffectPresenter::Judgement& j) {
                record("orderJudged", {{"container", number(j.container)},
                                       {"typeId", j.typeId},
                                       {"success", j.success}});
            });
        orders->OnContainerGone().Subscribe(*orders,
                                            [record, number](const PieceContainerModelPtr& c) {
                                                record("containerGone", {{"container", number(c)}});
                                            });
    }
    if (auto* queue = world.FindFirstObjectOfType<PeopleAnimationEffectView>())
        queue->OnQueueMoved().Subscribe(*queue, [record](int index) {
            record("queueMoved", {{"index", index}});
        });
    if (auto* coins = world.FindFirstObjectOfType<CoinEffectView>()) {
        coins->OnCoinCreated().Subscribe(*coins, [record, number](const PieceContainerModelPtr& c) {
            record("coinCreated", {{"container", number(c)}});
        });
        coins->OnCoinArrived().Subscribe(*coins, [record, number](const PieceContainerModelPtr& c) {
            record("coinArrived", {{"container", number(c)}});
        });
    }
}

void AddCustomerReportFields(eng::World& world, nlohmann::json& report) {
    auto* orders = world.FindFirstObjectOfType<PeopleEffectPresenter>();
    // A json built from nullptr is JSON null, so the key is present whether or not the component
    // exists.
    report["orderIndex"] = orders ? nlohmann::json(orders->CurrentOrderIndex()) : nullptr;
    auto* counter = world.FindFirstObjectOfType<CoinCounter>();
    report["coins"] = counter ? nlohmann::json(counter->Count()) : nullptr;
}

void RegisterCustomerReport(eng::ReportParts& parts) {
    parts.Add({"customers",
               [](eng::World& world, const eng::ReportPart::EventSink& record) {
                   // This lambda keeps a reference to the World and is copied into the
                   // subscriptions, so the World must outlive them.
                   AttachCustomerEvents(world, record, [&world](const PieceContainerModelPtr& c) {
                       return BoardNumber(world, c);
                   });
               },
               AddCustomerReportFields});
}
