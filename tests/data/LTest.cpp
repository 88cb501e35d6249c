/*
 * Tests how L picks a language, loads its texts and falls back when something is missing. The
 * language comes from the stored preference or, without one, from the device locale, and the first
 * look-up loads the matching file. Loaded texts stay in static state until Reset or a successful
 * SetLocale, so the fixture resets L before and after each test. The files are written to scratch
 * resources and not taken from the shipped ones.
 */
#include "data/L.h"

#include "DataTestSupport.h"
#include "data/G.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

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
        // In this raw string the JSON key holds an escaped backslash, so it reads as a backslash
        // followed by n. The value holds a real line break.
        resources.Write("data/languages/en.json",
                        R"({"FONT": "DejaVuSans", "CONTINUE": "CONTINUE", "EMPTY": "",
                            "TWO\\nLINES": "two\nlines"})");
        resources.Write("data/languages/cn.json", R"({"FONT": "wqy-microhei", "CONTINUE": "继续"})");
    }
    void TearDown() override { L::Reset(); }

    // Constructed before SetUp and destroyed after TearDown, so the search path already points at
    // the scratch folder when the files are written.
    datatest::ScratchResources resources;
};

/// The device language for one test: the first of the variables the C library reads.
class ScopedLocale
{
public:
    explicit ScopedLocale(const char* value)
    {
        // Copied at once, because setenv may invalidate the pointer that getenv returned. If the
        // variable was unset, old_ stays empty and the destructor removes the variable again.
        if (const char* old = std::getenv("LC_ALL")) old_ = old;
        setenv("LC_ALL", value, 1);
    }
    ~ScopedLocale()
    {
        if (old_)
            setenv("LC_ALL", old_->c_str(), 1);
        else
            unsetenv("LC_ALL");
    }

private:
    std::optional<std::string> old_;
};

// A fresh install has one language everywhere: the texts, the drop-down and the pictures all start from it.
TEST_F(LTest, AFreshInstallTakesItsLanguageFromTheDevice)
{
    struct Case
    {
        const char* locale;
        const char* code;
    };
    // English and the plain "C" locale give "en". The others give "cn", German included.
    for (Case c :
         {Case{"en_US.UTF-8", "en"}, Case{"C", "en"}, Case{"zh_CN.UTF-8", "cn"}, Case{"de_DE", "cn"}})
    {
        SCOPED_TRACE(c.locale);
        ScopedLocale device(c.locale);
        EXPECT_EQ(L::DefaultCode(), c.code);
        EXPECT_EQ(L::LanguageCode(), c.code);
    }
    ScopedLocale device("en_US.UTF-8");
    PreferenceStore::SetString(G::LANG, "cn");
    EXPECT_EQ(L::LanguageCode(), "cn"); // a stored choice wins over the device
}

TEST_F(LTest, LanguageCodeDefaultsToChineseOnAChineseDeviceUntilOneIsStored)
{
    ScopedLocale device("zh_CN.UTF-8");
    EXPECT_EQ(L::LanguageCode(), "cn");
    EXPECT_EQ(L::FilePath(), "data/languages/cn");
    EXPECT_EQ(L::_("CONTINUE"), "继续");
    PreferenceStore::SetString(G::LANG, "en");
    EXPECT_EQ(L::FilePath(), "data/languages/en");
    // The loaded texts stay until they are reset.
    EXPECT_EQ(L::_("CONTINUE"), "继续");
    // Storing a language changes FilePath at once, but the new texts are loaded only after this
    // call.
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

// A failed load leaves nothing cached, so each look-up tries the file again and logs one more
// error. Two look-ups therefore give a count of 2, and the file written later is found without a
// Reset.
TEST_F(LTest, MissingLanguageLogsThePathAndRetriesAtEveryLookUp)
{
    PreferenceStore::SetString(G::LANG, "fr");
    EXPECT_EQ(L::_("CONTINUE"), "CONTINUE");
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "data/languages/frdoes not exist!"));
    EXPECT_EQ(L::_("FONT"), "FONT");
    EXPECT_EQ(Log::Count(LogLevel::Error), 2);
    // Once the file appears the next look-up finds it.
    resources.Write("data/languages/fr.json", R"({"CONTINUE": "CONTINUER"})");
    EXPECT_EQ(L::_("CONTINUE"), "CONTINUER");
}

// A new file replaces the texts only if it loads as a whole. An absent file, a syntax error and a
// list in place of an object each log an error and leave the Chinese texts in use.
TEST_F(LTest, SetLocaleKeepsTheTextsWhenTheFileIsMissingOrBroken)
{
    L::SetLocale("data/languages/cn");
    EXPECT_EQ(L::_("CONTINUE"), "继续");
    L::SetLocale("data/languages/none");
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "data/languages/nonedoes not exist!"));
    EXPECT_EQ(L::_("CONTINUE"), "继续");

    resources.Write("data/languages/broken.json", "{\"CONTINUE\": \"x\",\n \"OK\" \"y\"}");
    L::SetLocale("data/languages/broken");
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "line 2"));
    EXPECT_EQ(L::_("CONTINUE"), "继续");

    resources.Write("data/languages/list.json", "[\"CONTINUE\"]");
    L::SetLocale("data/languages/list");
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "data/languages/list"));
    EXPECT_EQ(L::_("CONTINUE"), "继续");
}

// One bad member does not reject the file: "OK" loads, while the number and the list are each
// logged by key and then count as missing.
TEST_F(LTest, NonStringMembersAreSkipped)
{
    resources.Write("data/languages/mixed.json", R"({"OK": "好", "COUNT": 3, "LIST": ["a"]})");
    L::SetLocale("data/languages/mixed");
    EXPECT_EQ(L::_("OK"), "好");
    EXPECT_EQ(L::_("COUNT"), "COUNT");
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "\"COUNT\""));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "\"LIST\""));
}
} // namespace
