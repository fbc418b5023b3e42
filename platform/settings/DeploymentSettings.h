#pragma once
// Deployment settings: the values of outside accounts (SDK keys, unit ids) that differ per
// build and are never compiled into the program. Each is read from the environment or from a
// settings file, once, and is never written to the log.
//
// Lookup of the setting NAME (NAME is upper case letters, digits and "_"):
//   1. the environment setting SP_NAME, when it is set and not empty;
//   2. else the string "NAME" of the settings file: the file named by the environment setting
//      SP_SETTINGS_FILE when that is set and not empty, else the shipped settings
//      content/settings/Deployment.json (resource "settings/Deployment" of
//      ResourceStore::Default());
//   3. else empty.
// A missing or broken settings file, or a value that is not a string, counts as not set. In
// debug builds a setting that ends up empty (or fails its format check) is reported once
// with one warning that names the setting and where it is looked for, never a value; an
// optional setting (GetOptional) is reported only when it is set but unusable.
// Main thread only.

#include <string>
#include <string_view>

namespace eng {

class DeploymentSettings {
public:
    /// Checks the form of a value; a value that fails reads as empty.
    using FormatCheck = bool (*)(std::string_view value);

    /// The value of `name` (see the lookup above), cached after the first read.
    static const std::string& Get(std::string_view name, FormatCheck check = nullptr);
    /// As Get, for a setting that may well be absent (it has a default): not being set is no
    /// warning. Read a name either through Get or through GetOptional, not both.
    static const std::string& GetOptional(std::string_view name, FormatCheck check = nullptr);
    /// Forgets cached values and reports, so the next Get reads the environment and the file
    /// again (tests; after the content root changed).
    static void Reload();
};

/// A named deployment setting as a constant of a Global... holder. Reads nothing until its
/// value is first used, so it can be a static member without start-up order trouble.
class DeploymentSetting {
public:
    constexpr explicit DeploymentSetting(std::string_view name,
                                         DeploymentSettings::FormatCheck check = nullptr)
        : name_(name), check_(check) {}

    std::string_view Name() const { return name_; }
    const std::string& Value() const { return DeploymentSettings::Get(name_, check_); }
    operator const std::string&() const { return Value(); }
    bool IsSet() const { return !Value().empty(); }

private:
    std::string_view name_;
    DeploymentSettings::FormatCheck check_;
};

}  // namespace eng
