/*
 * Checks that JSON text is parsed, read into typed C++ fields and loaded as a resource, with
 * failures showing up as return values and log entries. Tables of field cases go through
 * CheckFieldCases, which wraps a value as {"f": value}, parses it, and compares ReadField's
 * result, the target and the error count with the table row. The log is shared by all tests, so
 * the fixture empties it before each one, and tests empty it again between steps whose errors they
 * count. The locale and resource tests change process-wide settings, so they save the old values
 * first.
 */
#include "engine/json/Json.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <locale>
#include <map>
#include <string>
#include <vector>

using engine::Color;
using engine::Json;
using engine::Log;
using engine::LogLevel;
using engine::ReadField;
using engine::Vector2;
using engine::Vector3;
namespace fs = std::filesystem;

namespace
{
class JsonTest : public ::testing::Test
{
protected:
    // GoogleTest runs this before each test, so a count of errors starts from zero whatever ran
    // earlier.
    void SetUp() override
    {
        Log::SetEcho(false);
        Log::Clear();
    }
    /// {"f": <value>} parsed (the texts of the tests are well formed).
    static Json Field(const std::string& value)
    {
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value; the empty object then stands in for a failed parse.
        std::optional<Json> obj = engine::ParseJson("{\"f\": " + value + "}", "test");
        EXPECT_TRUE(obj.has_value()) << value;
        return obj.value_or(Json::object());
    }
};

TEST_F(JsonTest, MalformedTextIsAnErrorWithItsPlaceAndNoThrow)
{
    struct Case
    {
        const char* text;
        const char* place; // line and column of the offending byte
    };
    // Columns start at 1 and name the byte where parsing fails, which may lie past the real
    // mistake: in {"a": 1,} the comma is byte 8, but the brace at 9 is what cannot follow it.
    // Cut-short text reports one past its end, so the five bytes of [1, 2 give column 6. The
    // character in the next-to-last case takes three bytes in UTF-8, which puts the closing brace
    // at column 9 instead of 7.
    const Case cases[] = {
        {"{\"a\": 1,}", "line 1, column 9"},               // trailing comma
        {"{\n\"a\": 1,\n\"b\": ]\n}", "line 3, column 6"}, // a value missing on the third line
        {"{\"a\": tru}", "line 1, column 10"},             // a broken literal
        {"[1, 2", "line 1, column 6"},                     // cut short
        {"", "line 1, column 1"},                          // empty
        {"{} x", "line 1, column 4"},                      // text after the value
        {"[\"\xff\"]", "line 1, column 3"},                // not UTF-8
        {"{\"名\": }", "line 1, column 9"},                // columns count bytes
        {"{\"a\": 1}\r\n{\"b\": 2}", "line 2, column 1"},  // two documents
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        Log::Clear();
        // Declared outside the macro so that the value assigned inside it can still be inspected
        // afterwards.
        std::optional<Json> result;
        EXPECT_NO_THROW(result = engine::ParseJson(c.text, "data/game_data"));
        EXPECT_FALSE(result.has_value());
        // Fatal on purpose: calling back() on an empty log would be undefined behaviour.
        ASSERT_EQ(Log::Count(LogLevel::Error), 1);
        const std::string& line = Log::Entries().back().text;
        EXPECT_NE(line.find("data/game_data"), std::string::npos) << line;
        EXPECT_NE(line.find(c.place), std::string::npos) << line;
        EXPECT_NE(line.find("byte"), std::string::npos) << line;
    }
}

TEST_F(JsonTest, WellFormedTextParses)
{
    // The text starts with a UTF-8 byte order mark, which the parser has to skip. The brace may
    // follow \xBF directly because it is not a hex digit and so ends the escape.
    std::optional<Json> j =
        engine::ParseJson("\xEF\xBB\xBF{\"a\": [1, 2.5, \"x\", null, true], \"b\": {}}", "t");
    ASSERT_TRUE(j.has_value());
    EXPECT_EQ((*j)["a"].size(), 5u);
    EXPECT_EQ((*j)["a"][1].get<double>(), 2.5);
    std::optional<Json> scalar = engine::ParseJson(" null ", "t");
    ASSERT_TRUE(scalar.has_value());
    EXPECT_TRUE(scalar->is_null()); // a null document is a value, not a failure
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

/// Reads {"f": value} into a field that starts at `initial` and checks what came out.
template <class T> struct FieldCase
{
    const char* value;
    bool isRead;
    T expected; // when read
};

// Runs each row against a fresh copy of `initial`. Pick an `initial` that differs from the
// expected values, otherwise a read that reports success without writing goes unnoticed.
template <class T> void CheckFieldCases(const std::vector<FieldCase<T>>& cases, const T& initial)
{
    for (const FieldCase<T>& c : cases)
    {
        SCOPED_TRACE(c.value);
        Json obj = engine::ParseJson(std::string("{\"f\": ") + c.value + "}", "test").value_or(Json());
        // Cleared after parsing, so that the count below covers ReadField alone.
        Log::Clear();
        T out = initial;
        EXPECT_EQ(ReadField(obj, "f", out), c.isRead);
        // A refused value must leave the target exactly as it was, which is what lets callers put
        // defaults in their fields before reading.
        EXPECT_EQ(out, c.isRead ? c.expected : initial);
        // A wrong type is one content error naming the key; an explicit null is as good as absent.
        bool isNull = std::string(c.value) == "null";
        EXPECT_EQ(Log::Count(LogLevel::Error), c.isRead || isNull ? 0 : 1);
        if (!c.isRead && !isNull)
        {
            EXPECT_TRUE(Log::Contains(LogLevel::Error, "\"f\""));
        }
    }
}

TEST_F(JsonTest, ReadFieldScalars)
{
    // What counts is the value, not the spelling: 3.0 and 1e2 are whole and fit, while 3.5 would
    // lose its fraction. The limits are checked on both sides, 2147483648 being one above the
    // largest int. 18446744073709551615 would turn into -1 if merely cut to 32 bits. The smallest
    // int is written as a subtraction because the literal 2147483648 does not fit an int.
    CheckFieldCases<int>({{"5", true, 5},
                          {"-2147483648", true, -2147483647 - 1},
                          {"3.0", true, 3},
                          {"1e2", true, 100},
                          {"3.5", false, 0},
                          {"2147483648", false, 0},
                          {"18446744073709551615", false, 0},
                          {"1e300", false, 0},
                          {"\"5\"", false, 0},
                          {"true", false, 0},
                          {"[5]", false, 0},
                          {"null", false, 0}},
                         -9);
    // Too small and too large are treated differently: 1e-50 rounds to zero and is accepted, while
    // 1e39 exceeds the largest float, about 3.4e38, and is refused instead of becoming infinity.
    CheckFieldCases<float>({{"0.1", true, 0.1f},
                            {"-7", true, -7.0f},
                            {"1e-50", true, 0.0f},
                            {"1e39", false, 0},
                            {"\"0.1\"", false, 0},
                            {"{}", false, 0}},
                           -9.0f);
    CheckFieldCases<double>({{"0.1", true, 0.1}, {"123456789012", true, 123456789012.0}, {"false", false, 0}},
                            2.0);
    CheckFieldCases<bool>(
        {{"true", true, true}, {"false", true, false}, {"1", false, false}, {"\"true\"", false, false}},
        true);
    // An empty string is a value like any other and replaces the default.
    CheckFieldCases<std::string>({{"\"当前\"", true, "当前"},
                                  {"\"\"", true, ""},
                                  {"\"a\\nb\"", true, "a\nb"},
                                  {"5", false, ""},
                                  {"[\"a\"]", false, ""}},
                                 "default");
}

TEST_F(JsonTest, ReadFieldVectorsAndColours)
{
    // Exactly two numbers are required, and the object form with x and y is refused.
    CheckFieldCases<Vector2>({{"[1, 2.5]", true, {1, 2.5f}},
                              {"[1]", false, {}},
                              {"[1, 2, 3]", false, {}},
                              {"[1, \"2\"]", false, {}},
                              {"{\"x\": 1, \"y\": 2}", false, {}}},
                             Vector2{-1, -1});
    // Two numbers are enough here; z then becomes 0 and does not keep the -1 it started with.
    CheckFieldCases<Vector3>({{"[1, 2, 3]", true, {1, 2, 3}},
                              {"[1, 2]", true, {1, 2, 0}},
                              {"[1, 2, 3, 4]", false, {}},
                              {"[]", false, {}},
                              {"\"1,2,3\"", false, {}}},
                             Vector3{-1, -1, -1});
    // Three or four numbers, or # with six or eight hex digits. Alpha comes last and is 1 when
    // left out; in #00000080 it is hex 80, which is 128. Colour names are refused.
    CheckFieldCases<Color>({{"[1, 0.5, 0]", true, {1, 0.5f, 0, 1}},
                            {"[0, 0, 0, 0.25]", true, {0, 0, 0, 0.25f}},
                            {"\"#FF0000\"", true, Color::red()},
                            {"\"#00000080\"", true, Color::FromBytes(0, 0, 0, 128)},
                            {"\"#GG0000\"", false, {}},
                            {"\"red\"", false, {}},
                            {"[1, 0]", false, {}},
                            {"[1, 0, 0, 1, 1]", false, {}},
                            {"7", false, {}}},
                           Color::gray());
}

TEST_F(JsonTest, ReadFieldArraysAreReadWholeOrNotAtAll)
{
    using Ints = std::vector<int>;
    // One bad element refuses the whole array, so the target stays {9, 9} with no partial result,
    // and a single error is logged. An empty array is a successful read that empties the target.
    CheckFieldCases<Ints>({{"[1, 2, 3]", true, {1, 2, 3}},
                           {"[]", true, {}},
                           {"[1, \"2\", 3]", false, {}},
                           {"[1, 2.5]", false, {}},
                           {"3", false, {}},
                           {"{}", false, {}}},
                          Ints{9, 9});
    using Grid = std::vector<std::vector<std::string>>;
    // The rule holds through nesting: the number in the second row also discards the valid first
    // row.
    CheckFieldCases<Grid>(
        {{"[[\"a\"], [], [\"b\", \"c\"]]", true, {{"a"}, {}, {"b", "c"}}}, {"[[\"a\"], [1]]", false, {}}},
        Grid{{"default"}});
    using Flags = std::vector<bool>;
    // std::vector<bool> hands out proxy objects instead of bool references, so its elements cannot
    // be read in place like those of other vectors.
    CheckFieldCases<Flags>({{"[true, false]", true, {true, false}}, {"[0]", false, {}}}, Flags{});

    // The error says which element was wrong.
    Log::Clear();
    Ints out;
    ReadField(Field("[1, 2, \"three\"]"), "f", out);
    // Elements are counted from 0, so "three" is element 2.
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "element 2"));
}

TEST_F(JsonTest, ReadFieldMapsOfText)
{
    using Texts = std::map<std::string, std::string>;
    // A successful read replaces the map instead of merging into it: "keep" is gone from the
    // expected result. A single value that is not text refuses the whole map.
    CheckFieldCases<Texts>(
        {{"{\"FONT\": \"Arial\", \"OK\": \"好\"}", true, {{"FONT", "Arial"}, {"OK", "好"}}},
         {"{\"FONT\": 5}", false, {}},
         {"[\"a\"]", false, {}}},
        Texts{{"keep", "me"}});
}

TEST_F(JsonTest, ReadFieldOnAbsentKeysAndNonObjects)
{
    Json obj = Json::parse(R"({"a": 1})");
    int value = 17;
    // A missing key returns false without an error, since optional fields are normal.
    EXPECT_FALSE(ReadField(obj, "missing", value));
    EXPECT_EQ(value, 17);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);

    // Reading from something that is not an object is an error, even when it is null. This differs
    // from a null field inside an object, which passes silently.
    for (const char* text : {"[1]", "3", "null", "\"a\""})
    {
        SCOPED_TRACE(text);
        Log::Clear();
        EXPECT_FALSE(ReadField(Json::parse(text), "a", value));
        EXPECT_EQ(value, 17);
        EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    }
}
} // namespace

// A record of the kind the game's tables hold, read through its own ReadRecord.
namespace recipes
{
// Stored in JSON as its number, so these values are part of the data format; they need not be
// consecutive.
enum class Food
{
    Popsicle = 0,
    Cone = 3
};
struct Taste
{
    int id = 0;
    std::string name;
    Color color = Color::white();
    Food food = Food::Popsicle;
    int multiple = 3; // a default other than zero
    // Compares member by member, which lets the tests check a whole record with one EXPECT_EQ.
    bool operator==(const Taste&) const = default;
};
// Has to live in the namespace of Taste, where argument-dependent lookup finds it from the
// engine's reading code. The results of ReadField are ignored deliberately: a missing or wrong
// field keeps its default and the remaining fields are still read.
void ReadRecord(const Json& obj, Taste& out)
{
    ReadField(obj, "id", out.id);
    ReadField(obj, "name", out.name);
    ReadField(obj, "color", out.color);
    ReadField(obj, "food", out.food);
    ReadField(obj, "multiple", out.multiple);
}
} // namespace recipes

namespace
{
TEST_F(JsonTest, RecordsFillByFieldNameAndKeepDefaultsOfBadFields)
{
    Json root = engine::ParseJson(R"({"popsicles": [
        {"id": 1, "name": "Mango", "color": "#FFA000", "food": 3, "unknown": [1, 2]},
        {"id": "2", "name": "Kiwi", "multiple": 5},
        {}
    ]})",
                                  "data/game_data")
                    .value();
    std::vector<recipes::Taste> tastes;
    ASSERT_TRUE(ReadField(root, "popsicles", tastes));
    ASSERT_EQ(tastes.size(), 3u);
    // The key "unknown" matches no field and is passed over without an error.
    EXPECT_EQ(tastes[0], (recipes::Taste{1, "Mango", Color::FromBytes(255, 160, 0), recipes::Food::Cone, 3}));
    // The text "2" is not converted to a number, so id keeps its default 0, while the name and
    // multiple of the same record are still read.
    EXPECT_EQ(tastes[1], (recipes::Taste{0, "Kiwi", Color::white(), recipes::Food::Popsicle, 5}));
    EXPECT_EQ(tastes[2], recipes::Taste{});
    // Only the one wrong field of the second record was an error.
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "\"id\""));

    Log::Clear();
    Json notRecords = Json::parse(R"({"popsicles": [{"id": 1}, 7]})");
    // A wrong field inside a record is tolerated, but an element that is no object refuses the
    // whole array. The three records from the earlier read therefore remain.
    EXPECT_FALSE(ReadField(notRecords, "popsicles", tastes));
    EXPECT_EQ(tastes.size(), 3u);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "element 1: expected an object"));
}

/// Sets LC_NUMERIC to a locale whose decimal separator is a comma, when the system has one.
bool UseCommaLocale()
{
    for (const char* name :
         {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8", "nl_NL.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name) && std::localeconv()->decimal_point[0] == ',') return true;
    return false;
}

// A facet built in code needs no installed locale, so the stream locale test can run on any
// system.
struct CommaPunct : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
};

// Checks both directions, parsing and dumping. The numbers are exact in binary, so plain equality
// works. A failed ASSERT leaves only this function, and the caller still goes on to restore its
// locale.
void ExpectPointDecimals()
{
    std::optional<Json> j = engine::ParseJson(R"({"f": 0.25, "v": [1.5, -2.75]})", "t");
    ASSERT_TRUE(j.has_value());
    float f = 0;
    Vector2 v;
    EXPECT_TRUE(ReadField(*j, "f", f));
    EXPECT_TRUE(ReadField(*j, "v", v));
    EXPECT_EQ(f, 0.25f);
    EXPECT_EQ(v, (Vector2{1.5f, -2.75f}));
    EXPECT_EQ(Json(0.5).dump(), "0.5");
    EXPECT_EQ(Json({{"a", 1.25}}).dump(), "{\"a\":1.25}");
}

TEST_F(JsonTest, NumbersUseAPointWhateverTheStreamLocale)
{
    // global() returns the previous locale for restoring later. The new locale owns the facet and
    // deletes it, so there is no delete here.
    std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    ExpectPointDecimals();
    std::locale::global(saved);
}

TEST_F(JsonTest, NumbersUseAPointWhateverTheCLocale)
{
    // Copied into a string because a later setlocale call may overwrite the buffer behind the
    // returned pointer.
    std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!UseCommaLocale()) GTEST_SKIP() << "no C locale with a decimal comma is installed";
    ExpectPointDecimals();
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_F(JsonTest, LoadJsonResourceReadsAndReportsByResourcePath)
{
    std::string pattern = (fs::temp_directory_path() / "json-test-XXXXXX").string();
    // mkdtemp writes the unique name over the X characters in place, so the path must be taken
    // from `pattern` after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fs::path root = pattern;
    fs::create_directories(root / "data");
    // The temporary stream is closed at the end of the statement, so the file is completely
    // written before it is loaded.
    std::ofstream(root / "data" / "good.json") << R"({"coins": 10})";
    std::ofstream(root / "data" / "bad.json") << "{\n  \"coins\": 10,\n}";
    std::vector<fs::path> saved = engine::Resources::SearchPaths();
    engine::Resources::SetSearchPaths({root});

    // Resource paths are given without the .json extension, and errors quote them in that form.
    std::optional<Json> good = engine::LoadJsonResource("data/good");
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ((*good)["coins"], 10);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);

    EXPECT_FALSE(engine::LoadJsonResource("data/bad").has_value());
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    // The comma after 10 makes the closing brace on the third line the offending byte.
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "data/bad at line 3, column 1"));

    Log::Clear();
    EXPECT_FALSE(engine::LoadJsonResource("data/none").has_value());
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Resource not found: data/none"));
    Log::Clear();
    // Passing false makes a missing resource acceptable: the result is still empty, but nothing is
    // logged.
    EXPECT_FALSE(engine::LoadJsonResource("data/none", false).has_value());
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);

    // Clears the cache so that nothing loaded from the temporary directory carries over into later
    // tests.
    engine::Resources::ClearCache();
    engine::Resources::SetSearchPaths(saved);
    fs::remove_all(root);
}
} // namespace
