/*
 * Checks the text look-up of L, which loads a language file on first use, keeps its texts in
 * static state and answers with the key itself when it has no text. The stored language code
 * selects the file for that first load, while SetLocale loads a given path at once. Because the
 * state outlives a test, the fixture resets it both before and after each one.
 */
#include "data/L.h"

#include "DataTestSupport.h"
#include "data/G.h"

#include <gtest/gtest.h>

namespace
{
using engine::Log;
using engine::LogLevel;
using engine::PreferenceStore;

class LTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        L::Reset();
        // In the raw string the key holds a backslash followed by n, while JSON turns the \n of
        // the value into a real line break. The look-up test for line breaks depends on this
        // difference.
        resources.Write("data/languages/en.json",
                        R"({"FONT": "DejaVuSans", "CONTINUE": "CONTINUE", "EMPTY": "",
                            "TWO\\nLINES": "two\nlines"})");
        resources.Write("data/languages/cn.json", R"({"FONT": "wqy-microhei", "CONTINUE": "继续"})");
    }
    void TearDown() override { L::Reset(); }

    datatest::ScratchResources resources;
};

TEST_F(LTest, LanguageCodeDefaultsToChineseUntilOneIsStored)
{
    EXPECT_EQ(L::LanguageCode(), "cn");
    EXPECT_EQ(L::FilePath(), "data/languages/cn");
    EXPECT_EQ(L::_("CONTINUE"), "继续");
    PreferenceStore::SetString(G::LANG, "en");
    EXPECT_EQ(L::FilePath(), "data/languages/en");
    // The loaded texts stay until they are reset.
    EXPECT_EQ(L::_("CONTINUE"), "继续");
    // A changed preference alone has no effect on loaded texts; only after the reset does the next
    // look-up read the new file.
    L::Reset();
    EXPECT_EQ(L::_("CONTINUE"), "CONTINUE");
    EXPECT_EQ(L::_("FONT"), "DejaVuSans");
}

TEST_F(LTest, MissingOrEmptyTextsShowTheKey)
{
    PreferenceStore::SetString(G::LANG, "en");
    EXPECT_EQ(L::_("NOT A KEY"), "NOT A KEY");
    EXPECT_EQ(L::_("EMPTY"), "EMPTY");
    EXPECT_EQ(L::_(""), "");
}

TEST_F(LTest, LineBreaksInKeysAreLookedUpAsBackslashN)
{
    PreferenceStore::SetString(G::LANG, "en");
    EXPECT_EQ(L::_("TWO\nLINES"), "two\nlines");
    EXPECT_EQ(L::_("TWO\\nLINES"), "two\nlines");
    // A missing key comes back as given, with its line break.
    EXPECT_EQ(L::_("NO\nSUCH"), "NO\nSUCH");
}

TEST_F(LTest, MissingLanguageLogsThePathAndRetriesAtEveryLookUp)
{
    PreferenceStore::SetString(G::LANG, "fr");
    EXPECT_EQ(L::_("CONTINUE"), "CONTINUE");
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "data/languages/frdoes not exist!"));
    EXPECT_EQ(L::_("FONT"), "FONT");
    // Two look-ups give two errors, which shows that a failed load is not remembered.
    EXPECT_EQ(Log::Count(LogLevel::Error), 2);
    // Once the file appears the next look-up finds it.
    resources.Write("data/languages/fr.json", R"({"CONTINUE": "CONTINUER"})");
    EXPECT_EQ(L::_("CONTINUE"), "CONTINUER");
}

TEST_F(LTest, SetLocaleKeepsTheTextsWhenTheFileIsMissingOrBroken)
{
    L::SetLocale("data/languages/cn");
    EXPECT_EQ(L::_("CONTINUE"), "继续");
    L::SetLocale("data/languages/none");
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "data/languages/nonedoes not exist!"));
    EXPECT_EQ(L::_("CONTINUE"), "继续");

    // The colon is missing on the second line. The first entry is readable, yet "x" must not show
    // up: a file replaces the texts only when it parses as a whole.
    resources.Write("data/languages/broken.json", "{\"CONTINUE\": \"x\",\n \"OK\" \"y\"}");
    L::SetLocale("data/languages/broken");
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "line 2"));
    EXPECT_EQ(L::_("CONTINUE"), "继续");

    // Valid JSON is not enough, since the root must be an object.
    resources.Write("data/languages/list.json", "[\"CONTINUE\"]");
    L::SetLocale("data/languages/list");
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "data/languages/list"));
    EXPECT_EQ(L::_("CONTINUE"), "继续");
}

TEST_F(LTest, NonStringMembersAreSkipped)
{
    // One bad member does not reject the file: "OK" is taken over, and the number and the list are
    // each logged by name.
    resources.Write("data/languages/mixed.json", R"({"OK": "好", "COUNT": 3, "LIST": ["a"]})");
    L::SetLocale("data/languages/mixed");
    EXPECT_EQ(L::_("OK"), "好");
    EXPECT_EQ(L::_("COUNT"), "COUNT");
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "\"COUNT\""));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "\"LIST\""));
}
} // namespace
