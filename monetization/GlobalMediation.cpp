/*
 * Asks the deployment settings again on every call and turns their text into a yes or no. Each
 * declaration keeps its own warned flag, so a typo in one does not silence the warning for the
 * other.
 */
#include "monetization/GlobalMediation.h"

#include <string>

#include "platform/core/Log.h"

namespace {

bool Declaration(const char* name, bool unset, bool unreadable, bool& warned) {
    const std::string& text = eng::DeploymentSettings::GetOptional(name);
    bool value = GlobalMediation::ReadDeclaration(text, unset, unreadable);
    // Empty text means unset, which is normal and gets no warning.
    if (!text.empty() && text != "true" && text != "false" && !warned) {
        warned = true;
        eng::Log::Warning(std::string("deployment setting ") + name +
                          " is neither \"true\" nor \"false\"; read as " +
                          (value ? "true" : "false"));
    }
    return value;
}

}  // namespace

bool GlobalMediation::ReadDeclaration(std::string_view text, bool unset, bool unreadable) {
    if (text.empty()) return unset;
    if (text == "true") return true;
    if (text == "false") return false;
    // The match is exact: "True" or "yes" ends here, giving no consent or age-restricted.
    return unreadable;
}

bool GlobalMediation::HasUserConsent() {
    static bool warned = false;
    return Declaration("ADS_HAS_USER_CONSENT", true, false, warned);
}

bool GlobalMediation::IsAgeRestrictedUser() {
    static bool warned = false;
    return Declaration("ADS_IS_AGE_RESTRICTED_USER", false, true, warned);
}
