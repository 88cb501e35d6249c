/*
 * Checks a static key-value store against real SQLite files in temporary folders. The fixture
 * opens a store in a fresh folder; its tests write through the typed setters and compare what
 * comes back from the getters, from a second SQLite connection to the same file, or after closing
 * and reopening. The store and the log are shared by the whole process, so tests close the one
 * before deleting its folder and clear the other before relying on its counts. The tests outside
 * the fixture cover opening itself: a folder that cannot be made, a file that is no database, and
 * use with nothing open.
 */
#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <variant>

using engine::Log;
using engine::LogLevel;
using engine::PreferenceStore;
namespace fs = std::filesystem;

namespace
{
// Gives a unique new folder, or an empty path on failure, which callers must check. mkdtemp
// overwrites the X characters in place, so it needs the string's own writable buffer, and the
// result is copied into a path before that buffer goes away.
fs::path MakeTempDir()
{
    std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    return made ? fs::path(made) : fs::path();
}

// Each test gets its own folder with a store open in "save" below it. That subfolder does not
// exist beforehand, so Open has to create it.
class PreferenceStoreTest : public ::testing::Test
{
protected:
    fs::path dir;

    void SetUp() override
    {
        Log::SetEcho(false);
        Log::Clear();
        dir = MakeTempDir();
        ASSERT_FALSE(dir.empty());
        ASSERT_TRUE(PreferenceStore::Open(dir / "save"));
    }
    void TearDown() override
    {
        // The store lets go of its file before the folder is removed. The error_code overload
        // keeps a failed clean-up from throwing out of TearDown.
        PreferenceStore::Close();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Closing first makes later reads come from the file instead of values remembered in this
    // session. A failed ASSERT here only leaves this helper; the calling test runs on.
    void Reopen()
    {
        PreferenceStore::Close();
        ASSERT_TRUE(PreferenceStore::Open(dir / "save"));
    }
    fs::path File() const { return dir / "save" / "prefs.sqlite3"; }
};

TEST_F(PreferenceStoreTest, OpenCreatesTheStoreInWalMode)
{
    EXPECT_TRUE(PreferenceStore::IsOpen());
    EXPECT_TRUE(fs::is_regular_file(File()));
    // WAL mode is recorded in the database file itself, so a separate read-only connection can see
    // which mode the store chose.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST_F(PreferenceStoreTest, EachKindReadsBackAndOtherKindsGiveTheDefault)
{
    PreferenceStore::SetInt("Int", 42);
    PreferenceStore::SetFloat("Float", 2.5f);
    PreferenceStore::SetString("String", "abc");

    // One row holds the expected answer of all three getters for a key. For a stored key just one
    // of them matches the kind and the other two must give their default; nothing is converted, so
    // the int 42 does not read as 42.0f.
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
        EXPECT_EQ(PreferenceStore::GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(PreferenceStore::GetFloat(c.key, -1.5f), c.asFloat);
        EXPECT_EQ(PreferenceStore::GetString(c.key, "none"), c.asString);
    }
    EXPECT_EQ(PreferenceStore::GetInt("Missing"), 0);
    EXPECT_EQ(PreferenceStore::GetFloat("Missing"), 0.0f);
    EXPECT_EQ(PreferenceStore::GetString("Missing"), "");

    EXPECT_EQ(PreferenceStore::GetRaw("Int"), PreferenceStore::Value(42));
    EXPECT_EQ(PreferenceStore::GetRaw("Float"), PreferenceStore::Value(2.5f));
    EXPECT_EQ(PreferenceStore::GetRaw("String"), PreferenceStore::Value(std::string("abc")));
    EXPECT_FALSE(PreferenceStore::GetRaw("Missing").has_value());
    // Asking for the wrong kind, or for a missing key, is ordinary use and must not log an error,
    // unlike the damaged rows tested further down.
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_F(PreferenceStoreTest, WritingAnotherKindReplacesTheKind)
{
    PreferenceStore::SetInt("GameLevel", 7);
    PreferenceStore::SetString("GameLevel", "7");
    // The string "7" is not parsed into a number, so GetInt falls back to its default of 1.
    EXPECT_EQ(PreferenceStore::GetInt("GameLevel", 1), 1);
    EXPECT_EQ(PreferenceStore::GetString("GameLevel"), "7");
    PreferenceStore::SetFloat("GameLevel", 7.0f);
    EXPECT_EQ(PreferenceStore::GetString("GameLevel", "x"), "x");
    EXPECT_EQ(PreferenceStore::GetFloat("GameLevel"), 7.0f);
    // Three writes of three kinds leave one entry: the kind belongs to the stored value and is not
    // part of the key.
    EXPECT_EQ(PreferenceStore::All().size(), 1u);
}

TEST_F(PreferenceStoreTest, HasKeyDeleteKeyAndDeleteAll)
{
    EXPECT_FALSE(PreferenceStore::HasKey("GameCoin"));
    PreferenceStore::SetInt("GameCoin", 0); // a stored 0 is still a key
    // An empty string counts as a stored value too, so HasKey must not judge by content.
    PreferenceStore::SetString("Language", "");
    PreferenceStore::SetFloat("UpgradeOnlineTime", 1.0f);
    EXPECT_TRUE(PreferenceStore::HasKey("GameCoin"));
    EXPECT_TRUE(PreferenceStore::HasKey("Language"));

    PreferenceStore::DeleteKey("GameCoin");
    // Deleting a key that does not exist is allowed and leaves the other keys alone.
    PreferenceStore::DeleteKey("NeverWritten");
    EXPECT_FALSE(PreferenceStore::HasKey("GameCoin"));
    // The default of 5 differs from the stored 0, so a value that survived the delete would show.
    EXPECT_EQ(PreferenceStore::GetInt("GameCoin", 5), 5);
    EXPECT_TRUE(PreferenceStore::HasKey("Language"));

    PreferenceStore::DeleteAll();
    EXPECT_FALSE(PreferenceStore::HasKey("Language"));
    EXPECT_FALSE(PreferenceStore::HasKey("UpgradeOnlineTime"));
    EXPECT_TRUE(PreferenceStore::All().empty());
    // Keys are exact: case and trailing spaces matter.
    PreferenceStore::SetInt("Audio", 1);
    EXPECT_FALSE(PreferenceStore::HasKey("audio"));
    EXPECT_FALSE(PreferenceStore::HasKey("Audio "));
}

TEST_F(PreferenceStoreTest, FloatsIntsAndStringsRoundTripExactlyThroughTheFile)
{
    // These values expose a lossy path: fractions with no exact binary form, negative zero, the
    // smallest and largest magnitudes, and infinities. 16777217 is 2^24 + 1, which a float cannot
    // hold, so the literal is already 16777216 before it is stored. SQLite turns a NaN bound as a
    // double into NULL, so NaN has to survive by some other means.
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
    // The explicit length of 3 keeps the zero byte inside the string; without it the text would
    // end at "a". The last entry contains SQL and quotes, which must come back as plain data.
    const std::string strings[] = {"",
                                   "3,7,12",
                                   "当前全局的关卡数不够",
                                   std::string("a\0b", 3),
                                   std::string(10000, 'x'),
                                   "quote ' and \" and ; DROP TABLE prefs;"};
    for (size_t i = 0; i < std::size(floats); ++i)
        PreferenceStore::SetFloat(std::string("f") + std::to_string(i), floats[i]);
    for (size_t i = 0; i < std::size(ints); ++i)
        PreferenceStore::SetInt(std::string("i") + std::to_string(i), ints[i]);
    for (size_t i = 0; i < std::size(strings); ++i)
        PreferenceStore::SetString(std::string("s") + std::to_string(i), strings[i]);

    // The first pass reads in the session that wrote the values, the second after a reopen, so
    // both the remembered values and those in the file are checked.
    for (bool isReopened : {false, true})
    {
        SCOPED_TRACE(isReopened ? "after reopening" : "same session");
        if (isReopened) Reopen();
        for (size_t i = 0; i < std::size(floats); ++i)
        {
            // The default 123.0f is not among the test values, so a lost entry cannot pass for a
            // stored one.
            float back = PreferenceStore::GetFloat(std::string("f") + std::to_string(i), 123.0f);
            // NaN never equals itself, so only its being NaN is checked. The others are compared
            // by bits, because == would accept 0.0f in place of -0.0f.
            if (std::isnan(floats[i]))
                EXPECT_TRUE(std::isnan(back));
            else
                EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(floats[i]))
                    << "float #" << i;
        }
        for (size_t i = 0; i < std::size(ints); ++i)
            EXPECT_EQ(PreferenceStore::GetInt(std::string("i") + std::to_string(i), 9), ints[i]);
        for (size_t i = 0; i < std::size(strings); ++i)
            EXPECT_EQ(PreferenceStore::GetString(std::string("s") + std::to_string(i), "?"), strings[i])
                << "string #" << i;
    }
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_F(PreferenceStoreTest, KeysWithOddCharactersAreKeptApart)
{
    // A key cut at its zero byte would become "a", and the next write would overwrite it. The
    // values 1 and 2 read back below, and the count of 4, show that the whole key is used.
    PreferenceStore::SetInt(std::string("a\0b", 3), 1);
    PreferenceStore::SetInt("a", 2);
    PreferenceStore::SetInt("GameMcSeasoning瓶子", 3);
    // The empty string is a valid key like any other.
    PreferenceStore::SetInt("", 4);
    EXPECT_EQ(PreferenceStore::GetInt(std::string("a\0b", 3)), 1);
    EXPECT_EQ(PreferenceStore::GetInt("a"), 2);
    EXPECT_EQ(PreferenceStore::GetInt("GameMcSeasoning瓶子"), 3);
    EXPECT_EQ(PreferenceStore::GetInt(""), 4);
    EXPECT_EQ(PreferenceStore::All().size(), 4u);
}

TEST_F(PreferenceStoreTest, AllListsEveryKeyOrderedByKey)
{
    PreferenceStore::SetString("b", "2");
    PreferenceStore::SetInt("GameLevel", 3);
    PreferenceStore::SetFloat("a", 0.5f);
    PreferenceStore::SetInt("c", 1);
    PreferenceStore::SetInt("GameCoin", 10);
    auto all = PreferenceStore::All();
    ASSERT_EQ(all.size(), 5u);
    // The order is by byte value, not alphabetical: "G" is 71 and "a" is 97, so upper-case keys
    // come first, and "GameCoin" precedes "GameLevel" because "C" is below "L".
    const char* order[] = {"GameCoin", "GameLevel", "a", "b", "c"};
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i].first, order[i]);
    EXPECT_EQ(all[2].second, PreferenceStore::Value(0.5f));
    EXPECT_EQ(all[3].second, PreferenceStore::Value(std::string("2")));
}

TEST_F(PreferenceStoreTest, EveryWriteIsVisibleToAnotherConnectionAtOnce)
{
    // Another connection sees only committed data, so a count that changes right after a setter
    // returns proves the write was not held back for later.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(File().c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    auto countRows = [&]
    {
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(other, "SELECT count(*) FROM prefs", -1, &stmt, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        int n = sqlite3_column_int(stmt, 0);
        // Finalizing ends the read. A statement left open would keep its old snapshot in WAL mode,
        // and later counts would miss new rows.
        sqlite3_finalize(stmt);
        return n;
    };
    EXPECT_EQ(countRows(), 0);
    PreferenceStore::SetInt("GameLevel", 2);
    EXPECT_EQ(countRows(), 1);
    PreferenceStore::SetString("Language", "en");
    PreferenceStore::SetFloat("GameSauceHeight", 1000.0f);
    EXPECT_EQ(countRows(), 3);
    PreferenceStore::DeleteKey("Language");
    EXPECT_EQ(countRows(), 2);
    sqlite3_close(other);
}

TEST_F(PreferenceStoreTest, ReadsAgreeWithTheFileAfterEveryKindOfChange)
{
    // Reads are answered from memory once a key was read or written; after each change, every key must
    // still read as another connection finds it in the file.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(File().c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Renders a row as "kind:value", or "missing" when there is none. Kind 1 is a float and is cut
    // to its whole part, so 12.0 becomes "1:12"; the floats used in the steps must therefore be
    // whole numbers to be compared fully.
    auto inFile = [&](const char* key) -> std::string
    {
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(
            sqlite3_prepare_v2(other, "SELECT kind, value FROM prefs WHERE key = ?1", -1, &stmt, nullptr),
            SQLITE_OK);
        // SQLITE_STATIC means SQLite does not copy the key, so its text must stay valid until the
        // statement is finalized below.
        sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
        std::string text = "missing";
        if (sqlite3_step(stmt) == SQLITE_ROW)
        {
            int kind = sqlite3_column_int(stmt, 0);
            text = std::to_string(kind) + ":" +
                   (kind == 1 ? std::to_string(sqlite3_column_int(stmt, 1))
                              : std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))));
        }
        sqlite3_finalize(stmt);
        return text;
    };
    // Builds the same text from the store's side, with 0 for int, 1 for float and 2 for string. An
    // entry that exists but cannot be read becomes "damaged", which inFile never returns, so it
    // always fails the comparison.
    auto inStore = [](const char* key) -> std::string
    {
        std::optional<PreferenceStore::Value> v = PreferenceStore::GetRaw(key);
        if (!v) return PreferenceStore::HasKey(key) ? "damaged" : "missing";
        if (const int* i = std::get_if<int>(&*v)) return "0:" + std::to_string(*i);
        if (const float* f = std::get_if<float>(&*v)) return "1:" + std::to_string(static_cast<int>(*f));
        return "2:" + std::get<std::string>(*v);
    };
    const char* keys[] = {"GameLevel", "Language", "GameCoin", "NeverWritten"};
    struct Step
    {
        const char* what;
        std::function<void()> change;
    };
    // The steps build on each other, so their order matters. GameLevel, for example, goes from
    // "0:3" to "0:4" and then to "2:5" when a string replaces the int.
    const Step steps[] = {
        {"nothing yet", [] {}},
        {"an int", [] { PreferenceStore::SetInt("GameLevel", 3); }},
        {"the int again", [] { PreferenceStore::SetInt("GameLevel", 4); }},
        {"a string", [] { PreferenceStore::SetString("Language", "cn"); }},
        {"another kind", [] { PreferenceStore::SetString("GameLevel", "5"); }},
        {"a float", [] { PreferenceStore::SetFloat("GameCoin", 12.0f); }},
        {"one key deleted", [] { PreferenceStore::DeleteKey("Language"); }},
        {"a deleted key written again", [] { PreferenceStore::SetString("Language", "en"); }},
        {"all deleted", [] { PreferenceStore::DeleteAll(); }},
        {"written after all went", [] { PreferenceStore::SetInt("GameCoin", 7); }},
        {"closed and opened", [this] { Reopen(); }},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.change();
        // All keys are checked after each step, not just the changed one. Language is read as
        // missing before it is written and again after its deletion, so a remembered absence must
        // give way to a later write.
        for (const char* key : keys)
        {
            // Read twice: the second read is the remembered one.
            EXPECT_EQ(inStore(key), inFile(key)) << key;
            EXPECT_EQ(inStore(key), inFile(key)) << key;
        }
    }
    sqlite3_close(other);
}

TEST_F(PreferenceStoreTest, ReopenKeepsValues)
{
    PreferenceStore::SetInt("GameLevel", 12);
    PreferenceStore::SetString("GamePreviousGlobalLevel", "3,7,12");
    PreferenceStore::SetFloat("GameCurCuiPiScore", 0.25f);
    PreferenceStore::Close();
    EXPECT_FALSE(PreferenceStore::IsOpen());
    ASSERT_TRUE(PreferenceStore::Open(dir / "save"));
    EXPECT_EQ(PreferenceStore::GetInt("GameLevel", 1), 12);
    EXPECT_EQ(PreferenceStore::GetString("GamePreviousGlobalLevel"), "3,7,12");
    EXPECT_EQ(PreferenceStore::GetFloat("GameCurCuiPiScore"), 0.25f);
    // Opening a second folder leaves the first one's values behind.
    ASSERT_TRUE(PreferenceStore::Open(dir / "other"));
    // No Close came before the second Open, so this also shows that values remembered from the
    // first folder are dropped on the switch.
    EXPECT_FALSE(PreferenceStore::HasKey("GameLevel"));
}

TEST_F(PreferenceStoreTest, DamagedRowsReadAsMissingWithAnError)
{
    PreferenceStore::SetInt("good", 1);
    {
        sqlite3* raw = nullptr;
        // A raw connection gets past the setters, which take typed values and so could not produce
        // these mismatched rows.
        ASSERT_EQ(sqlite3_open(File().c_str(), &raw), SQLITE_OK);
        // Each row breaks one rule: text under the int kind, 2^40 where a 32-bit int is expected,
        // a number under the string kind, 1e300 where a float ends near 3.4e38, and a kind outside
        // 0 to 2.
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
        // Cleared for each key, so the error found below was logged by the reads of this one.
        Log::Clear();
        EXPECT_EQ(PreferenceStore::GetInt(key, -7), -7);
        EXPECT_EQ(PreferenceStore::GetFloat(key, -7.0f), -7.0f);
        EXPECT_EQ(PreferenceStore::GetString(key, "d"), "d");
        EXPECT_FALSE(PreferenceStore::GetRaw(key).has_value());
        EXPECT_TRUE(Log::Contains(LogLevel::Error, key));
    }
    // Listing leaves out the five damaged rows and still returns the sound one.
    auto all = PreferenceStore::All();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].first, "good");
}

TEST(PlayerPrefsOpenTest, FailsWithAnErrorWhenTheFolderCannotBeMade)
{
    Log::SetEcho(false);
    fs::path dir = MakeTempDir();
    ASSERT_FALSE(dir.empty());
    std::ofstream(dir / "blocker") << "a file, not a folder";

    // Three ways to fail: the path is a regular file, its parent is a regular file, or the path is
    // empty.
    const fs::path folders[] = {dir / "blocker", dir / "blocker" / "save", fs::path()};
    for (const fs::path& folder : folders)
    {
        SCOPED_TRACE(folder.string());
        Log::Clear();
        EXPECT_FALSE(PreferenceStore::Open(folder));
        EXPECT_FALSE(PreferenceStore::IsOpen());
        // A failed Open logs a single error and leaves the store closed, with no fallback to
        // memory.
        EXPECT_EQ(Log::Count(LogLevel::Error), 1);
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "PreferenceStore"));
    }
    fs::remove_all(dir);
}

TEST(PlayerPrefsOpenTest, AFileThatIsNoStoreIsMovedAsideUnchangedAndAFreshStoreOpens)
{
    Log::SetEcho(false);
    Log::Clear();
    fs::path dir = MakeTempDir();
    ASSERT_FALSE(dir.empty());
    // The junk does not begin with the SQLite header, so it cannot be opened as a database.
    const std::string junk(4096, 'J');
    std::ofstream(dir / "prefs.sqlite3", std::ios::binary) << junk;

    EXPECT_TRUE(PreferenceStore::Open(dir));
    EXPECT_TRUE(PreferenceStore::IsOpen());
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "prefs.sqlite3"));
    ASSERT_TRUE(PreferenceStore::LastRecovery().has_value());
    // The moved file is found through the path the recovery reports, and its content must equal
    // the original bytes. Nothing could be salvaged from it, so the fresh store is empty.
    std::ifstream in(PreferenceStore::LastRecovery()->movedTo, std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, junk);
    EXPECT_TRUE(PreferenceStore::All().empty());
    PreferenceStore::Close();
    fs::remove_all(dir);
}

TEST(PlayerPrefsOpenTest, UseBeforeOpenKeepsValuesInMemoryWithOneWarning)
{
    Log::SetEcho(false);
    // An earlier test in the same process may have left a store open, and this one needs none.
    PreferenceStore::Close();
    Log::Clear();
    EXPECT_EQ(PreferenceStore::GetInt("GameLevel", 1), 1);
    PreferenceStore::SetInt("GameLevel", 4);
    PreferenceStore::SetString("Language", "cn");
    EXPECT_EQ(PreferenceStore::GetInt("GameLevel", 1), 4);
    EXPECT_TRUE(PreferenceStore::HasKey("Language"));
    EXPECT_EQ(PreferenceStore::All().size(), 2u);
    // The first use falls back to memory and warns; the reads and writes after it stay silent.
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);

    PreferenceStore::OpenInMemory(); // a fresh, empty store
    EXPECT_FALSE(PreferenceStore::HasKey("GameLevel"));
    // Asking for an in-memory store outright is no fallback, so the warning count stays at 1.
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
    PreferenceStore::Close();
}
} // namespace
