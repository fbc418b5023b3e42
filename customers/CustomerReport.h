#pragma once
// The customers' part of the QA report: the events of the orders, the queue and the coins,
// and the order index and coin count at the end. RegisterCustomerReport registers the two
// functions below with the report (platform/report/ReportParts.h); the harness's recorder
// calls them and stamps each event with its frame and time.
//
// Events (containers numbered from 1 in board order):
//   "orderShown"    {"index", "typeId"}   an order goes up in the balloon
//   "orderJudged"   {"container", "typeId", "success"}   at the finish; typeId is the wanted
//                   one (0: no order was on show)
//   "containerGone" {"container"}          the finished container vanished at the balloon
//   "queueMoved"    {"index"}              a queue move completed; index is the new head's
//   "coinCreated"   {"container"}          the container's coin appeared (invisible, growing)
//   "coinArrived"   {"container"}          it reached the counter and vanished
// Top level: "orderIndex" (the order presenter's index, null without one) and "coins" (the
// coin counter's value, null without one).

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/report/ReportParts.h"
#include "platform/scene/World.h"
#include "puzzle/PuzzleModel.h"

/// Where a customer event goes: its type and its own fields.
using CustomerEventSink = std::function<void(const std::string& type, nlohmann::json fields)>;
/// Board number of a container model (from 1), 0 when it is on no board.
using ContainerNumber = std::function<int(const Brisk::SortPuzzle::PieceContainerModelPtr&)>;

/// Subscribes to the active scene's order presenter, queue and coin effect (each subscription
/// ends with the component it watches).
void AttachCustomerEvents(eng::World& world, CustomerEventSink record, ContainerNumber number);
/// Adds "orderIndex" and "coins" to a report.
void AddCustomerReportFields(eng::World& world, nlohmann::json& report);
/// Registers the customers' part: the events above (containers numbered as on the active
/// board) and the two fields.
void RegisterCustomerReport(eng::ReportParts& parts);
