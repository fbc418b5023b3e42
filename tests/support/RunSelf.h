#pragma once
// Test helper for checks across processes: runs this test binary again with a gtest filter
// that picks one (disabled) probe test, with extra environment settings, its output in a log.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace testsupport {

/// Runs `probe` (e.g. "PrefsProbe.DISABLED_Child") in a child process. The child's environment
/// is the parent's, without any variable whose name starts with one of `dropPrefixes` or with
/// "GTEST_", plus `setEnv` ("NAME=value" entries). Stdout and stderr go to `log`. Returns the
/// child's exit code, or -1 when it could not run or did not exit normally.
inline int RunSelf(const std::string& probe, const std::vector<std::string>& setEnv,
                   const std::vector<std::string>& dropPrefixes, const std::filesystem::path& log) {
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> args = {exe, "--gtest_filter=" + probe,
                                     "--gtest_also_run_disabled_tests"};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string_view v(*e);
        bool drop = v.rfind("GTEST_", 0) == 0;
        for (const auto& p : dropPrefixes) drop = drop || v.rfind(p, 0) == 0;
        if (!drop) env.emplace_back(v);
    }
    env.insert(env.end(), setEnv.begin(), setEnv.end());
    auto pointers = [](std::vector<std::string>& v) {
        std::vector<char*> p;
        for (auto& s : v) p.push_back(s.data());
        p.push_back(nullptr);
        return p;
    };
    auto argv = pointers(args);
    auto envp = pointers(env);
    posix_spawn_file_actions_t io;
    ::posix_spawn_file_actions_init(&io);
    ::posix_spawn_file_actions_addopen(&io, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::posix_spawn_file_actions_adddup2(&io, 1, 2);
    pid_t pid = 0;
    int spawned = ::posix_spawn(&pid, exe.c_str(), &io, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&io);
    if (spawned != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testsupport
