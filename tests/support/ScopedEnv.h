#pragma once
// Test helper: sets (or clears) an environment setting for one scope, and makes the
// deployment settings read it (they cache what they read).

#include <stdlib.h>

#include <string>

#include "platform/settings/DeploymentSettings.h"

namespace testsupport {

class ScopedEnv {
public:
    /// `value` nullptr clears the setting.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (old) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
        eng::DeploymentSettings::Reload();
    }
    ~ScopedEnv() {
        had_ ? ::setenv(name_, old_.c_str(), 1) : ::unsetenv(name_);
        eng::DeploymentSettings::Reload();
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

}  // namespace testsupport
