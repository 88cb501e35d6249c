/*
 * Checks the camera's projection arithmetic against values worked out by hand from a 750 by 1334
 * portrait picture. The fixture builds a fresh engine and one main camera for each test; a test
 * then changes the lens, placement, viewport or target, and compares world, viewport and screen
 * points. Screen results are in pixels from the lower left, and z carries the depth in front of
 * the camera. The lens tests reuse the same fixture with a gate fit as parameter.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderTexture.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

class CameraTest : public ::testing::Test
{
protected:
    std::unique_ptr<Engine> engine;
    Camera* cam = nullptr;

    // The screen size is global state, so it is set again before each test and ahead of the engine
    // and camera. The expected pixels below, such as the centre at (375, 667), hold only for this
    // size.
    void SetUp() override
    {
        Log::SetEcho(false);
        Log::Clear();
        Screen::width = 750;
        Screen::height = 1334;
        engine = std::make_unique<Engine>();
        GameObject* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        cam = go->AddComponent<Camera>();
    }
    void TearDown() override { engine.reset(); }
};

// The default tolerance suits pixel values in the hundreds, where float rounding is larger than it
// is near zero.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, FieldOfViewMapsToTheScreenEdges)
{
    cam->SetFieldOfView(60);
    // The field of view is the full vertical angle, so half of it, 30 degrees, gives the edge. At
    // depth 10 the half height is 10 * 0.577 = 5.77, and the half width is that times the aspect
    // of 0.562, about 3.25.
    float t = std::tan(30 * Maths::Deg2Rad);
    float aspect = 750.0f / 1334.0f;
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {375, 667, 10});
    ExpectNear(cam->WorldToScreenPoint({0, 10 * t, 10}), {375, 1334, 10});
    ExpectNear(cam->WorldToScreenPoint({10 * t * aspect, 0, 10}), {750, 667, 10});
    ExpectNear(cam->WorldToViewportPoint({-10 * t * aspect, -10 * t, 10}), {0, 0, 10});
    // A point behind the camera keeps a negative z, which lets a caller tell it from one in front
    // whose x and y look the same.
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0) << "behind the camera";
    EXPECT_EQ(Camera::main(), cam);
}

struct LensCase
{
    const char* name;
    GateFit fit;
    // Picks the axis on which the sensor's edge must meet the edge of the view; the other axis is
    // not checked.
    bool horizontalSpansSensor; // else the vertical does
};

class CameraLens : public CameraTest, public ::testing::WithParamInterface<LensCase>
{
};

TEST_P(CameraLens, PhysicalLensFitsTheSensorToTheView)
{
    cam->usePhysicalProperties = true;
    cam->sensorSize = {36, 24};
    cam->focalLength = 50;
    cam->gateFit = GetParam().fit;
    // By similar triangles, half the sensor width of 18 at focal length 50 covers 10 * 18 / 50 =
    // 3.6 units at depth 10. With half the height of 12 it is 2.4 units. Whichever axis spans the
    // sensor must put that point at viewport coordinate 1.
    if (GetParam().horizontalSpansSensor)
        EXPECT_NEAR(cam->WorldToViewportPoint({10 * 18.0f / 50, 0, 10}).x, 1.0f, 1e-4);
    else
        EXPECT_NEAR(cam->WorldToViewportPoint({0, 10 * 12.0f / 50, 10}).y, 1.0f, 1e-4);
}

// A portrait screen is narrower than the 3:2 sensor: filling puts the view inside the sensor (height
// spans), overscanning puts the sensor inside the view (width spans).
INSTANTIATE_TEST_SUITE_P(GateFits, CameraLens,
                         ::testing::Values(LensCase{"horizontal", GateFit::Horizontal, true},
                                           LensCase{"vertical", GateFit::Vertical, false},
                                           LensCase{"fill", GateFit::Fill, false},
                                           LensCase{"overscan", GateFit::Overscan, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, PhysicalFieldOfViewAndFocalLengthConvert)
{
    cam->usePhysicalProperties = true;
    cam->sensorSize = {36, 24};
    cam->focalLength = 50;
    EXPECT_NEAR(cam->fieldOfView(), 2 * std::atan(12.0f / 50) * Maths::Rad2Deg, 1e-3);
    // In physical mode, setting the angle has to move the focal length, as the angle is derived
    // from it: 12 / tan(10 degrees) is about 68.05. Reading the angle back then gives 20 again.
    cam->SetFieldOfView(20);
    EXPECT_NEAR(cam->focalLength, 12.0f / std::tan(10 * Maths::Deg2Rad), 1e-3);
    EXPECT_NEAR(cam->fieldOfView(), 20, 1e-3);
}

TEST_F(CameraTest, ConversionsRoundTripForAPlacedCamera)
{
    cam->transform()->SetPosition({0, 10.9f, 4.8f});
    cam->transform()->SetEulerAngles({29.8f, 180, 0});
    // The same points go through both projections, because perspective needs the depth in z to
    // undo its divide while orthographic does not scale with depth.
    for (bool ortho : {false, true})
    {
        cam->orthographic = ortho;
        for (Vector3 p : {Vector3(0, 8, 0), Vector3(1.5f, 7, -1), Vector3(-2, 9.5f, 0.5f)})
        {
            Vector3 s = cam->WorldToScreenPoint(p);
            ExpectNear(cam->ScreenToWorldPoint(s), p);
            Vector3 v = cam->WorldToViewportPoint(p);
            ExpectNear(cam->ViewportToWorldPoint(v), p);
            Ray r = cam->ScreenPointToRay(s);
            // The cross product is zero when the point lies on the ray's line, but that also holds
            // for a ray pointing the opposite way. The dot product below rules that out.
            Vector3 toP = p - r.origin;
            EXPECT_NEAR(Vector3::Cross(toP, r.direction).Magnitude(), 0, 1e-3)
                << "the ray passes through the point";
            EXPECT_GT(Vector3::Dot(toP, r.direction), 0);
        }
    }
}

TEST_F(CameraTest, ThroughTheCentreIsForwardFromTheNearPlane)
{
    cam->transform()->SetEulerAngles({0, 90, 0});
    cam->nearClipPlane = 0.5f;
    Ray r = cam->ScreenPointToRay({375, 667, 0});
    ExpectNear(r.direction, {1, 0, 0});
    // A yaw of 90 degrees turns forward from +z to +x. The ray starts on the near plane, 0.5 along
    // that direction, and not at the camera's own position.
    ExpectNear(r.origin, {0.5f, 0, 0});
    Ray v = cam->ViewportPointToRay({0.5f, 0.5f, 0});
    ExpectNear(v.direction, r.direction);
}

TEST_F(CameraTest, TargetTextureAndViewportRectDecideThePixels)
{
    cam->rect = {0.5f, 0, 0.5f, 1};
    EXPECT_EQ(cam->pixelSize(), Vector2(375, 1334));
    // The rect covers the right half: it starts at pixel 375 and is 375 wide, so its centre is 375
    // + 187.5 = 562.5. Screen points therefore include the offset of the rect.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 5}), {562.5f, 667, 5});
    cam->rect = {0, 0, 1, 1};
    // With a target texture the pixel size comes from the texture, so the aspect becomes 256 / 128
    // = 2 and the centre moves to (128, 64), whatever the screen measures.
    cam->targetTexture = std::make_shared<RenderTexture>(256, 128);
    EXPECT_EQ(cam->pixelSize(), Vector2(256, 128));
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    ExpectNear(cam->WorldToScreenPoint({0, 0, 5}), {128, 64, 5});
}

TEST_F(CameraTest, CullingMaskSelectsLayers)
{
    // Clears bit 8 and leaves the other bits set, so a layer is seen when its own bit is set in
    // the mask.
    cam->cullingMask = ~(1 << 8);
    EXPECT_TRUE(cam->SeesLayer(0));
    EXPECT_FALSE(cam->SeesLayer(8));
    EXPECT_FALSE(cam->SeesLayer(40)) << "out-of-range layers are never seen";
}
