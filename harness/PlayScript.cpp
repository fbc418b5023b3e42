/*
 * Turns the text of a JSON list into input events sorted by frame, or gives up at the first bad
 * entry with one line that names it. Each entry passes through one loop that checks a value's type
 * before converting it, fills in one event and counts its actions. Nothing is played here, and a
 * script with a single bad entry yields no events.
 */
#include "harness/PlayScript.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/storage/FileSizeLimits.h"

std::optional<std::vector<ScriptEvent>> ParsePlayScript(const std::string& text,
                                                        std::string& error) {
    // With exceptions switched off, malformed text comes back as a discarded value instead of a
    // throw, so that test has to come before anything reads the document.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "the input file is not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_array()) {
        error = "the input file must hold a JSON list of events";
        return std::nullopt;
    }
    std::vector<ScriptEvent> events;
    for (size_t i = 0; i < doc.size(); ++i) {
        const auto& e = doc[i];
        std::string where = "input event " + std::to_string(i);
        // Sets the message and hands back nullopt, so a check can report and leave the parser in
        // one return statement.
        auto fail = [&](const std::string& why) {
            error = where + ": " + why;
            return std::nullopt;
        };
        if (!e.is_object()) return fail("must be an object");
        ScriptEvent ev;
        // The type test must come first, as get would throw on a string. The range is tested as
        // long long because a narrowing to int could wrap: 4294967297 would turn into 1 and pass.
        if (!e.contains("frame") || !e["frame"].is_number_integer() ||
            e["frame"].get<long long>() < 1 || e["frame"].get<long long>() > INT_MAX)
            return fail("needs \"frame\": a whole number from 1");
        // The limit works out at 5184000: that frame is accepted, 5184001 is refused here.
        if (e["frame"].get<long long>() > kMaxScriptFrame)
            return fail("\"frame\" " + std::to_string(e["frame"].get<long long>()) +
                        " is after the last frame a run may play (" +
                        std::to_string(kMaxScriptFrame) + ")");
        ev.frame = e["frame"].get<int>();
        // Counts the keys other than "frame". {"frame": 5} ends with 0 and {"frame": 5, "key":
        // "S", "tap": 2} with 2, and both are refused after the loop.
        int actions = 0;
        for (auto it = e.begin(); it != e.end(); ++it) {
            const std::string& k = it.key();
            if (k == "frame") continue;
            ++actions;
            if (k == "key") {
                if (!it->is_string() ||
                    (ev.key = eng::KeyFromName(it->get<std::string>())) == eng::Key::None)
                    return fail(
                        "\"key\" must name a key: a letter, a digit, Space, Enter, Backspace, "
                        "Escape, Up, Down, Left or Right");
                ev.kind = ScriptEvent::Kind::Key;
            } else if (k == "tap") {
                if (!it->is_number_integer() || it->get<long long>() < 1 ||
                    it->get<long long>() > INT_MAX)
                    return fail("\"tap\" must be a container number from 1");
                ev.kind = ScriptEvent::Kind::Tap;
                ev.container = it->get<int>();
            } else if (k == "touch") {
                if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() ||
                    !(*it)[1].is_number())
                    return fail("\"touch\" must be [x, y] in screen pixels");
                ev.kind = ScriptEvent::Kind::Touch;
                ev.point = {(*it)[0].get<float>(), (*it)[1].get<float>()};
            } else if (k == "button") {
                if (!it->is_string() || it->get<std::string>().empty())
                    return fail("\"button\" must be a button's name");
                ev.kind = ScriptEvent::Kind::Button;
                ev.button = it->get<std::string>();
            } else if (k == "background") {
                if (!it->is_boolean()) return fail("\"background\" must be true or false");
                ev.kind = ScriptEvent::Kind::Background;
                ev.background = it->get<bool>();
            } else {
                return fail("unknown key \"" + k + "\"");
            }
        }
        if (actions != 1)
            return fail(
                "needs exactly one of \"key\", \"tap\", \"touch\", \"button\", \"background\"");
        events.push_back(ev);
    }
    // Stability keeps events of the same frame in the order the script lists them. Sorting comes
    // last so that the index in an error message is the position in the file.
    std::stable_sort(events.begin(), events.end(),
                     [](const auto& a, const auto& b) { return a.frame < b.frame; });
    return events;
}
