// Fuzzes the deployment settings file (SP_SETTINGS_FILE) and the SDK settings read from it:
// any file gives usable settings or none, never a crash.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/FuzzInput.h"
#include "platform/core/Log.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/settings/DeploymentSettings.h"

namespace fs = std::filesystem;

namespace {

struct SettingsFile {
    fs::path path;
    SettingsFile() {
        std::string tmpl = (fs::temp_directory_path() / "sp_fuzz_settings_XXXXXX").string();
        int fd = ::mkstemp(tmpl.data());
        if (fd < 0) std::abort();
        ::close(fd);
        path = tmpl;
        ::setenv("SP_SETTINGS_FILE", path.c_str(), 1);
        // Only the file speaks: no setting of the fuzzed SDK comes from the environment.
        for (const char* name :
             {"SP_FUZZ_SDK", "SP_FUZZ_LOCAL_FAIL", "SP_FUZZ_LOCAL_ANSWER_FRAMES", "SP_FUZZ_KEY"})
            ::unsetenv(name);
        eng::Log::SetEnabled(false);
    }
    ~SettingsFile() {
        std::error_code ec;
        fs::remove(path, ec);
    }
};

bool ValidKey(std::string_view v) {
    return !v.empty() && v.size() <= 64;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SettingsFile file;
    std::ofstream(file.path, std::ios::binary | std::ios::trunc) << fuzz::AsText(data, size);
    eng::DeploymentSettings::Reload();

    const eng::SdkInfo info{"fuzz", "FUZZ", "local", 1};
    eng::SdkSettings s = eng::SdkSettings::Read(info);
    if (s.implementation.empty()) fuzz::Broken("no implementation chosen");
    if (s.answerFrames < 1 || s.answerFrames > eng::SdkSettings::kMaxAnswerFrames)
        fuzz::Broken("answer frames out of range");
    for (const auto& op : s.failing)
        if (op.empty()) fuzz::Broken("an empty failing operation");
    (void)s.Fails("Connect");
    const std::string& key = eng::DeploymentSettings::Get("FUZZ_KEY", ValidKey);
    if (!key.empty() && !ValidKey(key)) fuzz::Broken("a value that fails its check was kept");
    return 0;
}
