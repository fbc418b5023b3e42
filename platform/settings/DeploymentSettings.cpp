/*
 * Resolves deployment settings by name, trying the environment before a single JSON settings file,
 * and keeps the results in one process-wide state. Get and GetOptional both go through Lookup and
 * differ only in whether a setting that is simply absent is reported. The file is opened when a
 * name first has no environment value, and its parsed object then serves later names until Reload.
 */
#include "platform/settings/DeploymentSettings.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "platform/core/Log.h"
#include "platform/storage/FileSizeLimits.h"
#include "platform/storage/ResourceStore.h"

namespace eng {

namespace {

struct SettingsState {
    std::optional<nlohmann::json> file;  // loaded on first need; an empty object when absent
    std::string fileProblem;             // why the file gave nothing, for the report
    // Empty results are stored too, which is what limits a warning to one per name. Map nodes do
    // not move, so references handed out survive later inserts.
    std::map<std::string, std::string, std::less<>> values;
};

SettingsState& State() {
    static SettingsState s;
    return s;
}

bool IsSettingName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// The empty object is stored before anything can fail, so each early return leaves a usable result
// and a bad file is not tried again until Reload.
const nlohmann::json& SettingsFile(SettingsState& s) {
    if (s.file) return *s.file;
    s.file = nlohmann::json::object();
    const char* named = std::getenv("SP_SETTINGS_FILE");
    nlohmann::json doc;
    if (named && *named) {
        // A pipe or device would block start-up on its read: only a regular file is read.
        std::error_code ec;
        const auto status = std::filesystem::status(named, ec);
        // A path that does not exist is not refused here; it goes on to the read below.
        if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
            s.fileProblem = "the settings file named by SP_SETTINGS_FILE is not a regular file";
            return *s.file;
        }
        std::string problem;
        auto text = ReadFileWithinLimit(named, FileSizeLimits::kSettings, "settings files",
                                        "the settings file named by SP_SETTINGS_FILE", problem);
        if (!text) {
            s.fileProblem = problem;
            return *s.file;
        }
        // With exceptions turned off, a syntax error yields a discarded value instead of a throw.
        doc = nlohmann::json::parse(*text, nullptr, false);
        if (doc.is_discarded()) {
            s.fileProblem = "the settings file named by SP_SETTINGS_FILE is not JSON";
            return *s.file;
        }
    } else {
        std::string why;
        auto asset = std::dynamic_pointer_cast<JsonAsset>(
            ResourceStore::Default().Load("settings/Deployment", AssetKind::Json, &why));
        if (!asset) {
            s.fileProblem = "content/settings/Deployment.json is missing or broken";
            return *s.file;
        }
        doc = asset->Document();
    }
    // Valid JSON such as [1, 2] ends here, because settings are looked up by key.
    if (!doc.is_object()) {
        s.fileProblem = "the settings file is not a JSON object";
        return *s.file;
    }
    *s.file = std::move(doc);
    return *s.file;
}

void ReportUnset([[maybe_unused]] std::string_view name, [[maybe_unused]] const std::string& why) {
#ifndef NDEBUG
    // Names the setting and where it is looked for; the value itself never reaches the log.
    Log::Warning("deployment setting " + std::string(name) + " " + why + " (environment SP_" +
                 std::string(name) + " or the settings file); using an empty value");
#endif
}

const std::string& Lookup(std::string_view name, DeploymentSettings::FormatCheck check,
                          bool optional) {
    SettingsState& s = State();
    // A cached name returns before `check` is looked at, so the check passed on the first read
    // decides the value.
    if (auto it = s.values.find(name); it != s.values.end()) return it->second;
    std::string value;
    std::string why = "is not set";
    bool unusable = false;  // set, but to nothing we can use
    if (IsSettingName(name)) {
        std::string env = "SP_" + std::string(name);
        const char* fromEnv = std::getenv(env.c_str());
        if (fromEnv && *fromEnv) {
            value = fromEnv;
        } else {
            const nlohmann::json& file = SettingsFile(s);
            auto it = file.find(std::string(name));
            if (it != file.end() && it->is_string()) {
                value = it->get<std::string>();
            } else if (it != file.end()) {
                why = "is not a string in the settings file";
                unusable = true;
            } else if (!s.fileProblem.empty()) {
                why = "is not set: " + s.fileProblem;
            }
        }
        // Applies to either source. An environment value that fails becomes empty and does not
        // fall back to the file.
        if (!value.empty() && check && !check(value)) {
            value.clear();
            why = "does not have the expected form";
            unusable = true;
        }
    } else {
        why = "has a name that is not a setting name";
        unusable = true;
    }
    // An optional setting stays quiet when absent, even if the file was broken, but {"NAME": 5}
    // sets `unusable` and is reported.
    if (value.empty() && (!optional || unusable)) ReportUnset(name, why);
    return s.values.emplace(std::string(name), std::move(value)).first->second;
}

}  // namespace

const std::string& DeploymentSettings::Get(std::string_view name, FormatCheck check) {
    return Lookup(name, check, false);
}

const std::string& DeploymentSettings::GetOptional(std::string_view name, FormatCheck check) {
    return Lookup(name, check, true);
}

// Clearing the values ends the life of every string returned earlier, so references from Get must
// not be kept across this call.
void DeploymentSettings::Reload() {
    SettingsState& s = State();
    s.file.reset();
    s.fileProblem.clear();
    s.values.clear();
}

}  // namespace eng
