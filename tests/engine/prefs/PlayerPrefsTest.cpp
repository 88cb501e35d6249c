/*
 * Tests the static key-value store against a real SQLite file in a temporary folder. The fixture
 * opens the store in a fresh "save" folder for each test and closes it before the folder is
 * deleted, since the store is shared by the whole process. Several tests open a second SQLite
 * connection to the same file, either to see what has really been committed or to plant rows the
 * setters would not write. The last group does without the fixture, because it covers failed opens
 * and use with no store open. Expected errors and warnings are counted through the log, which is
 * cleared beforehand.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/Log.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <sqlite3.h>
#include <string>

using engine::Log;
using engine::LogLevel;
using engine::PlayerPrefs;
namespace fs = std::filesystem;

namespace
{
// mkdtemp fills in the X characters in place, so it needs a writable buffer, and its result points
// into that buffer. The path is copied out before the string dies. An empty path means the folder
// could not be made.
fs::path MakeTempDir()
{
    std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    return made ? fs::path(made) : fs::path();
}

class PlayerPrefsTest : public ::testing::Test
{
protected:
    fs::path dir;

    void SetUp() override
    {
        Log::SetEcho(false);
        Log::Clear();
        dir = MakeTempDir();
        ASSERT_FALSE(dir.empty());
        ASSERT_TRUE(PlayerPrefs::Open(dir / "save"));
    }
    void TearDown() override
    {
        PlayerPrefs::Close();
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Forces later reads to come from the file. A failed ASSERT here leaves only this helper, not
    // the test that called it.
    void Reopen()
    {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(dir / "save"));
    }
    fs::path File() const { return dir / "save" / "prefs.sqlite3"; }
};

TEST_F(PlayerPrefsTest, OpenCreatesTheStoreInWalMode)
{
    EXPECT_TRUE(PlayerPrefs::IsOpen());
    EXPECT_TRUE(fs::is_regular_file(File()));
    // WAL mode is recorded in the database file itself, so a separate read-only connection reports
    // it too.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    // The statement must go before the connection: sqlite3_close refuses to close while a prepared
    // statement is still alive.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// Getters do not convert between kinds: asking for an int under a float key gives the caller's
// default, just as for a missing key. Such a mismatch is normal use and must not log an error,
// which the last check confirms.
TEST_F(PlayerPrefsTest, EachKindReadsBackAndOtherKindsGiveTheDefault)
{
    PlayerPrefs::SetInt("Int", 42);
    PlayerPrefs::SetFloat("Float", 2.5f);
    PlayerPrefs::SetString("String", "abc");

    struct Case
    {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
    };
    // Defaults used below: -1, -1.5f, "none".
    const Case cases[] = {
        {"Int", 42, -1.5f, "none"},
        {"Float", -1, 2.5f, "none"},
        {"String", -1, -1.5f, "abc"},
        {"Missing", -1, -1.5f, "none"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1.5f), c.asFloat);
        EXPECT_EQ(PlayerPrefs::GetString(c.key, "none"), c.asString);
    }
    // Without an explicit default the getters fall back to 0, 0.0f and the empty string.
    EXPECT_EQ(PlayerPrefs::GetInt("Missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("Missing"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("Missing"), "");

    EXPECT_EQ(PlayerPrefs::GetRaw("Int"), PlayerPrefs::Value(42));
    EXPECT_EQ(PlayerPrefs::GetRaw("Float"), PlayerPrefs::Value(2.5f));
    EXPECT_EQ(PlayerPrefs::GetRaw("String"), PlayerPrefs::Value(std::string("abc")));
    EXPECT_FALSE(PlayerPrefs::GetRaw("Missing").has_value());
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

// A key has one value of one kind. After the string "7" replaces the int 7, GetInt returns its
// default 1 rather than parsing the text, and the three writes still leave a single entry.
TEST_F(PlayerPrefsTest, WritingAnotherKindReplacesTheKind)
{
    PlayerPrefs::SetInt("GameLevel", 7);
    PlayerPrefs::SetString("GameLevel", "7");
    EXPECT_EQ(PlayerPrefs::GetInt("GameLevel", 1), 1);
    EXPECT_EQ(PlayerPrefs::GetString("GameLevel"), "7");
    PlayerPrefs::SetFloat("GameLevel", 7.0f);
    EXPECT_EQ(PlayerPrefs::GetString("GameLevel", "x"), "x");
    EXPECT_EQ(PlayerPrefs::GetFloat("GameLevel"), 7.0f);
    EXPECT_EQ(PlayerPrefs::All().size(), 1u);
}

TEST_F(PlayerPrefsTest, HasKeyDeleteKeyAndDeleteAll)
{
    EXPECT_FALSE(PlayerPrefs::HasKey("GameCoin"));
    PlayerPrefs::SetInt("GameCoin", 0); // a stored 0 is still a key
    PlayerPrefs::SetString("Language", "");
    PlayerPrefs::SetFloat("UpgradeOnlineTime", 1.0f);
    EXPECT_TRUE(PlayerPrefs::HasKey("GameCoin"));
    EXPECT_TRUE(PlayerPrefs::HasKey("Language"));

    PlayerPrefs::DeleteKey("GameCoin");
    // Deleting a key that does not exist is allowed and leaves the others alone.
    PlayerPrefs::DeleteKey("NeverWritten");
    EXPECT_FALSE(PlayerPrefs::HasKey("GameCoin"));
    EXPECT_EQ(PlayerPrefs::GetInt("GameCoin", 5), 5);
    EXPECT_TRUE(PlayerPrefs::HasKey("Language"));

    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("Language"));
    EXPECT_FALSE(PlayerPrefs::HasKey("UpgradeOnlineTime"));
    EXPECT_TRUE(PlayerPrefs::All().empty());
    // Keys are exact: case and trailing spaces matter.
    PlayerPrefs::SetInt("Audio", 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("audio"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Audio "));
}

TEST_F(PlayerPrefsTest, FloatsIntsAndStringsRoundTripExactlyThroughTheFile)
{
    // Values that a detour through decimal text or an integer could spoil: the sign of -0.0f, the
    // smallest denormal, the infinities and NaN. 16777217 is 2^24 + 1, which a float cannot hold,
    // so the literal is already 16777216 before it is stored.
    const float floats[] = {0.1f,
                            1.0f / 3.0f,
                            -0.0f,
                            1000.0f,
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            16777217.0f,
                            std::numeric_limits<float>::quiet_NaN()};
    const int ints[] = {0, 1, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    // The explicit length 3 keeps the zero byte inside the string; built from the bare literal it
    // would end after "a". The last entry would break any SQL put together by pasting values into
    // the text.
    const std::string strings[] = {"",
                                   "3,7,12",
                                   "当前全局的关卡数不够",
                                   std::string("a\0b", 3),
                                   std::string(10000, 'x'),
                                   "quote ' and \" and ; DROP TABLE prefs;"};
    for (size_t i = 0; i < std::size(floats); ++i)
        PlayerPrefs::SetFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < std::size(ints); ++i)
        PlayerPrefs::SetInt("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < std::size(strings); ++i)
        PlayerPrefs::SetString("s" + std::to_string(i), strings[i]);

    // The first pass reads within the writing session, the second after closing and opening the
    // file again.
    for (bool isReopened : {false, true})
    {
        SCOPED_TRACE(isReopened ? "after reopening" : "same session");
        if (isReopened) Reopen();
        for (size_t i = 0; i < std::size(floats); ++i)
        {
            // The fallback 123.0f is not among the stored values, so a lost key cannot pass for a
            // correct one. The 9 and "?" below serve the same purpose.
            float back = PlayerPrefs::GetFloat("f" + std::to_string(i), 123.0f);
            // NaN never equals itself, so it is tested by class. The others are compared by bits,
            // because == would accept 0.0f in place of -0.0f.
            if (std::isnan(floats[i]))
                EXPECT_TRUE(std::isnan(back));
            else
                EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(floats[i]))
                    << "float #" << i;
        }
        for (size_t i = 0; i < std::size(ints); ++i)
            EXPECT_EQ(PlayerPrefs::GetInt("i" + std::to_string(i), 9), ints[i]);
        for (size_t i = 0; i < std::size(strings); ++i)
            EXPECT_EQ(PlayerPrefs::GetString("s" + std::to_string(i), "?"), strings[i]) << "string #" << i;
    }
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_F(PlayerPrefsTest, KeysWithOddCharactersAreKeptApart)
{
    // If keys were cut at the first zero byte, this one would become "a" and be overwritten by the
    // next line. The empty string is a valid key as well.
    PlayerPrefs::SetInt(std::string("a\0b", 3), 1);
    PlayerPrefs::SetInt("a", 2);
    PlayerPrefs::SetInt("GameMcSeasoning瓶子", 3);
    PlayerPrefs::SetInt("", 4);
    EXPECT_EQ(PlayerPrefs::GetInt(std::string("a\0b", 3)), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("GameMcSeasoning瓶子"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt(""), 4);
    EXPECT_EQ(PlayerPrefs::All().size(), 4u);
}

TEST_F(PlayerPrefsTest, AllListsEveryKeyOrderedByKey)
{
    PlayerPrefs::SetString("b", "2");
    PlayerPrefs::SetInt("GameLevel", 3);
    PlayerPrefs::SetFloat("a", 0.5f);
    PlayerPrefs::SetInt("c", 1);
    PlayerPrefs::SetInt("GameCoin", 10);
    auto all = PlayerPrefs::All();
    ASSERT_EQ(all.size(), 5u);
    // The order is by byte value, so capitals come before small letters: 'G' is 0x47 and 'a' is
    // 0x61. The keys were written in a different order on purpose.
    const char* order[] = {"GameCoin", "GameLevel", "a", "b", "c"};
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i].first, order[i]);
    EXPECT_EQ(all[2].second, PlayerPrefs::Value(0.5f));
    EXPECT_EQ(all[3].second, PlayerPrefs::Value(std::string("2")));
}

TEST_F(PlayerPrefsTest, EveryWriteIsVisibleToAnotherConnectionAtOnce)
{
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(File().c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Each call prepares and finalizes its own statement. Finalizing ends the read, so the next
    // count sees the newest committed state and not an older snapshot.
    auto countRows = [&]
    {
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(other, "SELECT count(*) FROM prefs", -1, &stmt, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        int n = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        return n;
    };
    EXPECT_EQ(countRows(), 0);
    // No flush or close happens between a write and its count, so the counts 1, 3 and 2 show that
    // each setter and DeleteKey commits before it returns.
    PlayerPrefs::SetInt("GameLevel", 2);
    EXPECT_EQ(countRows(), 1);
    PlayerPrefs::SetString("Language", "en");
    PlayerPrefs::SetFloat("GameSauceHeight", 1000.0f);
    EXPECT_EQ(countRows(), 3);
    PlayerPrefs::DeleteKey("Language");
    EXPECT_EQ(countRows(), 2);
    sqlite3_close(other);
}

TEST_F(PlayerPrefsTest, ReopenKeepsValues)
{
    PlayerPrefs::SetInt("GameLevel", 12);
    PlayerPrefs::SetString("GamePreviousGlobalLevel", "3,7,12");
    PlayerPrefs::SetFloat("GameCurCuiPiScore", 0.25f);
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    ASSERT_TRUE(PlayerPrefs::Open(dir / "save"));
    EXPECT_EQ(PlayerPrefs::GetInt("GameLevel", 1), 12);
    EXPECT_EQ(PlayerPrefs::GetString("GamePreviousGlobalLevel"), "3,7,12");
    EXPECT_EQ(PlayerPrefs::GetFloat("GameCurCuiPiScore"), 0.25f);
    // Opening a second folder leaves the first one's values behind.
    ASSERT_TRUE(PlayerPrefs::Open(dir / "other"));
    // The second Open was made without a Close, so it has to replace the store that was still
    // open.
    EXPECT_FALSE(PlayerPrefs::HasKey("GameLevel"));
}

TEST_F(PlayerPrefsTest, DamagedRowsReadAsMissingWithAnError)
{
    PlayerPrefs::SetInt("good", 1);
    {
        // The rows are planted through a separate connection, since the typed setters cannot
        // produce them. The second column is the kind: 0 for int, 1 for float, 2 for string.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &raw), SQLITE_OK);
        // Each row breaks one rule: text under the int kind, 2^40 which does not fit a 32-bit int,
        // an integer under the string kind, 1e300 which is above the largest float (about 3.4e38),
        // and a kind that does not exist.
        const char* sql = "INSERT INTO prefs VALUES ('textAsInt', 0, 'abc');"
                          "INSERT INTO prefs VALUES ('hugeInt', 0, 1099511627776);"
                          "INSERT INTO prefs VALUES ('intAsString', 2, 5);"
                          "INSERT INTO prefs VALUES ('hugeFloat', 1, 1e300);"
                          "INSERT INTO prefs VALUES ('unknownKind', 9, 1);";
        ASSERT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }
    for (const char* key : {"textAsInt", "hugeInt", "intAsString", "hugeFloat", "unknownKind"})
    {
        SCOPED_TRACE(key);
        // Clearing per key makes sure the error found below was logged for this row and not an
        // earlier one.
        Log::Clear();
        EXPECT_EQ(PlayerPrefs::GetInt(key, -7), -7);
        EXPECT_EQ(PlayerPrefs::GetFloat(key, -7.0f), -7.0f);
        EXPECT_EQ(PlayerPrefs::GetString(key, "d"), "d");
        EXPECT_FALSE(PlayerPrefs::GetRaw(key).has_value());
        EXPECT_TRUE(Log::Contains(LogLevel::Error, key));
    }
    // The listing skips damaged rows instead of failing, so the one good key is still returned.
    auto all = PlayerPrefs::All();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].first, "good");
}

TEST(PlayerPrefsOpenTest, FailsWithAnErrorWhenTheFolderCannotBeMade)
{
    Log::SetEcho(false);
    fs::path dir = MakeTempDir();
    ASSERT_FALSE(dir.empty());
    // The temporary stream is destroyed at the end of the statement, so the file is written and
    // closed before Open runs.
    std::ofstream(dir / "blocker") << "a file, not a folder";

    // Three ways to fail: the folder's name is taken by a file, its parent is a file, and the path
    // is empty. Each must leave the store closed and log exactly one error.
    const fs::path folders[] = {dir / "blocker", dir / "blocker" / "save", fs::path()};
    for (const fs::path& folder : folders)
    {
        SCOPED_TRACE(folder.string());
        Log::Clear();
        EXPECT_FALSE(PlayerPrefs::Open(folder));
        EXPECT_FALSE(PlayerPrefs::IsOpen());
        EXPECT_EQ(Log::Count(LogLevel::Error), 1);
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "PlayerPrefs"));
    }
    fs::remove_all(dir);
}

TEST(PlayerPrefsOpenTest, FailsWithAnErrorOnAFileThatIsNoStoreAndLeavesItAlone)
{
    Log::SetEcho(false);
    Log::Clear();
    fs::path dir = MakeTempDir();
    ASSERT_FALSE(dir.empty());
    // 4096 bytes of 'J' lack the header that an SQLite file begins with, so this cannot be opened
    // as a database. The content is compared afterwards to prove that the failed Open did not
    // replace or reset it.
    const std::string junk(4096, 'J');
    std::ofstream(dir / "prefs.sqlite3", std::ios::binary) << junk;

    EXPECT_FALSE(PlayerPrefs::Open(dir));
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "prefs.sqlite3"));
    std::ifstream in(dir / "prefs.sqlite3", std::ios::binary);
    // The extra parentheses around the first argument stop the line from being parsed as a
    // function declaration.
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, junk);
    fs::remove_all(dir);
}

TEST(PlayerPrefsOpenTest, UseBeforeOpenKeepsValuesInMemoryWithOneWarning)
{
    Log::SetEcho(false);
    // The store is static, so it is closed explicitly to give a known starting state whatever ran
    // before.
    PlayerPrefs::Close();
    Log::Clear();
    EXPECT_EQ(PlayerPrefs::GetInt("GameLevel", 1), 1);
    PlayerPrefs::SetInt("GameLevel", 4);
    PlayerPrefs::SetString("Language", "cn");
    // Writes made with no store open are kept and can be read back. The whole run of calls gives
    // one warning, not one per call, and no error.
    EXPECT_EQ(PlayerPrefs::GetInt("GameLevel", 1), 4);
    EXPECT_TRUE(PlayerPrefs::HasKey("Language"));
    EXPECT_EQ(PlayerPrefs::All().size(), 2u);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);

    // Opening a store drops the values gathered before it, and being a proper open it adds no
    // second warning.
    PlayerPrefs::OpenInMemory(); // a fresh, empty store
    EXPECT_FALSE(PlayerPrefs::HasKey("GameLevel"));
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
    PlayerPrefs::Close();
}
} // namespace
