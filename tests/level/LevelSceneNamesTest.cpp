// The level's objects found by name: once at load, inactive ones included, and the content checker naming
// every one the level scene and its templates lack.
#include "level/LevelSceneNames.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "support/RunGame.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

using engine::GameObject;
using sweet::test::TempDir;

namespace
{
class LevelSceneNames : public testing::Test
{
protected:
    // The search paths are shared by the whole process, so the ones a test sets would carry over
    // to the next. TearDown also runs when an ASSERT leaves the test early.
    void TearDown() override { engine::Resources::SetSearchPaths({SWEET_RESOURCE_DIR, SWEET_GENERATED_DIR}); }
    static void Write(const std::filesystem::path& file, const std::string& text)
    {
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is written out
        // before the checker reads it.
        std::ofstream(file) << text;
    }
    static std::string Problems(const std::vector<ContentProblem>& problems)
    {
        std::string out;
        for (const ContentProblem& p : problems)
            out += p.ToString() + "\n";
        return out;
    }
};
} // namespace

TEST_F(LevelSceneNames, TheShippedLevelSceneHoldsEveryNameTheLevelResolves)
{
    engine::Resources::SetSearchPaths({SWEET_RESOURCE_DIR, SWEET_GENERATED_DIR});
    std::vector<ContentProblem> problems = levelscene::CheckContent();
    EXPECT_TRUE(problems.empty()) << Problems(problems);
}

TEST_F(LevelSceneNames, TheCheckerNamesWhatNeitherTheSceneNorItsTemplatesHold)
{
    TempDir dir;
    // The scene holds some names itself, a template (and a template inside it) others; douDongFx is nowhere.
    Write(dir / "scenes/IndexScene.json",
          R"({"objects": [{"name": "GameScene", "children": [{"name": "g1"}, {"name": "g2"},
              {"name": "SliceSnapperBakeFx"}, {"template": "Fx/Effects", "name": "Effects"}]},
              {"template": "Fx/Missing"}]})");
    Write(dir / "Fx/Effects.json", R"({"root": {"name": "Effects", "children": [{"name": "closeFx"},
              {"name": "Bucket"}, {"template": "Fx/Clicks"}]}})");
    Write(dir / "Fx/Clicks.json",
          R"({"root": {"name": "Clicks", "children": [{"name": "dianji1"}, {"name": "dianji2"},
              {"name": "mubiaoxuegao", "active": false}]}})");
    engine::Resources::SetSearchPaths({dir.path});
    std::vector<ContentProblem> problems = levelscene::CheckContent();
    std::string text = Problems(problems);
    // The exact count carries the test: the missing template and douDongFx make two, so no name
    // placed in the scene, in Effects or in the nested Clicks may be reported, not even the
    // inactive mubiaoxuegao.
    ASSERT_EQ(problems.size(), 2u) << text;
    EXPECT_NE(text.find("template Fx/Missing does not load"), std::string::npos) << text;
    EXPECT_NE(text.find("no object named douDongFx"), std::string::npos) << text;

    // The search path stays the same and the file is overwritten, so the second check has to read
    // it afresh. A scene that cannot be parsed yields this one problem instead of one for each
    // name.
    Write(dir / "scenes/IndexScene.json", "{ not json");
    problems = levelscene::CheckContent();
    ASSERT_EQ(problems.size(), 1u) << Problems(problems);
    EXPECT_EQ(problems[0].message, "the level scene does not load");
}

TEST_F(LevelSceneNames, LoadingFindsHiddenObjectsAndLogsEachMissingNameOnce)
{
    engine::Engine engine;
    GameObject* scenery = GameObject::Create("GameScene");
    GameObject* shake = GameObject::Create("MouldShakePos", scenery->transform());
    GameObject* frost = GameObject::Create("douDongFx", shake->transform());
    frost->SetActive(false); // a hidden effect is still found: it is shown later
    GameObject* bucket = GameObject::Create("Bucket");
    bucket->SetActive(false);
    SceneRefs refs;
    // Cleared just before Resolve, so the count below holds only the errors logged from here on.
    engine::Log::Clear();
    levelscene::Resolve(*engine.activeScene(), refs);
    EXPECT_EQ(refs.douDongFx, frost);
    EXPECT_EQ(refs.Bucket, bucket);
    EXPECT_EQ(refs.closeFx, nullptr);
    // douDongFx and Bucket are the two names found, so N names must give N - 2 errors. GameScene
    // and MouldShakePos are not subtracted: they only build the hierarchy that puts douDongFx two
    // levels down.
    size_t missing = levelscene::Names().size() - 2;
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), static_cast<int>(missing));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "no object named closeFx"));
}
