/*
 * Tests the static resource cache against real files in a temporary folder. The fixture points the
 * search paths at two subfolders, authored before generated, and empties the cache around each
 * test, because paths, cache and loaders are shared by the whole process. Tests write files, load
 * them by a path without extension, and then check the returned object, the number of cached
 * entries and the number of logged errors. Two small types with loaders registered here cover what
 * plain text cannot: nested resources and loaders that fail.
 */
#include "engine/resources/Resources.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

using engine::Log;
using engine::LogLevel;
using engine::Resources;
using engine::TextAsset;
namespace fs = std::filesystem;

namespace
{
/// A resource type of the tests: counts how often its loader ran, and may hold another resource.
struct Recipe
{
    std::string name;
    std::shared_ptr<TextAsset> notes;
};
// Kept outside the fixture so that the loader lambda can count without capturing anything; SetUp
// sets it back to 0.
int recipeLoads = 0;

/// Loaders whose failures the cache must survive.
struct Broken
{
};

class ResourcesTest : public ::testing::Test
{
protected:
    fs::path root;
    // The search paths as they were before the test, put back by TearDown.
    std::vector<fs::path> savedPaths;

    void SetUp() override
    {
        Log::SetEcho(false);
        Log::Clear();
        std::string pattern = (fs::temp_directory_path() / "resources-test-XXXXXX").string();
        // mkdtemp replaces the six X characters in the string itself, so it needs a writable
        // buffer, and pattern holds the real folder name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        savedPaths = Resources::SearchPaths();
        // The order is the priority. Neither folder exists yet; Write creates them when a test
        // puts a file there.
        Resources::SetSearchPaths({root / "authored", root / "generated"});
        Resources::ClearCache();
        recipeLoads = 0;
        // The loader asks Resources for another resource while its own load is still running, so
        // the cache must allow nested calls. For "cake" it looks for "cake_notes"; TryLoad keeps a
        // recipe without notes from logging an error.
        Resources::RegisterLoader<Recipe>({".recipe"},
                                          [](const fs::path& file, std::string_view path)
                                          {
                                              ++recipeLoads;
                                              auto r = std::make_shared<Recipe>();
                                              r->name = file.stem().string();
                                              // A recipe keeps its notes, a text beside it, alive.
                                              r->notes =
                                                  Resources::TryLoad<TextAsset>(std::string(path) + "_notes");
                                              return r;
                                          });
    }
    // The cache is emptied before the paths change back, so no entry from the temporary folder
    // reaches a later test. Passing an error code makes remove_all report failure there and not
    // throw during teardown.
    void TearDown() override
    {
        Resources::ClearCache();
        Resources::SetSearchPaths(savedPaths);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Creates missing parent folders and replaces an existing file. Binary mode keeps line ends
    // and NUL bytes as given, and the temporary stream closes at the end of the statement, so a
    // Load on the next line sees the whole text.
    void Write(const fs::path& relative, const std::string& text)
    {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
    }
};

TEST_F(ResourcesTest, MissingResourceGivesNothingAndOneErrorNamingThePath)
{
    EXPECT_EQ(Resources::Load<TextAsset>("data/languages/xx"), nullptr);
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Resource not found: data/languages/xx"));
    // A miss leaves no entry behind, so it does not count as cached.
    EXPECT_EQ(Resources::CachedCount(), 0u);

    Log::Clear();
    // TryLoad and Exists ask for the same missing path without logging, unlike Load.
    EXPECT_EQ(Resources::TryLoad<TextAsset>("data/languages/xx"), nullptr);
    EXPECT_FALSE(Resources::Exists<TextAsset>("data/languages/xx"));
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_F(ResourcesTest, SearchPathsAreTriedInOrderAndExtensionsWithinEach)
{
    Write("generated/ModelPrefab/Model5.json", "generated model");
    Write("authored/data/game_data.json", "authored data");
    Write("generated/data/game_data.json", "generated data");
    Write("authored/data/readme.txt", "authored txt");
    Write("generated/data/readme.json", "generated json");

    struct Case
    {
        const char* path;
        const char* text;
        const char* folder;
    };
    const Case cases[] = {
        {"ModelPrefab/Model5", "generated model", "generated"}, // only in the second folder
        {"data/game_data", "authored data", "authored"},        // the first folder wins
        {"data/readme", "authored txt", "authored"}, // a folder's .txt beats a later folder's .json
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        std::shared_ptr<TextAsset> asset = Resources::Load<TextAsset>(c.path);
        ASSERT_NE(asset, nullptr);
        EXPECT_EQ(asset->text, c.text);
        // The asset keeps the path as requested, without folder or extension; file holds where it
        // was found.
        EXPECT_EQ(asset->path, c.path);
        // Two steps up from a file such as authored/data/readme.txt lead to the search folder,
        // which tells the two candidates apart. This works because each case path has exactly one
        // subfolder.
        EXPECT_EQ(asset->file.parent_path().parent_path().filename(), c.folder);
        EXPECT_TRUE(Resources::Exists<TextAsset>(c.path));
    }
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
    // A folder, or a file with another extension, is no text resource.
    fs::create_directories(root / "authored" / "folder.json");
    Write("authored/picture.png", "png");
    EXPECT_FALSE(Resources::Exists<TextAsset>("folder"));
    EXPECT_FALSE(Resources::Exists<TextAsset>("picture"));
}

TEST_F(ResourcesTest, TextKeepsEveryByteButALeadingByteOrderMark)
{
    // The first three bytes are the UTF-8 byte order mark, which must go, while the \r\n at the
    // end must stay.
    Write("authored/data/languages/cn.json", "\xEF\xBB\xBF{\"FONT\": \"字体\"}\r\n");
    // The explicit length of 3 is needed, since a plain literal would end at the NUL and lose the
    // b.
    Write("authored/data/nul.txt", std::string("a\0b", 3));
    EXPECT_EQ(Resources::Load<TextAsset>("data/languages/cn")->text, "{\"FONT\": \"字体\"}\r\n");
    EXPECT_EQ(Resources::Load<TextAsset>("data/nul")->text, std::string("a\0b", 3));
}

TEST_F(ResourcesTest, CacheGivesTheSameObjectPerTypeAndPath)
{
    Write("authored/data/game_data.json", "{}");
    // Same path, other extension: each type finds its own file through the extensions of its
    // loader.
    Write("authored/data/game_data.recipe", "");
    auto first = Resources::Load<TextAsset>("data/game_data");
    auto second = Resources::Load<TextAsset>("data/game_data");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(Resources::CachedCount(), 1u);

    // The same path read as another type is another entry, loaded once.
    auto recipe = Resources::Load<Recipe>("data/game_data");
    ASSERT_NE(recipe, nullptr);
    EXPECT_EQ(Resources::Load<Recipe>("data/game_data").get(), recipe.get());
    EXPECT_EQ(recipeLoads, 1);
    EXPECT_EQ(Resources::CachedCount(), 2u);

    // A cached text does not follow later edits of the file until the cache lets it go.
    Write("authored/data/game_data.json", "{\"changed\": true}");
    EXPECT_EQ(Resources::Load<TextAsset>("data/game_data")->text, "{}");
    // Both handles must go, since either one alone would keep the old text in use and
    // UnloadUnusedAssets would leave it cached.
    first.reset();
    second.reset();
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Resources::Load<TextAsset>("data/game_data")->text, "{\"changed\": true}");
}

TEST_F(ResourcesTest, PathsLeavingTheSearchFoldersAreRefused)
{
    // Each of these would reach the secret beside the search folders if it were followed.
    Write("secret.json", "secret");
    // Makes sub a real folder, so that "sub/../../secret" starts from a step that exists.
    Write("authored/sub/x.json", "x");
    // Covers parent steps at the front and in the middle, backslashes as separators, a bare "..",
    // an empty path and absolute paths. The last one names the secret file itself, lacking just
    // its extension.
    const std::string paths[] = {"../secret", "sub/../../secret", "sub\\..\\..\\secret",     "..",
                                 "",          "/etc/passwd",      (root / "secret").string()};
    for (const std::string& path : paths)
    {
        SCOPED_TRACE(path);
        // Cleared before each kind of call so that the counts stay separate: Load and TryLoad log
        // one error each, Exists logs none.
        Log::Clear();
        EXPECT_EQ(Resources::Load<TextAsset>(path), nullptr);
        EXPECT_EQ(Log::Count(LogLevel::Error), 1);
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "refused"));
        EXPECT_FALSE(Resources::Find(path, {".json"}).has_value());

        Log::Clear();
        EXPECT_EQ(Resources::TryLoad<TextAsset>(path), nullptr);
        EXPECT_EQ(Log::Count(LogLevel::Error), 1); // unsafe input is an error even for optional content
        Log::Clear();
        EXPECT_FALSE(Resources::Exists<TextAsset>(path));
        EXPECT_EQ(Log::Count(LogLevel::Error), 0);
    }
    EXPECT_EQ(Resources::CachedCount(), 0u);
    // Dots that are not a parent step are ordinary names.
    Write("authored/sub/..x.json", "dots");
    // The extension is added to the whole name, so "x.." finds "x...json".
    Write("authored/sub/x...json", "more dots");
    EXPECT_EQ(Resources::Load<TextAsset>("sub/..x")->text, "dots");
    EXPECT_EQ(Resources::Load<TextAsset>("sub/x..")->text, "more dots");
    EXPECT_EQ(Resources::Load<TextAsset>("./sub/x")->text, "x");
}

TEST_F(ResourcesTest, UnloadUnusedAssetsDropsWhatOnlyTheCacheHolds)
{
    Write("authored/a.json", "a");
    Write("authored/b.json", "b");
    Write("authored/cake.recipe", "");
    Write("authored/cake_notes.txt", "notes");

    auto a = Resources::Load<TextAsset>("a");
    // The result is dropped at once, leaving the cache as the sole owner of b, while a is still
    // held above.
    Resources::Load<TextAsset>("b");
    EXPECT_EQ(Resources::CachedCount(), 2u);
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Resources::CachedCount(), 1u);
    EXPECT_EQ(Resources::Load<TextAsset>("a").get(), a.get()); // still the held one

    // The notes are held only by the cached recipe: both go in one call once the recipe is let go.
    auto recipe = Resources::Load<Recipe>("cake");
    ASSERT_NE(recipe, nullptr);
    ASSERT_NE(recipe->notes, nullptr);
    EXPECT_EQ(recipe->notes->text, "notes");
    // The three entries are a, the recipe and its notes.
    EXPECT_EQ(Resources::CachedCount(), 3u);
    // Nothing may go here: the test holds a and the recipe, and the recipe holds the notes.
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Resources::CachedCount(), 3u);
    recipe.reset();
    a.reset();
    // The notes become unused only when the recipe is destroyed. A single pass that met the notes
    // first would keep them, so the call has to go on until nothing more can be dropped.
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Resources::CachedCount(), 0u);

    Resources::Load<TextAsset>("a");
    Resources::ClearCache();
    EXPECT_EQ(Resources::CachedCount(), 0u);
}

TEST_F(ResourcesTest, FailingLoadersAndUnknownTypesAreLoggedAndNotCached)
{
    Write("authored/bad.broken", "");
    struct Case
    {
        const char* name;
        // Same signature as a registered loader, so that each case can be handed to RegisterLoader
        // directly.
        std::function<std::shared_ptr<Broken>(const fs::path&, std::string_view)> load;
    };
    const Case cases[] = {
        {"returns nothing", [](const fs::path&, std::string_view) { return std::shared_ptr<Broken>(); }},
        {"throws",
         [](const fs::path&, std::string_view) -> std::shared_ptr<Broken>
         { throw std::runtime_error("bad header"); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Log::Clear();
        Resources::RegisterLoader<Broken>({".broken"}, c.load);
        // Both kinds of failure look alike to the caller: a null result and one error naming the
        // path. The exception must not escape from Load, and as nothing is cached, the next round
        // reads the same file again.
        EXPECT_EQ(Resources::Load<Broken>("bad"), nullptr);
        EXPECT_EQ(Log::Count(LogLevel::Error), 1);
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "Resource could not be read: bad"));
        EXPECT_EQ(Resources::CachedCount(), 0u);
    }

    struct Unregistered
    {
    };
    Log::Clear();
    // A type without a loader gets its own message, even though a file called bad does exist.
    EXPECT_EQ(Resources::Load<Unregistered>("bad"), nullptr);
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "No loader"));
    EXPECT_FALSE(Resources::Exists<Unregistered>("bad"));
}
} // namespace
