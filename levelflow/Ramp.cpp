/*
 * Turns ramp JSON into checked stage entries and finds the entry for a stage. ParseRamp and the
 * scene codec both go through RampFromJson, which checks the document's shape, reads the entries,
 * enforces their order and ends with the limits. Faults travel up as FieldError; ParseRamp turns
 * them into an error string, while the codec adds the file's name and throws again. The codec
 * passes no limits, so a ramp loaded that way still needs CheckRampLimits once the scene is known.
 */
#include "levelflow/Ramp.h"

#include "platform/serialize/FieldCodec.h"
#include "platform/storage/ResourceStore.h"

using eng::FieldError;
using nlohmann::json;

const char* RampOpeningName(RampOpening o) {
    switch (o) {
        case RampOpening::DropIn:
            return "drop-in";
        case RampOpening::Cannon:
            return "cannon";
        case RampOpening::None:
            return "none";
    }
    // Reached only by a value outside the enum, such as one cast from an int.
    return "?";
}

const RampStage& Ramp::ForStage(int stage) const {
    // The list must not be empty, since front() would then be undefined; RampFromJson guarantees
    // that for parsed ramps. Starting here also gives stages below 1 an answer.
    const RampStage* found = &stages.front();
    // The last entry that is not after `stage` wins, which relies on ascending order. With entries
    // from 1, 5 and 10, stage 7 moves on to 5 and stays there.
    for (const RampStage& s : stages)
        if (s.from <= stage) found = &s;
    return *found;
}

namespace {

// Runs before the entry is known to be an object, so it has to cope with any JSON value. Index 2
// with "from" 10 becomes "entry 3 (stage 10)"; without a readable "from" it is just "entry 3".
std::string EntryName(size_t index, const json& entry) {
    std::string name = "entry " + std::to_string(index + 1);
    if (entry.is_object()) {
        auto from = entry.find("from");
        if (from != entry.end() && from->is_number_integer())
            name += " (stage " + std::to_string(from->get<long long>()) + ")";
    }
    return name;
}

int WholeIn(const json& entry, const char* key, long long min, long long max,
            const std::string& where) {
    auto it = entry.find(key);
    if (it == entry.end()) throw FieldError(where + ": no \"" + key + "\"");
    // 3.0 is not a whole number here: a designer's typo should not pass as one.
    if (!it->is_number_integer())
        throw FieldError(where + ": \"" + key + "\" must be a whole number, not " + it->dump());
    // The range is checked in the wider type, before narrowing: 4294967297 is refused here, where
    // a cast to int first would have made it 1.
    const long long v = it->get<long long>();
    if (v < min || v > max)
        throw FieldError(where + ": \"" + key + "\" must be from " + std::to_string(min) + " to " +
                         std::to_string(max) + ", not " + std::to_string(v));
    return static_cast<int>(v);
}

RampStage ReadEntry(const json& entry, size_t index) {
    const std::string where = EntryName(index, entry);
    if (!entry.is_object())
        throw FieldError(where + ": expected {\"from\": ..., \"types\": ..., ...}");
    // Unknown names are looked for before required ones, so a misspelt field is reported as itself
    // and not as a missing one.
    for (auto it = entry.begin(); it != entry.end(); ++it)
        if (it.key() != "from" && it.key() != "types" && it.key() != "spares" &&
            it.key() != "orders" && it.key() != "opening" && it.key() != "note")
            throw FieldError(where + ": unknown field \"" + it.key() + "\"");
    RampStage s;
    s.from = WholeIn(entry, "from", 1, kMaxRampStage, where);
    // One type alone would start finished.
    s.types = WholeIn(entry, "types", 2, kMaxRampTypes, where);
    s.spares = WholeIn(entry, "spares", 0, kMaxRampSpares, where);
    // "off" and 0 mean the same. The upper bound is this entry's own type count, so types must be
    // read first: with 4 types, 5 orders are refused.
    auto orders = entry.find("orders");
    if (orders == entry.end()) throw FieldError(where + ": no \"orders\"");
    if (orders->is_string() && orders->get<std::string>() == "off")
        s.orders = 0;
    else if (orders->is_number_integer())
        s.orders = WholeIn(entry, "orders", 0, s.types, where);
    else
        throw FieldError(where + ": \"orders\" must be a count or \"off\", not " + orders->dump());
    auto opening = entry.find("opening");
    if (opening == entry.end()) throw FieldError(where + ": no \"opening\"");
    const std::string name = opening->is_string() ? opening->get<std::string>() : "";
    if (name == "drop-in")
        s.opening = RampOpening::DropIn;
    else if (name == "cannon")
        s.opening = RampOpening::Cannon;
    else if (name == "none")
        s.opening = RampOpening::None;
    else
        throw FieldError(where + ": \"opening\" must be \"drop-in\", \"cannon\" or \"none\", not " +
                         opening->dump());
    // The note is checked but not kept. The contains test has to come first, because operator[] on
    // a const json requires the key to exist.
    if (entry.contains("note") && !entry["note"].is_string())
        throw FieldError(where + ": \"note\" must be text");
    return s;
}

}  // namespace

Ramp RampFromJson(const json& doc, const RampLimits& limits) {
    if (!doc.is_object()) throw FieldError("a ramp is a JSON object with \"stages\"");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "stages" && it.key() != "note")
            throw FieldError("unknown key \"" + it.key() + "\" in the ramp");
    // Refusing an empty list here is what lets ForStage take the first entry without asking.
    auto list = doc.find("stages");
    if (list == doc.end() || !list->is_array() || list->empty())
        throw FieldError("\"stages\" must be a list of at least one entry");
    // Counted before the entries are read, so an oversized list is turned away without walking it.
    if (list->size() > static_cast<size_t>(kMaxRampEntries))
        throw FieldError("\"stages\" holds " + std::to_string(list->size()) +
                         " entries, more than " + std::to_string(kMaxRampEntries));
    Ramp ramp;
    for (size_t i = 0; i < list->size(); ++i) {
        RampStage s = ReadEntry((*list)[i], i);
        // Starting at 1 leaves no valid stage without an entry.
        if (i == 0 && s.from != 1)
            throw FieldError(EntryName(i, (*list)[i]) + ": the first entry must be from stage 1");
        // Strictly rising stages are what ForStage's scan depends on. A repeat fails too: with 1,
        // 5, 5 the third entry is refused. The back of the list is the previous entry because the
        // new one is pushed after this test.
        if (i > 0 && s.from <= ramp.stages.back().from)
            throw FieldError(EntryName(i, (*list)[i]) +
                             ": \"from\" must be after the previous entry's stage " +
                             std::to_string(ramp.stages.back().from));
        ramp.stages.push_back(s);
    }
    if (std::string e = CheckRampLimits(ramp, limits); !e.empty()) throw FieldError(e);
    return ramp;
}

std::string CheckRampLimits(const Ramp& ramp, const RampLimits& limits) {
    // Stops at the first entry that asks too much, looks before jars. With room for 8 jars, 6
    // types and 3 spares make 9 and give an error. A negative limit skips its check, while 0
    // counts as a real limit.
    for (const RampStage& s : ramp.stages) {
        const std::string where = "stage " + std::to_string(s.from);
        if (limits.looks >= 0 && s.types > limits.looks)
            return where + ": \"types\" " + std::to_string(s.types) + " is more than the " +
                   std::to_string(limits.looks) + " piece looks";
        if (limits.jars >= 0 && s.Jars() > limits.jars)
            return where + ": \"types\" + \"spares\" make " + std::to_string(s.Jars()) +
                   " jars, more than the " + std::to_string(limits.jars) + " the scene holds";
    }
    return {};
}

RampParseResult ParseRamp(std::string_view text, const RampLimits& limits,
                          const std::string& fileName) {
    RampParseResult out;
    // The last argument turns exceptions off, so bad syntax comes back as a discarded value that
    // must be tested before use.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        out.error = fileName + ": not valid JSON";
        return out;
    }
    // When RampFromJson throws, the assignment does not happen: the ramp stays unset and only the
    // error is filled.
    try {
        out.ramp = RampFromJson(doc, limits);
    } catch (const FieldError& e) {
        out.error = fileName + ": " + e.what();
    }
    return out;
}

namespace eng {

void FieldCodec<std::shared_ptr<const RampAsset>>::Read(const json& j,
                                                        std::shared_ptr<const RampAsset>& v,
                                                        LoadContext&) {
    // Null is a valid reference to no ramp; LevelStage complains only when it has a stage to deal.
    if (j.is_null()) {
        v.reset();
        return;
    }
    // The size test refuses further keys beside "asset".
    if (!j.is_object() || j.size() != 1 || !j.contains("asset") || !j["asset"].is_string())
        throw FieldError(R"(expected {"asset": "levels/Name"} or null)");
    const std::string path = j["asset"].get<std::string>();
    std::string why;
    // The cast gives null both when nothing was loaded and when the resource is of another kind,
    // so one test covers the two.
    auto asset = std::dynamic_pointer_cast<JsonAsset>(
        ResourceStore::Default().Load(path, AssetKind::Json, &why));
    if (!asset) throw FieldError("no ramp \"" + path + "\"" + (why.empty() ? "" : ": " + why));
    // Built aside and handed to v at the very end, so a failed read leaves the caller's ramp as it
    // was.
    auto ramp = std::make_shared<RampAsset>();
    try {
        ramp->ramp = RampFromJson(asset->Document(), {});
    } catch (const FieldError& e) {
        throw FieldError(asset->DisplayName() + ": " + e.what());
    }
    ramp->path = path;
    ramp->displayName = asset->DisplayName();
    v = std::move(ramp);
}

json FieldCodec<std::shared_ptr<const RampAsset>>::Write(
    const std::shared_ptr<const RampAsset>& v) {
    // A ramp made in code has no path to refer to, so it is written as null, like an absent one.
    if (!v || v->path.empty()) return nullptr;
    return json{{"asset", v->path}};
}

}  // namespace eng
