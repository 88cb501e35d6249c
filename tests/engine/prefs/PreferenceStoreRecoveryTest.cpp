// A damaged save database: the game still starts, keeps every key that reads, and the damaged file is
// kept aside untouched.
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using engine::Log;
using engine::LogLevel;
using engine::PreferenceStore;
namespace fs = std::filesystem;

namespace
{
std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

class PreferenceStoreRecoveryTest : public testing::Test
{
protected:
    fs::path dir;
    std::map<std::string, std::string> written; // key -> string value
    std::string intact;                         // the healthy file's bytes

    void SetUp() override
    {
        Log::SetEcho(false);
        std::string pattern = (fs::temp_directory_path() / "prefs-recovery-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // Enough keys to fill several pages, so one bad page loses only part of them.
        ASSERT_TRUE(PreferenceStore::Open(dir));
        for (int i = 0; i < 400; ++i)
        {
            std::string key = "key" + std::to_string(1000 + i);
            std::string value = "value of " + key + std::string(40, 'v');
            PreferenceStore::SetString(key, value);
            written[key] = value;
        }
        PreferenceStore::SetInt("GameLevel", 37);
        PreferenceStore::Close(); // checkpoints the log into the file
        intact = ReadFile(File());
        ASSERT_GT(intact.size(), 8u * 4096u);
        ASSERT_FALSE(fs::exists(dir / "prefs.sqlite3-wal"));
        Log::Clear();
    }
    void TearDown() override
    {
        PreferenceStore::Close();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path File() const { return dir / "prefs.sqlite3"; }
    /// The bytes of a sound SQLite file whose table "prefs" has columns of its own.
    std::string ForeignDatabase() const
    {
        const fs::path other = dir / "other.sqlite3";
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(
            sqlite3_exec(db, "CREATE TABLE prefs (key TEXT, amount REAL); INSERT INTO prefs VALUES ('a', 1)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
        std::string bytes = ReadFile(other);
        fs::remove(other);
        return bytes;
    }
    std::vector<fs::path> Aside() const
    {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("prefs.sqlite3.damaged-", 0) == 0)
                found.push_back(e.path());
        return found;
    }
    /// Every kept key holds what was written; returns how many of the written keys were kept.
    int CheckKeptValues()
    {
        int kept = 0;
        for (const auto& [key, value] : PreferenceStore::All())
        {
            if (key == "after") continue; // written by the test after the recovery
            if (key == "GameLevel")
            {
                EXPECT_EQ(std::get<int>(value), 37);
                continue;
            }
            auto it = written.find(key);
            if (it == written.end())
            {
                ADD_FAILURE() << "a key that was never written: " << key;
                continue;
            }
            EXPECT_EQ(std::get<std::string>(value), it->second) << key;
            ++kept;
        }
        return kept;
    }
};
} // namespace

TEST_F(PreferenceStoreRecoveryTest, ADamagedFileIsMovedAsideTheReadableKeysAreKeptAndTheStoreOpens)
{
    struct Case
    {
        const char* name;
        std::function<std::string(std::string)> damage;
        int minKept; // of 400
        // A file SQLite could open has had its journal mode switched (two header bytes) before the fault.
        bool byteForByte = true;
    };
    const Case cases[] = {
        // A shortened file may cut off the pages every look-up passes through: nothing is readable then.
        {"cut to its first half", [](const std::string& b) { return b.substr(0, b.size() / 2); }, 0},
        {"its last page cut off", [](const std::string& b) { return b.substr(0, b.size() - 4096); }, 200},
        {"cut inside the header", [](const std::string& b) { return b.substr(0, 60); }, 0},
        {"header magic flipped",
         [](std::string b)
         {
             b[3] ^= 0x5A;
             return b;
         },
         0},
        {"a leaf page scrambled",
         [](std::string b)
         {
             for (size_t i = size_t{4} * 4096; i < size_t{4} * 4096 + 64; ++i)
                 b[i] = static_cast<char>(b[i] ^ 0xA5);
             return b;
         },
         200},
        {"the last page zeroed",
         [](const std::string& b) { return b.substr(0, b.size() - 4096) + std::string(4096, '\0'); }, 200},
        {"junk", [](const std::string& b) { return std::string(b.size(), 'J'); }, 0},
        // SQLite refuses a schema format it does not know ("unsupported file format") before any read.
        {"an unknown schema format number",
         [](std::string b)
         {
             b.replace(47, 1, 1, static_cast<char>(46)); // the last byte of the big-endian number
             return b;
         },
         0},
        // A database whose "prefs" table is not the store's (the fuzzer's find): no statement prepares.
        {"a prefs table of other columns", [this](const std::string&) { return ForeignDatabase(); }, 0,
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const fs::path& p : Aside())
            fs::remove(p);
        const std::string damaged = c.damage(intact);
        WriteFile(File(), damaged);
        Log::Clear();

        ASSERT_TRUE(PreferenceStore::Open(dir));
        ASSERT_TRUE(PreferenceStore::IsOpen());
        EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
        EXPECT_EQ(Log::Count(LogLevel::Error), 0);
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, "damaged"));
        std::optional<PreferenceStore::Recovery> r = PreferenceStore::LastRecovery();
        ASSERT_TRUE(r.has_value());
        EXPECT_TRUE(PreferenceStore::TakeRecoveryNotice());
        EXPECT_FALSE(PreferenceStore::TakeRecoveryNotice()); // told once

        // The damaged file is kept, byte for byte, under its dated name.
        std::vector<fs::path> aside = Aside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(r->movedTo, aside[0]);
        if (c.byteForByte)
            EXPECT_EQ(ReadFile(aside[0]), damaged);
        else
            EXPECT_NE(ReadFile(aside[0]).find("CREATE TABLE prefs (key TEXT, amount REAL)"),
                      std::string::npos);

        int kept = CheckKeptValues();
        EXPECT_GE(kept, c.minKept);
        EXPECT_EQ(static_cast<size_t>(r->keptKeys), PreferenceStore::All().size());
        // The fresh store works and keeps what was salvaged across a reopen.
        PreferenceStore::SetInt("after", 1);
        PreferenceStore::Close();
        Log::Clear();
        ASSERT_TRUE(PreferenceStore::Open(dir));
        EXPECT_FALSE(PreferenceStore::LastRecovery().has_value());
        EXPECT_EQ(PreferenceStore::GetInt("after", 0), 1);
        EXPECT_EQ(CheckKeptValues(), kept);
        EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
        PreferenceStore::Close();
    }
}

TEST_F(PreferenceStoreRecoveryTest, AHealthyFileIsNeitherMovedNorCopied)
{
    ASSERT_TRUE(PreferenceStore::Open(dir));
    EXPECT_FALSE(PreferenceStore::LastRecovery().has_value());
    EXPECT_FALSE(PreferenceStore::TakeRecoveryNotice());
    EXPECT_TRUE(Aside().empty());
    EXPECT_EQ(CheckKeptValues(), 400);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

TEST_F(PreferenceStoreRecoveryTest, AFolderThatRefusesTheFreshFileStillPlaysInMemory)
{
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    WriteFile(File(), std::string(intact.size(), 'J'));
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    ASSERT_TRUE(PreferenceStore::Open(dir));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "in memory"));
    PreferenceStore::SetInt("GameLevel", 2);
    EXPECT_EQ(PreferenceStore::GetInt("GameLevel", 1), 2);
    PreferenceStore::Close();
    fs::permissions(dir, fs::perms::owner_all);
}
