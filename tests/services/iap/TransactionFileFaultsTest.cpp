// The purchase service's file under the faults the preference database meets: a file of the
// wrong kind in its place, cut to nothing, and the mode of what it writes.
#include "services/iap/TransactionFile.h"
#include "support/TestWorld.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using services::iap::TransactionFile;
using services::iap::TransactionRecord;

namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder named after the process id, so test processes running side by
// side do not share one.
class TransactionFileFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kisah-iap-faults-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::vector<std::string> Aside() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (name.find(".damaged-") != std::string::npos) {
                names.push_back(name);
            }
        }
        return names;
    }
    fs::path dir;
};

TEST_F(TransactionFileFaultsTest, AFileOfTheWrongKindOrCutToNothingIsSetAsideNotWaitedOn) {
    testing_support::QuietLog quiet;
    TransactionFile file(dir);
    // The unary plus turns each lambda into a plain function pointer. Without it the three would
    // have different types and the list's type could not be deduced.
    const auto spoilers = {
        +[](const fs::path& p) { ::mkfifo(p.c_str(), 0600); },
        +[](const fs::path& p) { std::ofstream(p).flush(); },
        +[](const fs::path& p) { fs::create_symlink("/etc/hostname", p); },
    };
    std::size_t expectedAside = 0;
    for (auto spoil : spoilers) {
        spoil(file.Path());
        const auto began = std::chrono::steady_clock::now();
        EXPECT_EQ(file.Load(), TransactionRecord{});
        // Opening a FIFO to read normally waits for a writer, so a load that returns within the
        // bound did not wait for one.
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5));
        // Looks at the name itself, because following a leftover link would report on
        // /etc/hostname instead.
        EXPECT_FALSE(fs::exists(fs::symlink_status(file.Path())));
        // Nothing empties the folder between spoilers, so the count runs 1, 2, 3.
        EXPECT_EQ(Aside().size(), ++expectedAside) << "kept";
    }
}

TEST_F(TransactionFileFaultsTest, WhatItWritesOnlyItsOwnerMayRead) {
    // With no mask the mode comes from the writer alone. The mask is put back before the first
    // assertion that can end the test.
    const mode_t previous = ::umask(0);
    TransactionFile file(dir);
    TransactionRecord record;
    record.serial = 3;
    const bool saved = file.Save(record);
    ::umask(previous);
    ASSERT_TRUE(saved);
    struct stat info {};
    ASSERT_EQ(::stat(file.Path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(file.Load(), record);
}

} // namespace
