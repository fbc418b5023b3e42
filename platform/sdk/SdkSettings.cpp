/*
 * Turns one SDK's deployment settings into an SdkSettings and tells which operations are set to
 * fail. Read looks up each setting with its own form check and takes an empty result as unset,
 * which leaves the SDK's default or an empty failure list.
 */
#include "platform/sdk/SdkSettings.h"

#include <algorithm>
#include <cctype>

#include "platform/settings/DeploymentSettings.h"

namespace eng {

namespace {

bool IsImplementationName(std::string_view v) {
    if (v.empty() || v.size() > 32) return false;
    for (char c : v)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

// Takes a lone asterisk, or names made of letters with single commas between them. The name flag
// must be true at the end, so an empty value or a trailing comma is refused.
bool IsOperationList(std::string_view v) {
    if (v == "*") return true;
    bool inName = false;
    for (char c : v) {
        if (c == ',') {
            if (!inName) return false;  // an empty name
            inName = false;
        } else if (std::isalpha(static_cast<unsigned char>(c))) {
            inName = true;
        } else {
            return false;
        }
    }
    return inName;
}

bool IsAnswerFrames(std::string_view v) {
    // At most four digits keeps n within 9999, so it cannot overflow; 0030 passes as 30.
    if (v.empty() || v.size() > 4) return false;
    int n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= SdkSettings::kMaxAnswerFrames;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

bool SdkSettings::Fails(std::string_view operation) const {
    for (const auto& f : failing)
        if (f == "*" || SameName(f, operation)) return true;
    return false;
}

SdkSettings SdkSettings::Read(const SdkInfo& sdk) {
    SdkSettings out;
    std::string prefix(sdk.settingPrefix);
    const std::string& impl =
        DeploymentSettings::GetOptional(prefix + "_SDK", IsImplementationName);
    out.implementation = impl.empty() ? std::string(sdk.defaultImplementation) : impl;
    const std::string& frames =
        DeploymentSettings::GetOptional(prefix + "_LOCAL_ANSWER_FRAMES", IsAnswerFrames);
    // The default comes from code and never passes IsAnswerFrames, so it is clamped here.
    out.answerFrames = frames.empty() ? std::clamp(sdk.defaultAnswerFrames, 1, kMaxAnswerFrames)
                                      : std::stoi(frames);
    const std::string& fail =
        DeploymentSettings::GetOptional(prefix + "_LOCAL_FAIL", IsOperationList);
    size_t start = 0;
    // With Connect,heavy the first pass takes 0 to 7 and restarts at 8; the second finds no comma
    // and ends at 13.
    while (start < fail.size()) {
        size_t end = fail.find(',', start);
        if (end == std::string::npos) end = fail.size();
        out.failing.push_back(fail.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

}  // namespace eng
