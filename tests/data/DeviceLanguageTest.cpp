/*
 * Checks how the device language is derived from the locale variables of the process. Each case
 * sets all three, asks for the code and puts the old values back. The environment is shared by the
 * whole process, so these cases must not run beside other threads that read it.
 */
#include "data/DeviceLanguage.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace
{
/// Sets the three locale variables for one case and restores them afterwards.
class LocaleEnvironment
{
public:
    // A null argument unsets the variable, while an empty string sets it to nothing; the cases
    // need both.
    LocaleEnvironment(const char* all, const char* messages, const char* lang)
    {
        const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
        const char* values[] = {all, messages, lang};
        for (int i = 0; i < 3; ++i)
        {
            const char* old = std::getenv(names[i]);
            // The value is copied because a later setenv may invalidate the pointer from getenv.
            // An empty optional records that the variable was not set at all.
            saved_[i] = old ? std::optional<std::string>(old) : std::nullopt;
            if (values[i])
                setenv(names[i], values[i], 1);
            else
                unsetenv(names[i]);
        }
    }
    ~LocaleEnvironment()
    {
        const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
        for (int i = 0; i < 3; ++i)
        {
            if (saved_[i])
                setenv(names[i], saved_[i]->c_str(), 1);
            else
                unsetenv(names[i]);
        }
    }

private:
    std::optional<std::string> saved_[3];
};

TEST(DeviceLanguageTest, FirstSetVariableDecides)
{
    struct Case
    {
        const char* all;
        const char* messages;
        const char* lang;
        const char* code;
    };
    // An empty variable is passed over like an unset one: with "", "fr_FR" and "en_US" the second
    // decides and gives "fr". "C", "POSIX" and no variable at all count as English.
    for (const Case& c :
         {Case{nullptr, nullptr, "en_US.UTF-8", "en"}, Case{nullptr, nullptr, "zh_CN.UTF-8", "zh"},
          Case{"de_DE.UTF-8", "en_GB", "en_US", "de"}, Case{"", "fr_FR", "en_US", "fr"},
          Case{nullptr, "", "EN_au", "en"}, Case{nullptr, nullptr, "ja", "ja"},
          Case{nullptr, nullptr, "C.UTF-8", "en"}, Case{nullptr, nullptr, "POSIX", "en"},
          Case{nullptr, nullptr, nullptr, "en"}})
    {
        SCOPED_TRACE(std::string(c.all ? c.all : "-") + " " + (c.messages ? c.messages : "-") + " " +
                     (c.lang ? c.lang : "-"));
        LocaleEnvironment env(c.all, c.messages, c.lang);
        EXPECT_EQ(DeviceLanguage::Code(), c.code);
        EXPECT_EQ(DeviceLanguage::IsEnglish(), std::string(c.code) == "en");
    }
}
} // namespace
