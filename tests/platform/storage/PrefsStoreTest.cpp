#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/FilePrefsStorage.h"
#include "platform/storage/PrefsStore.h"
#include "tests/support/MemoryPrefsStorage.h"
#include "tests/support/RunSelf.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "prefs_test_XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        file_ = dir_ / "data" / "prefs.json";  // "data" does not exist yet
    }
    void TearDown() override { fs::remove_all(dir_); }

    void WriteRaw(const std::string& text) {
        fs::create_directories(file_.parent_path());
        std::ofstream(file_, std::ios::binary) << text;
    }
    std::string ReadRaw() const {
        std::ifstream in(file_, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::vector<std::string> FilesIn(const fs::path& d) const {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(d)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
    fs::path file_;
};

TEST_F(PrefsStoreTest, ValuesWrittenThroughAreReadByTheNextStoreWithTheirKind) {
    {
        PrefsStore p(file_);
        EXPECT_FALSE(p.HasKey("Ingame"));
        EXPECT_EQ(p.GetInt("Ingame", 1), 1);
        EXPECT_TRUE(p.SetInt("Ingame", 12));  // creates the missing directory
        EXPECT_TRUE(p.SetFloat("Volume", 0.1f));
        EXPECT_TRUE(p.SetString("Name", "Zo\xc3\xab \"quoted\"\n"));
        EXPECT_TRUE(p.SetInt("Gone", 5));
        EXPECT_TRUE(p.DeleteKey("Gone"));
        // No Save(): each Set has reached the file already.
    }
    PrefsStore q(file_);
    EXPECT_EQ(q.GetInt("Ingame"), 12);
    EXPECT_EQ(q.GetFloat("Volume"), 0.1f);  // bit-exact round trip
    EXPECT_EQ(q.GetString("Name"), "Zo\xc3\xab \"quoted\"\n");
    EXPECT_FALSE(q.HasKey("Gone"));

    // Kinds are kept: a getter of another kind returns its default.
    EXPECT_EQ(q.GetFloat("Ingame", -1.0f), -1.0f);
    EXPECT_EQ(q.GetString("Ingame", "d"), "d");
    EXPECT_EQ(q.GetInt("Volume", -1), -1);
    EXPECT_EQ(q.GetInt("Name", -1), -1);
    // Whole floats and extreme ints stay what they were.
    EXPECT_TRUE(q.SetFloat("Whole", 3.0f));
    EXPECT_TRUE(q.SetInt("Min", INT_MIN));
    EXPECT_TRUE(q.SetInt("Ingame", INT_MAX));
    PrefsStore r(file_);
    EXPECT_EQ(r.GetFloat("Whole"), 3.0f);
    EXPECT_EQ(r.GetInt("Whole", -1), -1);
    EXPECT_EQ(r.GetInt("Min"), INT_MIN);
    EXPECT_EQ(r.GetInt("Ingame"), INT_MAX);

    EXPECT_TRUE(r.DeleteAll());
    EXPECT_FALSE(PrefsStore(file_).HasKey("Ingame"));
}

struct BadFile {
    const char* name;
    std::string contents;
    nlohmann::json kept = nlohmann::json::object();  // entries of another kind that stay
};

// Damaged contents: every one of these reads as "no stage saved" and the next write leaves a
// clean object.
const std::vector<BadFile>& DamagedContents() {
    static const std::vector<BadFile> cases = {
        {"empty", ""},
        {"half written", "{\n\t\"Ingame\": 3,\n\t\"Vol"},
        {"not json", "Ingame=3"},
        {"binary", std::string("\xff\xfe\0\x01{", 5)},
        {"array", "[3]"},
        {"number", "3"},
        {"null", "null"},
        {"string in place of int", R"({"Ingame": "3"})", {{"Ingame", "3"}}},
        {"float in place of int", R"({"Ingame": 3.5})", {{"Ingame", 3.5}}},
        {"bool", R"({"Ingame": true})"},
        {"null value", R"({"Ingame": null})"},
        {"nested object", R"({"Ingame": {"v": 3}})"},
        {"int too large", R"({"Ingame": 99999999999})"},
        {"int too small", R"({"Ingame": -99999999999})"},
        {"float out of range", R"({"Ingame": 1e300})"},
    };
    return cases;
}

TEST_F(PrefsStoreTest, DamagedFilesReadAsDefaultAndAreReplacedByTheNextWrite) {
    for (const auto& c : DamagedContents()) {
        SCOPED_TRACE(c.name);
        WriteRaw(c.contents);
        LogCapture log;
        PrefsStore p(file_);
        EXPECT_EQ(p.GetInt("Ingame", -1), -1);
        EXPECT_EQ(log.Entries().empty(), !c.kept.empty()) << "only damage is reported";
        EXPECT_TRUE(p.SetInt("Next", 7));
        auto expected = c.kept;
        expected["Next"] = 7;
        EXPECT_EQ(nlohmann::json::parse(ReadRaw(), nullptr, false), expected) << ReadRaw();
    }
}

// The contents of every NAME.broken-* file beside `file`.
std::multiset<std::string> KeptAside(const fs::path& file) {
    std::multiset<std::string> kept;
    const std::string prefix = file.filename().string() + ".broken-";
    for (auto& e : fs::directory_iterator(file.parent_path())) {
        if (e.path().filename().string().rfind(prefix, 0) != 0) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        kept.insert(ss.str());
    }
    return kept;
}

TEST_F(PrefsStoreTest, ADamagedFileIsKeptAsideOnceSaidAndNeverWrittenOver) {
    const std::string oversized = R"({"Ingame": 7, "TotalCoins": 40, "Pad": ")" +
                                  std::string(PrefsStore::kMaxFileBytes, 'x') + "\"}";
    const std::string damaged[] = {R"({"Ingame": 7, "TotalCoins": 4)", "Ingame=7", "[7]",
                                   oversized};
    std::multiset<std::string> expected;
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(bytes.substr(0, 40));
        WriteRaw(bytes);
        LogCapture log;
        PrefsStore p(file_);
        EXPECT_FALSE(p.HasKey("Ingame"));
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_TRUE(log.Contains("kept as " + file_.string() + ".broken-"))
            << log.Entries()[0].text;
        EXPECT_TRUE(p.SetInt("SoundOn", 0));
        EXPECT_EQ(log.Entries().size(), 1u) << "said once";
        // Every damaged file so far lies beside the live one, each with its own bytes, also
        // those set aside within the same second.
        expected.insert(bytes);
        EXPECT_EQ(KeptAside(file_), expected);
        EXPECT_EQ(nlohmann::json::parse(ReadRaw()), nlohmann::json({{"SoundOn", 0}}));
    }
}

TEST_F(PrefsStoreTest, GoodEntriesSurviveNextToBadOnes) {
    WriteRaw(R"({"Ingame": 5, "Volume": 0.5, "Name": "a", "Junk": [1, 2], "Flag": false})");
    PrefsStore p(file_);
    EXPECT_EQ(p.GetInt("Ingame"), 5);
    EXPECT_EQ(p.GetFloat("Volume"), 0.5f);
    EXPECT_EQ(p.GetString("Name"), "a");
    EXPECT_FALSE(p.HasKey("Junk"));
    EXPECT_TRUE(p.SetInt("Ingame", 6));
    auto doc = nlohmann::json::parse(ReadRaw());
    EXPECT_EQ(doc, nlohmann::json({{"Ingame", 6}, {"Volume", 0.5}, {"Name", "a"}}));
}

TEST_F(PrefsStoreTest, NoTempFileLingersAfterWritesOrAFailedWrite) {
    PrefsStore p(file_);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(p.SetInt("Ingame", i));
    EXPECT_EQ(FilesIn(file_.parent_path()),
              (std::vector<std::string>{"prefs.json", "prefs.json.lock"}));

    // A directory where the file should be: the rename fails, the temp file must go.
    fs::path blocked = dir_ / "blocked" / "prefs.json";
    fs::create_directories(blocked / "inside");
    std::string error;
    EXPECT_FALSE(FilePrefsStorage(blocked).Write("{}", error));
    EXPECT_NE(error.find("rename failed"), std::string::npos) << error;
    EXPECT_EQ(FilesIn(blocked.parent_path()), std::vector<std::string>{"prefs.json"});
    // The store does not even try: what is there cannot be read as a file.
    LogCapture log;
    PrefsStore q(blocked);
    EXPECT_FALSE(q.SetInt("Ingame", 1));
    EXPECT_EQ(q.GetInt("Ingame"), 1);
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
}

TEST_F(PrefsStoreTest, UnwritablePlaceKeepsValuesInMemoryLogsOnceAndRetries) {
    fs::path obstacle = dir_ / "obstacle";
    std::ofstream(obstacle) << "a regular file";
    fs::path file = obstacle / "sub" / "prefs.json";  // a directory under a regular file

    LogCapture log;
    PrefsStore p(file);
    EXPECT_FALSE(p.SetInt("Ingame", 4));
    EXPECT_FALSE(p.SetString("Name", "x"));
    EXPECT_FALSE(p.Save());
    EXPECT_EQ(p.GetInt("Ingame"), 4);
    EXPECT_EQ(p.GetString("Name"), "x");
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains("could not save"));

    // Once the place can be written again, Save writes everything that was kept.
    fs::remove(obstacle);
    EXPECT_TRUE(p.Save());
    PrefsStore q(file);
    EXPECT_EQ(q.GetInt("Ingame"), 4);
    EXPECT_EQ(q.GetString("Name"), "x");

    // A store without any path (no HOME) works from memory and says it could not save.
    PrefsStore mem{fs::path()};
    EXPECT_FALSE(mem.SetInt("Ingame", 2));
    EXPECT_EQ(mem.GetInt("Ingame"), 2);
}

TEST_F(PrefsStoreTest, ValuesJsonCannotHoldAreRefusedAndTheOldValueStays) {
    PrefsStore p(file_);
    ASSERT_TRUE(p.SetFloat("Volume", 0.5f));
    ASSERT_TRUE(p.SetString("Name", "ok"));
    EXPECT_FALSE(p.SetFloat("Volume", std::nanf("")));
    EXPECT_FALSE(p.SetFloat("Volume", INFINITY));
    EXPECT_FALSE(p.SetString("Name", "bad \xff utf-8"));
    EXPECT_FALSE(p.SetInt("bad \xc3 key", 1));
    EXPECT_EQ(p.GetFloat("Volume"), 0.5f);
    EXPECT_EQ(p.GetString("Name"), "ok");
    PrefsStore q(file_);
    EXPECT_EQ(q.GetFloat("Volume"), 0.5f);
    EXPECT_EQ(q.GetString("Name"), "ok");
}

// --- The same store over another storage -------------------------------------------------
// What the store promises does not depend on the file: over a storage in memory (the shape of
// the browser's) values keep their kinds across "launches", damage reads as empty, and a
// refused write keeps the value, warns once and is retried.

TEST(PrefsStoreOverMemory, ValuesOutliveTheStoreWithTheirKindsAndOnlyChangesWrite) {
    auto cell = std::make_shared<testsupport::MemoryPrefsStorage::Cell>();
    auto open = [&cell] {
        return PrefsStore(std::make_unique<testsupport::MemoryPrefsStorage>(cell));
    };
    {
        PrefsStore p = open();
        EXPECT_FALSE(p.HasKey("Ingame"));
        EXPECT_TRUE(p.SetInt("Ingame", 12));
        EXPECT_TRUE(p.SetFloat("Volume", 0.1f));
        EXPECT_TRUE(p.SetString("Name", "Zo\xc3\xab"));
        EXPECT_TRUE(p.SetInt("Ingame", 12));  // no change: no write
        EXPECT_EQ(cell->writes, 3);
        EXPECT_TRUE(p.Path().empty());  // not a file
    }
    PrefsStore q = open();
    EXPECT_EQ(q.GetInt("Ingame"), 12);
    EXPECT_EQ(q.GetFloat("Volume"), 0.1f);
    EXPECT_EQ(q.GetString("Name"), "Zo\xc3\xab");
    EXPECT_EQ(q.GetFloat("Ingame", -1.0f), -1.0f);
    EXPECT_TRUE(q.DeleteAll());
    EXPECT_EQ(nlohmann::json::parse(*cell->bytes), nlohmann::json::object());
}

TEST(PrefsStoreOverMemory, DamagedContentsReadAsDefaultAndAreReplacedByTheNextWrite) {
    for (const auto& c : DamagedContents()) {
        SCOPED_TRACE(c.name);
        auto storage = std::make_unique<testsupport::MemoryPrefsStorage>();
        auto cell = storage->Saved();
        cell->bytes = c.contents;
        LogCapture log;
        PrefsStore p(std::move(storage));
        EXPECT_EQ(p.GetInt("Ingame", -1), -1);
        EXPECT_EQ(log.Entries().empty(), !c.kept.empty()) << "only damage is reported";
        EXPECT_TRUE(p.SetInt("Next", 7));
        auto expected = c.kept;
        expected["Next"] = 7;
        EXPECT_EQ(nlohmann::json::parse(*cell->bytes, nullptr, false), expected) << *cell->bytes;
    }
    // Too much to be ours, or a storage that will not hand its contents out: empty, one warning.
    for (bool tooLarge : {true, false}) {
        auto storage = std::make_unique<testsupport::MemoryPrefsStorage>();
        storage->Saved()->bytes =
            tooLarge ? std::string(PrefsStore::kMaxFileBytes + 1, ' ') : "{\"Ingame\": 4}";
        storage->Saved()->unreadable = !tooLarge;
        LogCapture log;
        PrefsStore p(std::move(storage));
        EXPECT_FALSE(p.HasKey("Ingame"));
        EXPECT_EQ(log.Entries().size(), 1u);
    }
}

TEST(PrefsStoreOverMemory, ARefusedWriteKeepsTheValueWarnsOnceAndIsRetried) {
    auto storage = std::make_unique<testsupport::MemoryPrefsStorage>();
    auto cell = storage->Saved();
    cell->refuseWrites = true;
    LogCapture log;
    PrefsStore p(std::move(storage));
    EXPECT_FALSE(p.SetInt("Ingame", 4));
    EXPECT_FALSE(p.SetString("Name", "x"));
    EXPECT_FALSE(p.Save());
    EXPECT_EQ(p.GetInt("Ingame"), 4);
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains("could not save memory"));
    EXPECT_FALSE(cell->bytes.has_value());

    cell->refuseWrites = false;
    EXPECT_TRUE(p.Save());
    EXPECT_EQ(nlohmann::json::parse(*cell->bytes), nlohmann::json({{"Ingame", 4}, {"Name", "x"}}));
}

TEST(PrefsStoreOverMemory, ContentsThatCannotBeReadAreNotWrittenOverAndWinOnceReadable) {
    const std::string progress = R"({"Ingame": 15, "TotalCoins": 90})";
    auto storage = std::make_unique<testsupport::MemoryPrefsStorage>();
    auto cell = storage->Saved();
    cell->bytes = progress;
    cell->unreadable = true;  // a read that failed (EIO, EACCES): the bytes may be fine
    LogCapture log;
    PrefsStore p(std::move(storage));
    EXPECT_FALSE(p.HasKey("Ingame"));
    // This run starts from the defaults: it clears stage 1 and turns the sound off.
    EXPECT_FALSE(p.SetInt("Ingame", 2));
    EXPECT_FALSE(p.SetInt("SoundOn", 0));
    EXPECT_EQ(p.GetInt("Ingame"), 2);
    EXPECT_EQ(cell->bytes, progress);
    EXPECT_EQ(cell->writes, 0);
    EXPECT_TRUE(cell->setAside.empty()) << "what could not be read is not damaged";
    EXPECT_EQ(log.Entries().size(), 1u);

    // The error passes: the saved progress wins, this run's switch fills the key it lacked.
    cell->unreadable = false;
    EXPECT_TRUE(p.Save());
    EXPECT_EQ(nlohmann::json::parse(*cell->bytes),
              nlohmann::json({{"Ingame", 15}, {"TotalCoins", 90}, {"SoundOn", 0}}));
    EXPECT_EQ(p.GetInt("Ingame"), 15);
    // From then on, changes are saved as any other.
    EXPECT_TRUE(p.SetInt("Ingame", 16));
    EXPECT_EQ(nlohmann::json::parse(*cell->bytes)["Ingame"], 16);
}

TEST(PrefsStoreOverMemory, DamageThatCannotBeKeptAsideIsNotWrittenOver) {
    auto storage = std::make_unique<testsupport::MemoryPrefsStorage>();
    auto cell = storage->Saved();
    cell->bytes = R"({"Ingame": 15, "Tot)";
    cell->refuseWrites = true;  // refuses the move as well
    LogCapture log;
    PrefsStore p(std::move(storage));
    EXPECT_FALSE(p.SetInt("Ingame", 2));
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(cell->bytes, R"({"Ingame": 15, "Tot)");
    cell->refuseWrites = false;
    EXPECT_TRUE(p.Save());
    EXPECT_EQ(cell->setAside, std::vector<std::string>{R"({"Ingame": 15, "Tot)"});
    EXPECT_EQ(nlohmann::json::parse(*cell->bytes), nlohmann::json({{"Ingame", 2}}));
}

// Sets (or clears, for nullptr) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        had_ = std::getenv(name) != nullptr;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { had_ ? ::setenv(name_, old_.c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(PrefsStorePath, SettingThenXdgThenHome) {
    struct Case {
        const char* setting;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/x/p.json", "/xdg", "/home/u", "/x/p.json"},
        {"", "/xdg", "/home/u", "/xdg/sortpuzzle/prefs.json"},
        {nullptr, "relative/xdg", "/home/u", "/home/u/.local/share/sortpuzzle/prefs.json"},
        {nullptr, nullptr, "/home/u", "/home/u/.local/share/sortpuzzle/prefs.json"},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        ScopedEnv s("SP_PREFS_FILE", c.setting), x("XDG_DATA_HOME", c.xdg), h("HOME", c.home);
        EXPECT_EQ(FilePrefsStorage::DefaultPath("sortpuzzle"), fs::path(c.expected));
    }
    // The app's name is one folder: nothing else, and no name, gives no place at all.
    ScopedEnv s("SP_PREFS_FILE", nullptr), x("XDG_DATA_HOME", "/xdg");
    for (const char* name : {"", "..", "a/b", "../up"})
        EXPECT_EQ(FilePrefsStorage::DefaultPath(name), fs::path()) << name;
    EXPECT_EQ(FilePrefsStorage::DefaultPath("other-game"), fs::path("/xdg/other-game/prefs.json"));
}

// --- Two processes on one file ------------------------------------------------------------
// The test binary re-runs itself with a filter that selects only the probe below, which acts
// on PrefsStore::Default() (so the child also picks its path from SP_PREFS_FILE).

// Runs the probe on `file`; its output goes to `log`. Returns its exit code, -1 if it did not
// exit normally.
int RunProbe(const fs::path& file, const std::string& action, const fs::path& log) {
    return testsupport::RunSelf("PrefsProbe.DISABLED_Child",
                                {"SP_PREFS_FILE=" + file.string(), "SP_PREFS_PROBE=" + action},
                                {"SP_PREFS_"}, log);
}

TEST(PrefsProbe, DISABLED_Child) {
    const char* action = std::getenv("SP_PREFS_PROBE");
    ASSERT_NE(action, nullptr);
    PrefsStore& p = PrefsStore::Default();
    std::string a = action;
    if (a == "write") {
        EXPECT_TRUE(p.SetInt("Ingame", 21));
        EXPECT_TRUE(p.SetString("Name", "child"));
    } else {  // "read:N" expects stage N and the parent's float
        EXPECT_EQ(p.GetInt("Ingame", -1), std::atoi(a.c_str() + 5));
        EXPECT_EQ(p.GetFloat("Volume"), 0.75f);
    }
}

// Picks the default store as an app does at start-up ("named"), or never names one
// ("unnamed"), then writes through it.
TEST(PrefsProbe, DISABLED_App) {
    const char* action = std::getenv("SP_APP_PROBE");
    ASSERT_NE(action, nullptr);
    if (std::string(action) == "named") {
        ASSERT_TRUE(PrefsStore::UseDefault(FilePrefsStorage::ForApp("probe-app")));
        EXPECT_TRUE(PrefsStore::Default().SetInt("Ingame", 9));
        EXPECT_FALSE(PrefsStore::UseDefault(nullptr)) << "too late: the default store exists";
    } else {
        LogCapture quiet;  // it says it cannot save
        EXPECT_FALSE(PrefsStore::Default().SetInt("Ingame", 9));
        EXPECT_EQ(PrefsStore::Default().GetInt("Ingame"), 9);  // kept in memory
    }
}

TEST_F(PrefsStoreTest, TheAppsNameDecidesTheDataFolderOfTheDefaultStore) {
    const fs::path log = dir_ / "probe.log";
    auto run = [&](const char* action) {
        return testsupport::RunSelf("PrefsProbe.DISABLED_App",
                                    {"SP_APP_PROBE=" + std::string(action),
                                     "XDG_DATA_HOME=" + dir_.string(), "HOME=" + dir_.string()},
                                    {"SP_PREFS_", "SP_APP_"}, log);
    };
    ASSERT_EQ(run("named"), 0);
    EXPECT_EQ(PrefsStore(dir_ / "probe-app" / "prefs.json").GetInt("Ingame"), 9);
    fs::remove_all(dir_ / "probe-app");
    ASSERT_EQ(run("unnamed"), 0);
    EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{"probe.log"})
        << "an unnamed app writes nowhere";
}

TEST_F(PrefsStoreTest, FileThatCannotBeReadIsNotWrittenOver) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads a file of mode 000";
    WriteRaw(R"({"Ingame": 15})");
    fs::permissions(file_, fs::perms::none);
    LogCapture log;
    PrefsStore p(file_);
    EXPECT_FALSE(p.SetInt("SoundOn", 0));
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadRaw(), R"({"Ingame": 15})");
    EXPECT_TRUE(KeptAside(file_).empty());
    EXPECT_TRUE(p.Save());
    EXPECT_EQ(nlohmann::json::parse(ReadRaw()), nlohmann::json({{"Ingame", 15}, {"SoundOn", 0}}));
}

// Two sessions of the game on one file: each write merges into what the other saved.
TEST_F(PrefsStoreTest, TwoStoresOnOneFileKeepEachOthersKeys) {
    PrefsStore a(file_), b(file_);
    EXPECT_TRUE(a.SetInt("Ingame", 5));
    EXPECT_TRUE(a.SetInt("TotalCoins", 40));
    EXPECT_TRUE(b.SetInt("SoundOn", 0));  // b never read the stage
    EXPECT_EQ(b.GetInt("Ingame"), 5) << "b's write took in what a saved";
    EXPECT_TRUE(a.DeleteKey("TotalCoins"));
    EXPECT_TRUE(b.SetInt("MusicOn", 0));  // and does not bring a's deletion back
    EXPECT_TRUE(a.SetInt("Stars.1", 3));
    EXPECT_TRUE(b.SetInt("Stars.2", 2));
    // A reset in a deletes the matching keys b saved too.
    EXPECT_TRUE(a.DeleteWhere([](std::string_view k) { return k.rfind("Stars.", 0) == 0; }));
    EXPECT_TRUE(a.SetInt("Ingame", 6));
    EXPECT_EQ(nlohmann::json::parse(ReadRaw()),
              nlohmann::json({{"Ingame", 6}, {"SoundOn", 0}, {"MusicOn", 0}}));
    EXPECT_TRUE(b.DeleteAll());
    EXPECT_EQ(nlohmann::json::parse(ReadRaw()), nlohmann::json::object());
}

// Two processes writing their own keys at the same time lose none of each other's writes:
// the read and the write of each merge are one step under the file's lock.
TEST_F(PrefsStoreTest, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int kWrites = 60;
    ASSERT_TRUE(PrefsStore(file_).SetInt("Ingame", 1));
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            Log::SetEnabled(false);
            PrefsStore p(file_);
            const std::string key = c == 0 ? "TotalCoins" : "Stars.1";
            for (int i = 1; i <= kWrites; ++i)
                if (!p.SetInt(key, i)) ::_exit(3);
            ::_exit(0);
        }
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    PrefsStore q(file_);
    EXPECT_EQ(q.GetInt("Ingame"), 1);
    EXPECT_EQ(q.GetInt("TotalCoins"), kWrites);
    EXPECT_EQ(q.GetInt("Stars.1"), kWrites);
}

TEST_F(PrefsStoreTest, AValueWrittenByOneProcessIsReadByTheNext) {
    const fs::path log = dir_ / "probe.log";
    auto output = [&log] {
        std::ifstream in(log);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    ASSERT_EQ(RunProbe(file_, "write", log), 0) << output();
    {
        PrefsStore p(file_);
        EXPECT_EQ(p.GetInt("Ingame"), 21);
        EXPECT_EQ(p.GetString("Name"), "child");
        EXPECT_TRUE(p.SetInt("Ingame", 22));
        EXPECT_TRUE(p.SetFloat("Volume", 0.75f));
    }
    EXPECT_EQ(RunProbe(file_, "read:22", log), 0) << output();
    EXPECT_EQ(RunProbe(file_, "read:23", log), 1) << output();  // the probe really checks
}

}  // namespace

TEST(PrefsStoreOverMemory, DeleteWhereDropsTheMatchingKeysInOneWrite) {
    auto cell = std::make_shared<testsupport::MemoryPrefsStorage::Cell>();
    PrefsStore p(std::make_unique<testsupport::MemoryPrefsStorage>(cell));
    p.SetInt("Stars.1", 3);
    p.SetInt("Stars.12", 2);
    p.SetInt("SoundOn", 0);
    p.SetString("Stars", "no dot: not a stage's");
    const int before = cell->writes;
    EXPECT_TRUE(p.DeleteWhere([](std::string_view k) { return k.rfind("Stars.", 0) == 0; }));
    EXPECT_EQ(cell->writes, before + 1);
    PrefsStore again(std::make_unique<testsupport::MemoryPrefsStorage>(cell));
    EXPECT_FALSE(again.HasKey("Stars.1"));
    EXPECT_FALSE(again.HasKey("Stars.12"));
    EXPECT_EQ(again.GetInt("SoundOn", 1), 0);
    EXPECT_TRUE(again.HasKey("Stars"));
    EXPECT_TRUE(p.DeleteWhere([](std::string_view) { return false; }));
    EXPECT_EQ(cell->writes, before + 1) << "nothing deleted, nothing written";
}
