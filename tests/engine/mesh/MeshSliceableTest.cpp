/*
 * Runs mesh slicing and splitting through real scene objects and judges the outcome in world
 * space. The fixture starts an engine and builds turned and scaled mesh objects, which the tests
 * cut with world-space planes. Results are checked by geometry, not by vertex lists: parts must
 * lie on their own side of the plane, and their volumes must add up to the volume measured before
 * the cut. The asynchronous test relies on the order submit, wait, step, because a finished slice
 * is handed over by a frame and not by the wait.
 */
#include "engine/mesh/MeshSliceable.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/mesh/AsyncMeshSliceable.h"
#include "engine/mesh/MeshConversion.h"
#include "engine/mesh/MeshSplitter.h"
#include "engine/mesh/SliceSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace engine;

namespace
{
/// A fresh engine per test with a parent object holding one mesh object.
class SliceScene : public ::testing::Test
{
protected:
    static constexpr float kFrame = 1.0f / 30.0f;
    std::unique_ptr<Engine> engine;
    GameObject* holder = nullptr;
    std::shared_ptr<Material> body = std::make_shared<Material>();
    std::shared_ptr<Material> cut = std::make_shared<Material>();

    void SetUp() override
    {
        // The log is shared by the whole process, so it is emptied here; otherwise a test that
        // searches it could find a message left by an earlier one.
        Log::SetEcho(false);
        Log::Clear();
        engine = std::make_unique<Engine>();
        holder = GameObject::Create("Holder");
        // The holder is moved and turned so that a part placed with local values where world
        // values belong lands in the wrong spot and fails the side checks.
        holder->transform()->SetLocalPosition({1, 2, 3});
        holder->transform()->SetLocalEulerAngles({0, 30, 0});
        body->name = "body";
        cut->name = "cut";
    }
    void TearDown() override
    {
        // The engine goes first, while echo is still off, so whatever it logs during shutdown is
        // not echoed either.
        engine.reset();
        Log::SetEcho(true);
    }

    /// A mesh object under the holder, turned and scaled so local and world space differ.
    GameObject* MakeMeshObject(std::shared_ptr<Mesh> mesh, const char* name)
    {
        GameObject* go = GameObject::Create(name, holder->transform());
        go->transform()->SetLocalPosition({0.5f, 0, -0.25f});
        go->transform()->SetLocalEulerAngles({10, 20, 5});
        go->transform()->SetLocalScale({2, 1, 1.5f});
        go->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(body);
        return go;
    }
    // Serves both the synchronous and the asynchronous component, since each has a cutMaterial.
    // The body material goes on the renderer and the cut material on the component, so a test can
    // tell the two surfaces apart by comparing pointers.
    template <class T> T* MakeSliceable(std::shared_ptr<Mesh> mesh, const char* name = "Cake")
    {
        T* s = MakeMeshObject(std::move(mesh), name)->template AddComponent<T>();
        s->cutMaterial = cut;
        return s;
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine->Step(kFrame);
    }
};

// Works on a copy of the mesh, so the shared one is left alone, and moves its positions to world
// space, where objects with different transforms can be compared. Normals are not converted. The
// object needs a MeshFilter with a mesh, as both are dereferenced unchecked.
MeshGeometry WorldGeometry(GameObject* go)
{
    MeshGeometry g = MeshConversion::ToGeometry(*go->GetComponent<MeshFilter>()->sharedMesh);
    for (Vector3& p : g.positions)
        p = go->transform()->TransformPoint(p);
    return g;
}

// The sign of a signed volume depends on the winding, so it is dropped here to let the sizes of
// two parts be added.
float WorldVolume(GameObject* go)
{
    return std::fabs(WorldGeometry(go).SignedVolume());
}

/// Every vertex of the object lies on the given side of the plane (1: positive, -1: negative).
void ExpectOnSide(GameObject* go, const Plane& plane, float side)
{
    // Multiplying by side folds both checks into one: with side -1, a distance of -0.3 becomes 0.3
    // and passes, while 0.3 becomes -0.3 and fails. The allowance covers vertices on the cut
    // itself, whose distance is zero up to rounding.
    for (Vector3 p : WorldGeometry(go).positions)
        EXPECT_GE(plane.SignedDistance(p) * side, -1e-3f);
}
} // namespace

TEST_F(SliceScene, SyncSliceReplacesTheObjectByTwoClosedPartsBesideIt)
{
    struct Case
    {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        Plane plane;
    };
    const Case cases[] = {
        {"box, oblique plane", MeshBuilder::Box({1, 0.6f, 0.8f}),
         Plane::FromPointNormal({1.6f, 2.1f, 2.8f}, {1, 0.4f, -0.2f})},
        {"sphere, vertical plane", MeshBuilder::Sphere(0.5f, 32, 20),
         Plane::FromPointNormal({1.4f, 2, 2.7f}, {0.3f, 0, 1})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* s = MakeSliceable<MeshSliceable>(c.mesh);
        GameObject* original = s->gameObject();
        // An open mesh has no well-defined volume and no closed outline to cap, so the later
        // checks mean something only if the input is closed.
        ASSERT_TRUE(MeshConversion::ToGeometry(*c.mesh).IsClosed());
        // Measured before the cut, as the reference for the sum of the parts.
        float whole = WorldVolume(original);
        // Counted anew for each case, because earlier objects stay under the holder. The first
        // case starts with 1 child and finds its parts at indices 1 and 2; the second starts with
        // 4, which are the first original, its two parts and the new object.
        int childrenBefore = holder->transform()->childCount();

        SliceParts parts = s->Slice(c.plane);
        ASSERT_TRUE(parts);
        // The original is switched off, not destroyed, which is why it and its component can still
        // be read here.
        EXPECT_FALSE(original->activeSelf());
        EXPECT_TRUE(s->isSliced());
        // The parts are the parent's last two children, positive first.
        ASSERT_EQ(holder->transform()->childCount(), childrenBefore + 2);
        EXPECT_EQ(holder->transform()->GetChild(childrenBefore)->gameObject(), parts.positive);
        EXPECT_EQ(holder->transform()->GetChild(childrenBefore + 1)->gameObject(), parts.negative);
        for (GameObject* part : {parts.positive, parts.negative})
        {
            EXPECT_TRUE(WorldGeometry(part).IsClosed(1e-4f));
            // Body material on the original surface, the cut material on the cut face (the last sub-mesh).
            auto* r = part->GetComponent<MeshRenderer>();
            ASSERT_EQ(r->sharedMaterials().size(), 2u);
            EXPECT_EQ(r->sharedMaterials()[0], body);
            EXPECT_EQ(r->sharedMaterials()[1], cut);
            EXPECT_NE(part->GetComponent<MeshSliceable>(), nullptr); // a part can be cut again
        }
        ExpectOnSide(parts.positive, c.plane, 1);
        ExpectOnSide(parts.negative, c.plane, -1);
        // The allowance is relative, a thousandth of the whole, so it suits both shapes whatever
        // their size.
        EXPECT_NEAR(WorldVolume(parts.positive) + WorldVolume(parts.negative), whole, whole * 1e-3f);
    }
}

TEST_F(SliceScene, CutFaceUvsSpanTheFaceOnce)
{
    auto* s = MakeSliceable<MeshSliceable>(MeshBuilder::Box({1, 1, 1}));
    SliceParts parts = s->Slice(Plane::FromPointNormal(s->transform()->position(), {1, 0, 0}));
    ASSERT_TRUE(parts);
    const Mesh& m = *parts.negative->GetComponent<MeshFilter>()->sharedMesh;
    // The cut face is the last sub-mesh, so its triangle list gives exactly the vertices whose uvs
    // matter here.
    const auto& cap = m.GetTriangles(m.subMeshCount() - 1);
    // With no cap triangles the loop would not run, and lo and hi would keep their starting
    // values.
    ASSERT_FALSE(cap.empty());
    // The starting values lie far outside the uv range, so the first vertex replaces both. u and v
    // feed the same pair, so the check is on their joint range: the smallest coordinate is 0 and
    // the largest 1.
    float lo = 1e9f, hi = -1e9f;
    for (uint32_t i : cap)
    {
        lo = std::min({lo, m.uv()[i].x, m.uv()[i].y});
        hi = std::max({hi, m.uv()[i].x, m.uv()[i].y});
    }
    EXPECT_NEAR(lo, 0.0f, 1e-5f);
    EXPECT_NEAR(hi, 1.0f, 1e-5f);
}

TEST_F(SliceScene, PlaneThatMissesLeavesTheObjectWhole)
{
    auto* s = MakeSliceable<MeshSliceable>(MeshBuilder::Box({1, 1, 1}));
    int children = holder->transform()->childCount();
    // The plane lies five units above the object's centre, well clear of the box. A miss yields
    // parts that test false, and the unchanged child count shows that no empty part was left
    // behind.
    SliceParts parts =
        s->Slice(Plane::FromPointNormal(s->transform()->position() + Vector3{0, 5, 0}, {0, 1, 0}));
    EXPECT_FALSE(parts);
    EXPECT_TRUE(s->gameObject()->activeSelf());
    EXPECT_FALSE(s->isSliced());
    EXPECT_EQ(holder->transform()->childCount(), children);
}

TEST_F(SliceScene, SliceableIsFoundOnTheHitObjectOrItsParents)
{
    auto* s = MakeSliceable<MeshSliceable>(MeshBuilder::Box({1, 1, 1}));
    GameObject* colliderChild = GameObject::Create("Collider", s->transform());
    GameObject* grandChild = GameObject::Create("Deeper", colliderChild->transform());
    // The search begins at the given object and climbs through its parents, so a collider nested
    // two levels down still leads to the component.
    EXPECT_EQ(MeshSliceable::FindOn(s->gameObject()), s);
    EXPECT_EQ(MeshSliceable::FindOn(grandChild), s);
    // The holder is above the sliceable object, and the search does not go down into children.
    EXPECT_EQ(MeshSliceable::FindOn(holder), nullptr);
    // The asynchronous lookup wants its own component type; the synchronous one on the same object
    // does not satisfy it.
    EXPECT_EQ(AsyncMeshSliceable::FindOn(grandChild), nullptr);
    EXPECT_EQ(MeshSliceable::FindOn(nullptr), nullptr);
}

TEST_F(SliceScene, AsyncSliceDeliversItsIdAndPartsOnALaterFrame)
{
    auto* s = MakeSliceable<AsyncMeshSliceable>(MeshBuilder::Sphere(0.5f, 24, 16));
    GameObject* original = s->gameObject();
    float whole = WorldVolume(original);
    Plane plane = Plane::FromPointNormal(original->transform()->position(), {0, 1, 0});
    int calls = 0, gotId = 0;
    SliceParts got;
    // The callback writes to locals by reference, so it has to run before this test returns; the
    // single frame below sees to that.
    ASSERT_TRUE(s->SliceAsync(plane, 7,
                              [&](int id, SliceParts parts)
                              {
                                  ++calls;
                                  gotId = id;
                                  got = parts;
                              }));
    // Nothing happens on the calling frame: the object stays until the result is delivered.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(original->activeSelf());
    EXPECT_EQ(s->pendingSlices(), 1);
    // Waiting only lets the cutting work finish. The callback count is still 0 afterwards, and the
    // next frame raises it to 1.
    SliceSystem::Instance()->Wait();
    EXPECT_EQ(calls, 0); // finished work waits for the frame
    Frames(1);
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(gotId, 7);
    ASSERT_TRUE(got);
    EXPECT_FALSE(original->activeSelf());
    // The component is still readable after delivery because its object was only deactivated.
    EXPECT_EQ(s->pendingSlices(), 0);
    EXPECT_NEAR(WorldVolume(got.positive) + WorldVolume(got.negative), whole, whole * 1e-3f);
    ExpectOnSide(got.positive, plane, 1);
}

TEST_F(SliceScene, AsyncSliceOfADestroyedObjectIsDropped)
{
    auto* s = MakeSliceable<AsyncMeshSliceable>(MeshBuilder::Box({1, 1, 1}));
    // Taken while the object still exists, so the count includes it. Had the slice gone through,
    // two parts would have been added.
    int children = holder->transform()->childCount();
    bool called = false;
    ASSERT_TRUE(s->SliceAsync(Plane::FromPointNormal(s->transform()->position(), {1, 0, 0}), 1,
                              [&](int, SliceParts) { called = true; }));
    GameObject::Destroy(s->gameObject());
    Frames(1); // destroyed at the end of this frame
    // Draining after the object is gone, and then running two more frames, gives a late result the
    // chance to arrive. The callback must still not run.
    SliceSystem::Instance()->Drain();
    Frames(2);
    EXPECT_FALSE(called);
    EXPECT_EQ(holder->transform()->childCount(), children - 1);
}

TEST_F(SliceScene, AsyncSliceWithoutAMeshIsRefused)
{
    GameObject* go = GameObject::Create("Empty", holder->transform());
    auto* s = go->AddComponent<AsyncMeshSliceable>();
    // The object has no MeshFilter, so the request is turned down at once by the return value. The
    // callback is optional and left out.
    EXPECT_FALSE(s->SliceAsync(Plane{}, 1));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "has no mesh to cut"));
}

TEST_F(SliceScene, SplitterKeepsThePositiveSideAndCutsTheRestOffUnderTheGivenParent)
{
    auto* splitter = MakeMeshObject(MeshBuilder::Sphere(0.5f, 32, 20), "Coat")->AddComponent<MeshSplitter>();
    splitter->cutMaterial = cut;
    GameObject* coat = splitter->gameObject();
    GameObject* other = GameObject::Create("Popsicle");
    // The other parent stands well away from the coat, so a piece that did not keep its world
    // position under it would fail the side check.
    other->transform()->SetLocalPosition({-3, 1, 0});
    float whole = WorldVolume(coat);
    Vector3 centre = coat->transform()->position();
    // The normal points down, so the positive side, which the splitter keeps, is the part below
    // the plane.
    Plane plane = Plane::FromPointNormal(centre + Vector3{0, 0.2f, 0}, {0, -1, 0});

    SplitResult r = splitter->Split(plane, other->transform());
    ASSERT_TRUE(r.ok);
    ASSERT_NE(r.piece, nullptr);
    EXPECT_EQ(r.piece->transform()->parent(), other->transform());
    EXPECT_TRUE(coat->activeSelf());
    ExpectOnSide(coat, plane, 1);
    ExpectOnSide(r.piece, plane, -1);
    float kept = WorldVolume(coat), off = WorldVolume(r.piece);
    EXPECT_NEAR(kept + off, whole, whole * 1e-3f);
    EXPECT_GT(kept, off); // the plane is above the centre and its normal points down
    EXPECT_EQ(coat->GetComponent<MeshRenderer>()->sharedMaterials().back(), cut);

    // A deeper cut is taken from the whole coat again, so the kept part grows.
    Plane deeper = Plane::FromPointNormal(centre + Vector3{0, 0.5f, 0}, {0, -1, 0});
    SplitResult r2 = splitter->Split(deeper, other->transform());
    ASSERT_TRUE(r2.ok);
    ASSERT_NE(r2.piece, nullptr);
    EXPECT_GT(WorldVolume(coat), kept);
    EXPECT_NEAR(WorldVolume(coat) + WorldVolume(r2.piece), whole, whole * 1e-3f);
    // Still two materials after a second split: the cut material is not appended again.
    EXPECT_EQ(coat->GetComponent<MeshRenderer>()->sharedMaterials().size(), 2u);

    // A plane past the coat cuts nothing off and gives it back whole.
    SplitResult r3 =
        splitter->Split(Plane::FromPointNormal(centre + Vector3{0, 9, 0}, {0, -1, 0}), other->transform());
    EXPECT_TRUE(r3.ok);
    EXPECT_EQ(r3.piece, nullptr);
    EXPECT_NEAR(WorldVolume(coat), whole, whole * 1e-4f);
    // A pointer comparison: the filter holds the original mesh itself again, not an equal copy.
    EXPECT_EQ(coat->GetComponent<MeshFilter>()->sharedMesh, splitter->originalMesh());
}

TEST_F(SliceScene, SplitterWithoutAMeshReportsWhy)
{
    GameObject* go = GameObject::Create("Bare");
    auto* splitter = go->AddComponent<MeshSplitter>();
    // A missing mesh is reported through the result, with ok false, no piece and a readable
    // reason.
    SplitResult r = splitter->Split(Plane{}, nullptr);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.piece, nullptr);
    EXPECT_NE(r.error.find("no mesh"), std::string::npos);
}
