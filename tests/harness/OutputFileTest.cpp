// The harness's output files (the QA report, the solver's taps): a write that fails says why
// and leaves the old file as it was.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "harness/OutputFile.h"
#include "tests/support/ScratchDir.h"

namespace {

// A file that cannot be opened reads as an empty string, so comparing it with expected content
// fails instead of throwing.
std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Files this process writes may hold at most `bytes` while alive: a write past it fails
/// with EFBIG, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // Passing the limit raises SIGXFSZ, which by default kills the process; ignored, the write
        // returns EFBIG instead. This must precede lowering the limit.
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        // Only the soft limit drops. The hard limit stays, so the destructor can raise the soft
        // one again without privileges.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }

private:
    rlimit old_{};
    void (*oldSignal_)(int) = nullptr;
};

TEST(OutputFile, AFullDiskIsAnErrorWithItsReason) {
    std::string error;
    // On Linux each write to /dev/full fails with ENOSPC, which gives the exact message below.
    EXPECT_FALSE(WriteOutputFile("/dev/full", "{}\n", error));
    EXPECT_EQ(error, "cannot write /dev/full: No space left on device");
    testsupport::ScratchDir dir;
    const std::string missing = (dir.Path() / "no/such/folder/report.json").string();
    EXPECT_FALSE(WriteOutputFile(missing, "{}\n", error));
    EXPECT_EQ(error.rfind("cannot write " + missing + ": ", 0), 0u) << error;
}

TEST(OutputFile, AFailedWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
    testsupport::ScratchDir dir;
    const auto report = dir.Write("report.json", "{\"old\": true}\n");
    std::string error;
    {
        // The limit covers the whole process, so the scope ends before anything else is written.
        // 4096 bytes cannot fit in 64.
        FileSizeLimit limit(64);
        EXPECT_FALSE(WriteOutputFile(report.string(), std::string(4096, 'x'), error));
    }
    EXPECT_EQ(error.rfind("cannot write " + report.string() + ": ", 0), 0u) << error;
    EXPECT_EQ(Read(report), "{\"old\": true}\n");
    // Just the report may remain; a leftover temporary file would make this 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);

    // The same path must work again once the limit is lifted.
    ASSERT_TRUE(WriteOutputFile(report.string(), "{\"new\": true}\n", error)) << error;
    EXPECT_EQ(Read(report), "{\"new\": true}\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(OutputFile, ALinkStaysAndTheFileItNamesIsReplaced) {
    testsupport::ScratchDir dir;
    const auto real = dir.Write("real.json", "old");
    const auto link = dir.Path() / "link.json";
    std::filesystem::create_symlink(real, link);
    std::string error;
    ASSERT_TRUE(WriteOutputFile(link.string(), "new", error)) << error;
    // Renaming a new file over the link's own path would turn the link into a plain file and leave
    // real.json old.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Read(real), "new");
}

}  // namespace
