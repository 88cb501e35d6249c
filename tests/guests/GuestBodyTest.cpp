/*
 * Checks the generated guest mesh: a rounded upright body as submesh 0 and a curved face patch as
 * submesh 1, just outside its front. The first test measures the geometry vertex by vertex, the
 * second feeds in impossible shapes and expects a usable mesh with one logged error, and the third
 * checks that the component hands its mesh to a MeshFilter on the same object.
 */
#include "guests/GuestBody.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

TEST(GuestBodyTest, BeanStandsOnTheOriginWithAFacePatchInFront)
{
    Log::SetEcho(false);
    Log::Clear();
    const float r = 0.12f, h = 0.34f, faceY = 0.21f, faceH = 0.12f, angle = 30;
    auto mesh = GuestBody::BuildMesh(r, h, faceY, faceH, angle);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->subMeshCount(), 2);
    EXPECT_NEAR(mesh->bounds().min().y, 0, 1e-4f);
    EXPECT_NEAR(mesh->bounds().max().y, h, 1e-3f);

    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    const auto& uv = mesh->uv();
    const auto& body = mesh->GetTriangles(0);
    const auto& face = mesh->GetTriangles(1);
    ASSERT_FALSE(face.empty());
    // Both parts are wound the same way round their outward normals.
    auto winding = [&](uint32_t a, uint32_t b, uint32_t c)
    { return Vector3::Dot(Vector3::Cross(v[b] - v[a], v[c] - v[a]), n[a] + n[b] + n[c]) > 0; };
    bool bodyWinding = winding(body[0], body[1], body[2]);
    float minU = 1, maxU = 0, maxAngle = 0;
    for (size_t i = 0; i < face.size(); i += 3)
    {
        ASSERT_EQ(winding(face[i], face[i + 1], face[i + 2]), bodyWinding);
        for (size_t k = i; k < i + 3; ++k)
        {
            Vector3 p = v[face[k]];
            ASSERT_GT(n[face[k]].z, 0) << "the face looks forward";
            ASSERT_GE(p.y, faceY - faceH / 2 - r * 0.05f);
            ASSERT_LE(p.y, faceY + faceH / 2 + r * 0.05f);
            // The nearest point on the body's inner axis, which runs from r to h - r (0.12 to 0.22
            // here). Above 0.22 the distance is measured from the centre of the rounded top, so
            // one check serves both the straight side and the cap.
            Vector3 axis{0, std::fmin(std::fmax(p.y, r), h - r), 0};
            ASSERT_GT((p - axis).Magnitude(), r) << "a hair outside the body";
            ASSERT_LT((p - axis).Magnitude(), r * 1.05f);
            minU = std::fmin(minU, uv[face[k]].x);
            maxU = std::fmax(maxU, uv[face[k]].x);
            // The angle is measured from straight ahead (+Z) and turned from radians into degrees,
            // so the angle argument is how far the patch reaches to a side, not its whole width.
            maxAngle = std::fmax(maxAngle, std::fabs(std::atan2(p.x, p.z)) * 57.29578f);
            // Seen from in front (from +Z) the guest's right (+X) is on the left of the picture.
            if (p.x > 0.01f)
            {
                EXPECT_LT(uv[face[k]].x, 0.5f);
            }
        }
    }
    EXPECT_FLOAT_EQ(minU, 0);
    EXPECT_FLOAT_EQ(maxU, 1);
    EXPECT_NEAR(maxAngle, angle, 0.01f);
    // Equal arguments return the very same mesh object, so changing it in one place would change
    // it for every user of that shape.
    EXPECT_EQ(GuestBody::BuildMesh(r, h, faceY, faceH, angle), mesh) << "one mesh per shape";
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST(GuestBodyTest, ValuesOutOfShapeAreLoggedAndCorrected)
{
    Log::SetEcho(false);
    // In turn: a negative radius, a height below twice the radius (0.1 against 0.24), a face far
    // above the body, a very wide face angle, and a radius that is not a number.
    const float cases[][5] = {{-1, 0.3f, 0.2f, 0.1f, 30},
                              {0.12f, 0.1f, 0.2f, 0.1f, 30},
                              {0.12f, 0.34f, 5, 0.1f, 30},
                              {0.12f, 0.34f, 0.2f, 0.1f, 170},
                              {NAN, 0.34f, 0.2f, 0.1f, 30}};
    for (const auto& c : cases)
    {
        // Cleared for each case, so the count below means exactly one error per bad shape.
        Log::Clear();
        auto mesh = GuestBody::BuildMesh(c[0], c[1], c[2], c[3], c[4]);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->subMeshCount(), 2);
        for (const Vector3& p : mesh->vertices())
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    }
}

TEST(GuestBodyTest, ComponentGivesItsObjectTheMesh)
{
    Engine engine;
    GameObject* go = GameObject::Create("Body");
    // The object is inactive while the component is added, so radius and height are set before
    // activation and the mesh is built from them.
    go->SetActive(false);
    auto* body = go->AddComponent<GuestBody>();
    body->radius = 0.1f;
    body->height = 0.3f;
    go->SetActive(true);
    MeshFilter* filter = go->GetComponent<MeshFilter>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(filter->sharedMesh, nullptr);
    EXPECT_EQ(filter->sharedMesh->subMeshCount(), 2);
    EXPECT_NEAR(filter->sharedMesh->bounds().max().y, 0.3f, 1e-3f);
}
