// Kills the torture driver (PrefsTortureDriver.cpp) with SIGKILL at random moments, at least
// 200 times, and after every kill checks what a restarted game would find: the file opens
// without being moved aside, every balance the driver reported as saved is there, and the
// balance, the plain counter and the note written in the same batch agree.
#include "services/prefs/PlainPrefs.h"
#include "services/prefs/PrefsTestSupport.h"
#include "services/prefs/PrefsTortureNote.h"
#include "services/prefs/SecurePrefs.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using services::PlainPrefs;
using services::PrefsStorage;
using services::SecurePrefs;

namespace prefs_test {
namespace {

constexpr int kills = 200;
constexpr int startingCoins = 10;

using Clock = std::chrono::steady_clock;

// One run of the driver; a run left behind by a failed assertion is killed and reaped.
struct Driver {
    pid_t pid = -1;
    int output = -1;
    std::string pending; // a line not yet complete
    int lastAcknowledged = -1;
    int lines = 0;

    Driver() = default;
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;
    ~Driver() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (output >= 0) {
            ::close(output);
        }
    }

    bool Start(const std::string& program, const std::filesystem::path& dataDir) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        std::string dirText = dataDir.string();
        char* argv[] = {const_cast<char*>(program.c_str()), dirText.data(), nullptr};
        bool started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        output = ends[0];
        if (!started) {
            pid = -1;
        }
        return started;
    }

    // Waits until `deadline` for output and reads what is there; false at its end.
    bool ReadSome(Clock::time_point deadline) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd ready{output, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(std::max<std::int64_t>(0, left.count()))) <= 0) {
            return true;
        }
        char buffer[4096];
        ssize_t got = ::read(output, buffer, sizeof buffer);
        if (got <= 0) {
            return false;
        }
        pending.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            lastAcknowledged = std::stoi(pending.substr(0, end));
            ++lines;
            pending.erase(0, end + 1);
        }
        return true;
    }

    void ReadUntil(Clock::time_point deadline) {
        while (Clock::now() < deadline && ReadSome(deadline)) {
        }
    }

    // SIGKILL, then everything it printed before it died; the wait status.
    int Kill() {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        while (ReadSome(Clock::now() + std::chrono::seconds(5))) {
        }
        return status;
    }
};

TEST(PrefsTortureTest, AcknowledgedCreditsSurviveSigkillAtRandomMoments) {
#ifndef KISAH_PREFS_TORTURE_DRIVER
    GTEST_SKIP() << "kisah_prefs_torture is not built: tests/services/prefs/CMakeLists.txt is "
                    "not included";
#else
    const std::string program = KISAH_PREFS_TORTURE_DRIVER;
    const std::filesystem::path dir = MakeTempDir("kisah-prefs-torture");
    SCOPED_TRACE("data directory " + dir.string() + " (kept when the test fails)");
    std::mt19937 random(std::random_device{}());
    int durable = startingCoins; // the balance the last check found
    int earlyKills = 0;
    int acknowledgedTotal = 0;
    std::chrono::microseconds startup{20000}; // learnt from the runs, for early kills
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning); // errors still show

    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Driver driver;
        ASSERT_TRUE(driver.Start(program, dir));
        auto started = Clock::now();
        // A quarter of the kills land while the driver is still opening the store (making
        // its key, recovering the log); the rest at a random moment of its credit loop.
        if (std::uniform_int_distribution<int>(0, 3)(random) == 0) {
            ++earlyKills;
            auto wait = std::uniform_int_distribution<std::int64_t>(0, startup.count())(random);
            driver.ReadUntil(started + std::chrono::microseconds(wait));
        } else {
            auto deadline = started + std::chrono::seconds(20);
            while (driver.lines == 0 && Clock::now() < deadline && driver.ReadSome(deadline)) {
            }
            ASSERT_GT(driver.lines, 0) << "the driver acknowledged nothing";
            startup = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
            auto wait = std::uniform_int_distribution<int>(0, 15000)(random);
            driver.ReadUntil(Clock::now() + std::chrono::microseconds(wait));
        }
        int status = driver.Kill();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the driver ended by itself, status " << status;
        acknowledgedTotal += driver.lines;

        std::uint64_t mark = engine::Log::LastSequence();
        ASSERT_TRUE(PrefsStorage::Open({.dataDir = dir}));
        int coins = 0;
        {
            SecurePrefs::EncryptScope enciphered;
            coins = SecurePrefs::GetInt("coins", startingCoins);
        }
        int count = PlainPrefs::GetInt("torture_count", 0);
        std::string note = PlainPrefs::GetString("torture_note", "");
        bool decipherFailed = PrefsStorage::HadDecipherFailure();
        bool keyLost = PrefsStorage::KeyFileWasMissing();
        PrefsStorage::Close(false);
        for (const engine::LogLine& line : engine::Log::Since(mark)) {
            ASSERT_EQ(line.level == engine::LogLevel::Error, false) << line.text;
        }
        for (const std::string& name : FileNames(dir)) {
            ASSERT_EQ(name.find("damaged"), std::string::npos) << name;
        }
        ASSERT_FALSE(decipherFailed);
        ASSERT_FALSE(keyLost);
        int floor = std::max(durable, driver.lastAcknowledged);
        ASSERT_GE(coins, floor) << "an acknowledged credit was lost";
        ASSERT_LE(coins, floor + 1) << "at most the one credit in flight may land unacknowledged";
        ASSERT_EQ(count, coins - startingCoins) << "the batch did not land whole";
        ASSERT_EQ(note, TortureNote(count)) << "the note does not match its counter";
        durable = coins;
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    RecordProperty("kills", kills);
    RecordProperty("early_kills", earlyKills);
    RecordProperty("acknowledged_credits", acknowledgedTotal);
    std::printf("prefs torture: %d kills (%d while opening), %d acknowledged credits, final "
                "balance %d, no failures\n",
                kills, earlyKills, acknowledgedTotal, durable);
#endif
}

} // namespace
} // namespace prefs_test
