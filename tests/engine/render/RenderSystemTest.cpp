/*
 * Checks which things a frame contains and in what order, without drawing. The fixture installs a
 * headless render system; tests place cameras, meshes, particles and canvases, then ask BuildFrame
 * for the passes and overlays and compare the lists. Each pass belongs to one camera and holds
 * what that camera should draw. Tests that involve the interface step the engine first, so that
 * the canvases have been through a frame. The last test looks at line geometry and texture
 * scrolling directly.
 */
#include "engine/render/RenderSystem.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>

using namespace engine;

class RenderSystemTest : public ::testing::Test
{
protected:
    std::unique_ptr<Engine> engine;
    RenderSystem* rs = nullptr;
    void SetUp() override
    {
        Log::SetEcho(false);
        Log::Clear();
        engine = std::make_unique<Engine>();
        // The second argument asks for headless mode, so the tests need no window or graphics
        // device.
        rs = RenderSystem::Install(*engine, true);
    }
    void TearDown() override { engine.reset(); }

    // Places a built-in cube with its centre at the given position. Every call makes a new
    // material, so a queue or texture set for one mesh does not reach the others.
    MeshRenderer* Mesh(const char* name, Vector3 pos, int layer = 0, int queue = 2000)
    {
        GameObject* go = GameObject::Create(name);
        go->layer = layer;
        go->transform()->SetPosition(pos);
        go->AddComponent<MeshFilter>()->sharedMesh = MeshFilter::Builtin("Cube");
        auto* r = go->AddComponent<MeshRenderer>();
        auto m = std::make_shared<Material>();
        m->renderQueue = queue;
        r->SetSharedMaterial(m);
        return r;
    }
    // The default mask of -1 has all bits set, so such a camera sees every layer. Depth is the
    // camera's place in the drawing order and has nothing to do with distance.
    Camera* Cam(const char* name, float depth, int mask = -1)
    {
        GameObject* go = GameObject::Create(name);
        auto* c = go->AddComponent<Camera>();
        c->depth = depth;
        c->cullingMask = mask;
        return c;
    }
};

TEST_F(RenderSystemTest, HeadlessInstallsTheInterfaceAndAudioAndDrawsNothing)
{
    EXPECT_TRUE(rs->isHeadless());
    EXPECT_NE(engine->GetSystem<UISystem>(), nullptr);
    EXPECT_NE(engine->GetSystem<AudioSystem>(), nullptr);
    EXPECT_NE(AudioSystem::instance->recorder(), nullptr);
    engine->Step(1.0f / 30);
    // A headless step still counts as a rendered frame, but it leaves no picture, so saving a
    // screenshot fails with an error and not with an empty file.
    EXPECT_EQ(rs->framesRendered(), 1);
    EXPECT_FALSE(Screenshot::Save("/tmp/never-written.png"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "no frame has been drawn"));
}

TEST_F(RenderSystemTest, CamerasDrawInDepthOrderWhatTheirLayersAllow)
{
    // Created first but with the higher depth, so a pass list in creation order would fail the
    // test. The two masks are exact opposites: layer 8 alone here, and everything except layer 8
    // for the main camera.
    Camera* ui = Cam("Overlay", 5, 1 << 8);
    Camera* main = Cam("Main", -1, ~(1 << 8));
    MeshRenderer* world = Mesh("World", {0, 0, 5});
    MeshRenderer* preview = Mesh("Preview", {0, 0, 5}, 8);
    MeshRenderer* hidden = Mesh("Hidden", {0, 0, 5});
    // There are two ways to be left out: the whole object is inactive, or only its renderer is
    // switched off. Both meshes would otherwise be in the main camera's view.
    hidden->gameObject()->SetActive(false);
    MeshRenderer* off = Mesh("Off", {0, 0, 5});
    off->SetEnabled(false);

    RenderFrame f = rs->BuildFrame();
    ASSERT_EQ(f.passes.size(), 2u);
    EXPECT_EQ(f.passes[0].camera, main);
    EXPECT_EQ(f.passes[1].camera, ui);
    EXPECT_EQ(f.passes[0].opaque, std::vector<MeshRenderer*>{world});
    EXPECT_EQ(f.passes[1].opaque, std::vector<MeshRenderer*>{preview});
}

TEST_F(RenderSystemTest, TransparentMeshesGoBackToFront)
{
    Cam("Main", 0);
    // Blending mixes a surface with what is already drawn behind it, so the farthest has to come
    // first. The meshes are created in the order 2, 9, 5, so neither creation order nor its
    // reverse gives the expected list.
    MeshRenderer* near = Mesh("Near", {0, 0, 2}, 0, 3000);
    MeshRenderer* far = Mesh("Far", {0, 0, 9}, 0, 3000);
    MeshRenderer* mid = Mesh("Mid", {0, 0, 5}, 0, 3000);
    RenderFrame f = rs->BuildFrame();
    EXPECT_EQ(f.passes[0].transparent, (std::vector<MeshRenderer*>{far, mid, near}));
    EXPECT_TRUE(f.passes[0].opaque.empty());
}

TEST_F(RenderSystemTest, OpaqueMeshesGoFrontToBackAndWhatLiesOutsideTheViewIsLeftOut)
{
    Cam("Main", 0); // at the origin, looking along +z with a 60 degree view
    MeshRenderer* far = Mesh("Far", {0, 0, 9});
    MeshRenderer* near = Mesh("Near", {0, 0, 2});
    MeshRenderer* mid = Mesh("Mid", {0.5f, 0, 5});
    MeshRenderer* overlay = Mesh("Overlay", {0, 0, 20}, 0, 2450); // a later queue still comes later
    Mesh("Behind", {0, 0, -5});
    Mesh("Aside", {30, 0, 5});
    Mesh("Beyond", {0, 0, 2000}); // past the far plane
    // The view is 1.62 wide each side at 5 ahead: this cube's centre is outside it, its near side inside.
    MeshRenderer* edge = Mesh("Edge", {2.0f, 0, 5});
    // The cube at x = 2 spans 1.5 to 2.5, so culling has to test its extent and not its centre. It
    // shares depth 5 with the middle one, but in a straight line they are about 5.39 and 5.02
    // away, which agrees with the order expected here. Drawing near surfaces first lets the depth
    // test reject hidden pixels behind them.
    RenderFrame f = rs->BuildFrame();
    ASSERT_EQ(f.passes.size(), 1u);
    EXPECT_EQ(f.passes[0].opaque, (std::vector<MeshRenderer*>{near, mid, edge, far, overlay}));
}

TEST_F(RenderSystemTest, ParticleRenderersAreDrawnOnlyByTheCameraHandedThem)
{
    Camera* main = Cam("Main", 0);
    Camera* other = Cam("Other", 1);
    GameObject* e1 = GameObject::Create("Emitter1");
    GameObject* e2 = GameObject::Create("Emitter2");
    auto* p1 = e1->AddComponent<ParticleRenderer>();
    auto* p2 = e2->AddComponent<ParticleRenderer>();
    // The link between camera and particles is this component on the camera's own object. The
    // second camera has none, so its pass stays empty even though its mask would let it see both
    // emitters.
    auto* fluid = main->gameObject()->AddComponent<FluidRenderer>();
    fluid->particleRenderers = {p1, p2};
    RenderFrame f = rs->BuildFrame();
    EXPECT_EQ(f.passes[0].particles, (std::vector<ParticleRenderer*>{p1, p2}));
    EXPECT_TRUE(f.passes[1].particles.empty());
    (void)other;
    // Nothing here takes the entry out of the fluid's list after the destruction, so building the
    // next frame must leave it out by itself. Otherwise the pass would hold a pointer to a
    // destroyed component.
    GameObject::DestroyImmediate(e1);
    f = rs->BuildFrame();
    EXPECT_EQ(f.passes[0].particles, std::vector<ParticleRenderer*>{p2}) << "a destroyed renderer drops out";
}

TEST_F(RenderSystemTest, ParticleDataTakesRendererColourWhenTheSourceGivesNone)
{
    GameObject* go = GameObject::Create("Emitter");
    auto* pr = go->AddComponent<ParticleRenderer>();
    pr->particleColor = Color::red();
    pr->radiusScale = 2;
    // This source fills in positions and a radius but no colours. The renderer then repeats its
    // own colour once per position, and multiplies the radius by its scale: 0.1 * 2 = 0.2.
    pr->provider = [](FluidDrawData& d)
    {
        d.positions = {{0, 0, 0}, {1, 0, 0}};
        d.radius = 0.1f;
    };
    FluidDrawData out;
    pr->GetDrawData(out);
    EXPECT_EQ(out.colors, (std::vector<Color>{Color::red(), Color::red()}));
    EXPECT_FLOAT_EQ(out.radius, 0.2f);
    pr->provider = [](FluidDrawData& d)
    {
        d.positions = {{0, 0, 0}};
        d.colors = {Color::green()};
        d.radius = 0.1f;
    };
    // The same output object is used again while it still holds two red entries. The result must
    // be the single green one, so nothing from the earlier call may remain.
    pr->GetDrawData(out);
    EXPECT_EQ(out.colors, std::vector<Color>{Color::green()}) << "per-particle colours win";
}

TEST_F(RenderSystemTest, InterfaceOverlaysFollowCanvasSortingOrder)
{
    Cam("Main", 0);
    GameObject* back = GameObject::Create("Back");
    // The canvas with the higher order is created first, so the overlays must be sorted by
    // sortingOrder. The lower one is drawn first and ends up underneath.
    back->AddComponent<Canvas>()->sortingOrder = 5;
    GameObject::Create("Img", back->transform())->AddComponent<Image>();
    GameObject* front = GameObject::Create("Front");
    front->AddComponent<Canvas>()->sortingOrder = 1;
    GameObject::Create("Img", front->transform())->AddComponent<Image>();
    // Without this step the frame would be built before the new canvases had been through an
    // engine frame.
    engine->Step(1.0f / 30);
    RenderFrame f = rs->BuildFrame();
    ASSERT_EQ(f.overlays.size(), 2u);
    EXPECT_EQ(f.overlays[0]->sortingOrder, 1);
    EXPECT_EQ(f.overlays[1]->sortingOrder, 5);
    EXPECT_EQ(f.overlays[0]->indices.size(), 6u) << "one quad each";
}

TEST_F(RenderSystemTest, ACameraDrawingIntoATextureNothingShowsIsLeftOut)
{
    // The four cameras differ in where their picture goes: to the screen, into a texture shown by
    // the interface, into one used by a mesh's material, and into one that nothing uses. Only the
    // last is skipped, which saves drawing a picture nobody sees.
    Camera* main = Cam("Main", 0);
    Camera* picture = Cam("Picture", 1);
    picture->targetTexture = std::make_shared<RenderTexture>(64, 64);
    Camera* material = Cam("OnAMaterial", 2);
    material->targetTexture = std::make_shared<RenderTexture>(64, 64);
    Camera* unseen = Cam("Unseen", 3);
    unseen->targetTexture = std::make_shared<RenderTexture>(64, 64);
    // The mesh stands in the main camera's view, and the texture is set on the material which the
    // helper made for it alone.
    Mesh("World", {0, 0, 5})->sharedMaterials()[0]->SetMainTexture(material->targetTexture);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* shown = GameObject::Create("Shown", canvas->transform());
    shown->AddComponent<RawImage>()->texture = picture->targetTexture;
    // Steps the engine before each look, so that a change to the interface made just before the
    // call is taken into account.
    auto cameras = [&]
    {
        engine->Step(1.0f / 30);
        std::vector<Camera*> out;
        for (const CameraPass& p : rs->BuildFrame().passes)
            out.push_back(p.camera);
        return out;
    };
    EXPECT_EQ(cameras(), (std::vector<Camera*>{main, picture, material}));
    // Hidden, the picture's camera rests; shown again, it draws in that same frame.
    shown->SetActive(false);
    EXPECT_EQ(cameras(), (std::vector<Camera*>{main, material}));
    shown->SetActive(true);
    EXPECT_EQ(cameras(), (std::vector<Camera*>{main, picture, material}));
}

TEST_F(RenderSystemTest, LinesFaceTheViewerAndScrollTheirTexture)
{
    GameObject* go = GameObject::Create("Line");
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositions({{-1, 0, 0}, {1, 0, 0}});
    line->startWidth = line->endWidth = 0.5f;
    line->SetSharedMaterial(std::make_shared<Material>("Unlit"));
    std::vector<Vector3> pos;
    std::vector<Vector2> uv;
    std::vector<Color> col;
    std::vector<uint32_t> idx;
    // The viewer looks along z and the line runs along x, so the band has to widen along y to face
    // the viewer. The first two vertices are the two sides at the line's first point, 0.5 apart,
    // and two points give four vertices.
    line->BuildGeometry({0, 0, -10}, pos, uv, col, idx);
    ASSERT_EQ(pos.size(), 4u);
    EXPECT_EQ(idx.size(), 6u) << "one band of two triangles, drawn from both sides";
    EXPECT_NEAR(std::fabs(pos[0].y - pos[1].y), 0.5f, 1e-5) << "the band spreads across the view direction";
    EXPECT_NEAR(pos[0].z, 0, 1e-5);
    line->scrollSpeed = {0.5f, 0};
    // Thirty steps of 1/30 s make one second, so a speed of 0.5 moves the texture by 0.5. The
    // tolerance allows for rounding in the repeated additions.
    for (int i = 0; i < 30; ++i)
        engine->Step(1.0f / 30);
    EXPECT_NEAR(line->MaterialFor(0).mainTextureOffset().x, 0.5f, 1e-3);
}
