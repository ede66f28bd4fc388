/*
 * Gives the preference tests a throwaway directory, direct file and SQLite access, and a fixture
 * that resets what tests share. SetUp makes the directory, points the options at it and notes the
 * log position, but leaves the stores closed until a test calls Open. The stores, the fault
 * settings and the encryption switch are static, so a setting left behind by one test would reach
 * the next; TearDown puts them back.
 */
#include "services/prefs/PrefsTestSupport.h"

#include "services/prefs/PrefsFaultVfs.h"
#include "services/prefs/SecurePrefs.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sqlite3.h>

namespace prefs_test {

std::filesystem::path MakeTempDir(const std::string& prefix) {
    // mkdtemp writes the real name over the six X characters, so the pattern must be a writable
    // string and is itself the result.
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a temporary directory";
    }
    return pattern;
}

std::string ReadFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> FileNames(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void ExecSql(const std::filesystem::path& database, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* error = nullptr;
    int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // Copied before sqlite3_free releases it, and checked only after the close, because a failing
    // ASSERT returns at once and would leak the handle.
    std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(code, SQLITE_OK) << message << " in " << sql;
}

std::string QuerySql(const std::filesystem::path& database, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            // Asking for the blob turns a stored integer into its text, so 10 comes back as "10".
            // A zero-length or NULL value gives a null pointer, hence the size guard.
            const void* bytes = sqlite3_column_blob(statement, 0);
            int size = sqlite3_column_bytes(statement, 0);
            result.assign(static_cast<const char*>(bytes), bytes != nullptr ? size : 0);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

void PrefsTest::SetUp() {
    dir = MakeTempDir("kisah-prefs");
    options.dataDir = dir;
    logMark = engine::Log::LastSequence();
    services::SecurePrefs::SetEncryptValues(false);
}

void PrefsTest::TearDown() {
    // The database has to be closed before its directory is removed.
    services::PrefsStorage::Close(false);
    services::PrefsFaultVfs::LimitWrites(std::nullopt);
    services::PrefsFaultVfs::OpenReadOnly(false);
    services::SecurePrefs::SetEncryptValues(false);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

bool PrefsTest::Open() {
    return services::PrefsStorage::Open(options);
}

void PrefsTest::Reopen(bool saveFirst) {
    services::PrefsStorage::Close(saveFirst);
    ASSERT_TRUE(Open());
}

std::vector<std::string> PrefsTest::LogLines(const std::string& text) const {
    std::vector<std::string> lines;
    for (const engine::LogLine& line : engine::Log::Since(logMark)) {
        if (line.text.find(text) != std::string::npos) {
            lines.push_back(line.text);
        }
    }
    return lines;
}

} // namespace prefs_test
