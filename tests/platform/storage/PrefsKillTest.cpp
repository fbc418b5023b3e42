// Prefs survive a process killed at any moment while it writes them: a child writes a
// counter in a loop and reports each completed write down a pipe; the parent kills it with
// SIGKILL after a random short delay and reads the file. Repeated SP_PREFS_KILLS times (200
// unless set; scripts/prefs-kill-loop.sh runs thousands).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>

#include "platform/core/Log.h"
#include "platform/storage/PrefsStore.h"
#include "tests/support/ScratchDir.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

int KillCount() {
    const char* v = std::getenv("SP_PREFS_KILLS");
    int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 200;
}

// What one write holds: the counter and a text that says the same number, so a file that
// mixed two writes would show.
std::string TextOf(int counter) {
    return "write " + std::to_string(counter) + " " + std::string(512, 'x');
}

[[noreturn]] void WriteForever(const fs::path& file, int reportFd) {
    Log::SetEnabled(false);
    PrefsStore prefs(file);
    int counter = prefs.GetInt("Counter");
    while (true) {
        ++counter;
        // One write for both: the string first, then the counter (two writes of the file).
        if (!prefs.SetString("Text", TextOf(counter)) || !prefs.SetInt("Counter", counter))
            ::_exit(3);
        if (::write(reportFd, &counter, sizeof counter) != sizeof counter) ::_exit(4);
    }
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(PrefsUnderKill, AKilledWriterNeverLosesTheLastCompletedValueNorLeavesABrokenFile) {
    testsupport::ScratchDir dir;
    const fs::path file = dir.Path() / "prefs.json";
    const int kills = KillCount();
    std::mt19937 rng(20261224);
    std::uniform_int_distribution<int> delayUs(0, 15000);

    int onDisk = 0;  // the counter the file held after the last kill
    long reportedWrites = 0;
    for (int k = 0; k < kills; ++k) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            WriteForever(file, fds[1]);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;

        int lastReported = onDisk, v = 0;
        while (::read(fds[0], &v, sizeof v) == sizeof v) {
            lastReported = v;
            ++reportedWrites;
        }
        ::close(fds[0]);

        if (!fs::exists(file)) {
            ASSERT_EQ(lastReported, 0) << "kill " << k << ": the file is gone";
            continue;
        }
        // The file is one whole write: valid JSON whose two values came from the same write.
        auto doc = nlohmann::json::parse(ReadAll(file), nullptr, false);
        ASSERT_TRUE(doc.is_object()) << "kill " << k << ": a broken file";
        LogCapture log;
        PrefsStore prefs(file);
        EXPECT_TRUE(log.Entries().empty()) << "kill " << k << ": " << log.Entries()[0].text;
        const int counter = prefs.GetInt("Counter");
        const std::string text = prefs.GetString("Text");
        ASSERT_GE(counter, lastReported) << "kill " << k << ": a completed write was lost";
        ASSERT_LE(counter, lastReported + 1) << "kill " << k;
        if (counter > 0) {
            // The text is written first: it is the counter's or, killed between the two, the next.
            ASSERT_TRUE(text == TextOf(counter) || text == TextOf(counter + 1))
                << "kill " << k << ": text of another write, counter " << counter;
        }
        onDisk = counter;
    }
    // Nothing the killed writers left behind piles up beside the file.
    // (The writers' lock file stays by design: it holds nothing and is one file.)
    int strays = 0;
    for (const auto& e : fs::directory_iterator(dir.Path()))
        if (e.path() != file && e.path() != fs::path(file.string() + ".lock")) ++strays;
    std::cout << "prefs kill loop: " << kills << " kills, " << reportedWrites
              << " completed writes reported, counter on disk " << onDisk << ", " << strays
              << " stray files\n";
    EXPECT_LE(strays, 1) << "temp files of killed writes pile up";
}

TEST(PrefsUnderKill, OnlyTempFilesNoLivingWriterHoldsAreSwept) {
    testsupport::ScratchDir dir;
    const fs::path file = dir.Path() / "prefs.json";
    const fs::path abandoned = dir.Write("prefs.json.tmpAbC123", "{\"half");
    const fs::path beingWritten = dir.Write("prefs.json.tmpLive00", "{");
    const fs::path other = dir.Write("prefs.json.tmp.note", "mine");
    int held = ::open(beingWritten.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);  // another writer, still alive

    EXPECT_TRUE(PrefsStore(file).SetInt("Ingame", 2));
    EXPECT_FALSE(fs::exists(abandoned));
    EXPECT_TRUE(fs::exists(beingWritten));
    EXPECT_TRUE(fs::exists(other));
    ::close(held);
}
