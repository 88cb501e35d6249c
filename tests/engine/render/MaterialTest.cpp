/*
 * Checks how a material takes its properties from JSON, what it falls back on, and how renderers
 * share or copy it. Descriptions are read key by key, and a value that cannot be used is logged
 * while the rest still apply. The tests count log entries, so they clear the log before reading.
 * The renderer test follows one material through two renderers to show when a write reaches both
 * and when it stays with one.
 */
#include "engine/render/Material.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Material, DescriptionsSetPropertiesByName)
{
    Log::SetEcho(false);
    Log::Clear();
    Material m;
    // The form of a value decides how it is stored. A colour may be a hex string or three numbers,
    // with alpha then set to 1. The four numbers of "_MainTex_ST" split into scale (2, 3) and
    // offset (0.5, 0.25), while "_Offset" stays a whole vector.
    m.ReadDescription(nlohmann::json::parse(R"({
        "_Color": "#FF0000", "_SColor": [0.2, 0.3, 0.4], "_RampThreshold": 0.3, "_MainTex_ST": [2, 3, 0.5, 0.25],
        "_Offset": [1, 2, 3, 4], "renderQueue": 3000, "_Bad": true})"),
                      "test");
    EXPECT_EQ(m.color(), Color(1, 0, 0, 1));
    EXPECT_EQ(m.GetColor("_SColor"), Color(0.2f, 0.3f, 0.4f, 1));
    EXPECT_FLOAT_EQ(m.GetFloat("_RampThreshold"), 0.3f);
    EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2(2, 3));
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(0.5f, 0.25f));
    EXPECT_EQ(m.GetVector("_Offset"), Vector4(1, 2, 3, 4));
    // Transparency follows from the render queue: the description sets 3000 and no separate flag.
    EXPECT_TRUE(m.isTransparent());
    EXPECT_EQ(Log::Count(LogLevel::Error), 1) << "the unusable value is reported";
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "_Bad"));
}

TEST(Material, ToonDefaultsAndMissingTexturesArePlaceholders)
{
    Log::SetEcho(false);
    Log::Clear();
    Material m("Toon");
    EXPECT_FLOAT_EQ(m.GetFloat("_RampThreshold"), 0.5f);
    EXPECT_FLOAT_EQ(m.GetFloat("_TextureScale"), 1.0f);
    // Reading a property that was never set gives zero and needs no check by the caller.
    EXPECT_FLOAT_EQ(m.GetFloat("_Unset"), 0.0f);
    // A texture name that cannot be resolved still leaves a texture to draw with, and the error
    // names the path so that the asset can be found.
    m.SetTexture("_BumpMap", std::string("PopsiclePrefab/NormalTexture/none"));
    EXPECT_EQ(m.GetTexture("_BumpMap"), std::static_pointer_cast<Texture>(Texture2D::Placeholder()));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "PopsiclePrefab/NormalTexture/none"));
}

TEST(Material, ARendererChangesOnlyItsOwnCopy)
{
    Engine engine;
    auto shared = std::make_shared<Material>();
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    auto* ra = a->AddComponent<MeshRenderer>();
    auto* rb = b->AddComponent<MeshRenderer>();
    ra->SetSharedMaterial(shared);
    rb->SetSharedMaterial(shared);
    // Asking for material() gives this renderer a copy of its own and puts it in use, which
    // MaterialFor(0) confirms. The shared one stays white for the other renderer.
    ra->material()->SetColor(Color::red());
    EXPECT_EQ(rb->sharedMaterial()->color(), Color::white());
    EXPECT_EQ(shared->color(), Color::white());
    EXPECT_EQ(ra->MaterialFor(0).color(), Color::red());
    EXPECT_EQ(ra->material(), ra->material()) << "the copy is made once";
    // Writing through sharedMaterial() makes no copy, so the change lands in the object that every
    // holder of it sees.
    rb->sharedMaterial()->SetColor(Color::blue());
    EXPECT_EQ(shared->color(), Color::blue());
    EXPECT_EQ(&ra->MaterialFor(5), &ra->MaterialFor(0)) << "extra sub-meshes reuse the last material";
}

TEST(Material, AShaderOrValueOfTheWrongTypeIsOneErrorAndTheDefault)
{
    // These used to throw out of the frame that instantiated the template holding them.
    Log::SetEcho(false);
    // Each description pairs an unusable value with a good "_Glossiness", so reading must carry on
    // past the bad one. The null shader is the exception: it counts as not given, and the error
    // there comes from "_Big".
    const char* descriptions[] = {
        R"({"shader": 5, "_Glossiness": 0.5})",
        R"({"shader": ["Unlit"], "_Glossiness": 0.5})",
        R"({"shader": {"name": "Unlit"}, "_Glossiness": 0.5})",
        R"({"shader": null, "_Glossiness": 0.5, "_Big": 1e300})",
        R"({"renderQueue": "late", "_Glossiness": 0.5})",
    };
    for (const char* text : descriptions)
    {
        SCOPED_TRACE(text);
        // Cleared on each round, so the count of one error below belongs to this description
        // alone.
        Log::Clear();
        std::shared_ptr<Material> m = Material::FromField(nlohmann::json::parse(text), "Things/Target");
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->shader, "Toon");
        EXPECT_EQ(m->renderQueue, 2000);
        EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.5f);
        // 1e300 is far above the largest float, about 3.4e38. The property is left out and not
        // stored as infinity.
        EXPECT_FALSE(m->HasProperty("_Big"));
        bool isNullShader = std::string(text).find("null") != std::string::npos;
        EXPECT_EQ(Log::Count(LogLevel::Error), 1);
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "Things/Target"));
        // For the null shader the message must name "_Big", which shows that null itself was not
        // reported. For the others a quote mark in the message is enough.
        EXPECT_TRUE(Log::Contains(LogLevel::Error, isNullShader ? "\"_Big\"" : "\""));
    }
}
