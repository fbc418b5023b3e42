#pragma once
// The parts of the QA report that the game's features add. A feature registers its part here
// (from its report function, which the session calls from its one list of features,
// session/GameFeatures.cpp); the QA harness's recorder runs every registered part
// (harness/PlayRecorder.cpp). It lives in the engine layer so that neither a feature nor the
// session includes the harness, and it knows no game class.

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class World;

/// One feature's part of the QA report.
struct ReportPart {
    /// Where a part's events go: the event's type and its own fields. The recorder stamps each
    /// with the frame and simulated time and keeps them in the report's "events" in order.
    using EventSink = std::function<void(const std::string& type, nlohmann::json fields)>;

    std::string name;  ///< the feature's; one part per name
    /// Called after each scene load, once the recorder has attached to the new scene: subscribes
    /// to the feature's components (bind each subscription to the component it watches, so a
    /// reload ends it). May be empty.
    std::function<void(World&, const EventSink&)> attach;
    /// Called when a report is written: adds the part's top-level fields. May be empty.
    std::function<void(World&, nlohmann::json& report)> addFields;
};

/// The registered parts, in the order they were first added.
class ReportParts {
public:
    /// The process's parts (the recorder reads these).
    static ReportParts& Global() {
        static ReportParts parts;
        return parts;
    }
    /// Adds `part`. A part whose name is already there is left as it is: every session
    /// registers the features again, and a part is added once.
    void Add(ReportPart part) {
        for (const ReportPart& p : parts_)
            if (p.name == part.name) return;
        parts_.push_back(std::move(part));
    }
    const std::vector<ReportPart>& All() const { return parts_; }

private:
    std::vector<ReportPart> parts_;
};

}  // namespace eng
