/*
 * Checks geometry computed on the CPU: a mesh deformed by bones, and the strip a line turns into
 * for a given camera. The skinning tests share a two-bone leg that is first baked at rest, then
 * bent, and then baked with bones missing or destroyed. Expected points are worked out from the
 * bone poses by hand, relative to the body and not the world. The line test is independent of that
 * setup and repeats its checks for both kinds of projection.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/base/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {

using engine::Mesh;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_LT(Vector3::Distance(a, b), 1e-4f) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                              << b.y << ", " << b.z << ")";
}

// Rebuilds the leg for each test, so poses and bone lists changed by one don't carry over. The
// renderer is given a pointer to the mesh member, which therefore has to stay in place while a
// test bakes.
class SkinningTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterRenderTypes();
        // A two-bone leg under a body standing away from the origin: hip at the body's origin, knee one up.
        body = SceneObject::Create("Body");
        // The offset from the origin matters: baked vertices are expected in the body's own space,
        // and a world position slipping in would show up as a shift of (5, 0, 2).
        body->GetTransform()->SetPosition({5, 0, 2});
        hip = SceneObject::Create("Hip")->GetTransform();
        // With false the bone keeps its local pose and so sits at the body's origin; the knee's
        // offset is set explicitly below.
        hip->SetParent(body->GetTransform(), false);
        knee = SceneObject::Create("Knee")->GetTransform();
        knee->SetParent(hip, false);
        knee->SetLocalPosition({0, 1, 0});

        // One vertex per kind of weighting, in the order the weights are set below: hip alone,
        // half and half, knee alone, and none.
        mesh.SetVertices({{0, 0.5f, 0}, {0, 1.5f, 0}, {0, 2, 0}, {1, 0, 0}});
        mesh.SetNormals({{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}});
        mesh.SetTriangles({0, 1, 2, 0, 2, 3});
        engine::BoneWeight hipOnly, kneeOnly, half, none;
        hipOnly.weight = {1, 0, 0, 0};
        kneeOnly.boneIndex = {1, 0, 0, 0};
        kneeOnly.weight = {1, 0, 0, 0};
        half.boneIndex = {0, 1, 0, 0};
        half.weight = {0.5f, 0.5f, 0, 0};
        // Bone indices not set here are expected to be 0, the hip, and weights not set to be 0.
        // The last entry therefore has no influence at all.
        mesh.SetBoneWeights({hipOnly, half, kneeOnly, none});
        // Bind poses: the inverse of each bone's pose relative to the mesh when the leg is straight.
        mesh.SetBindPoses({engine::Matrix4x4::identity, engine::Matrix4x4::Translate({0, -1, 0})});

        renderer = body->AddComponent<engine::SkinnedMeshRenderer>();
        renderer->SetSharedMesh(&mesh);
        renderer->SetBones({hip, knee});
    }

    engine::Player player;
    SceneObject* body = nullptr;
    engine::Transform* hip = nullptr;
    engine::Transform* knee = nullptr;
    engine::SkinnedMeshRenderer* renderer = nullptr;
    Mesh mesh;
};

TEST_F(SkinningTest, BindPoseLeavesTheMeshWhereItIs) {
    Mesh baked;
    renderer->BakeMesh(baked);
    ASSERT_EQ(baked.GetVertices().size(), 4u);
    // With the bones at rest, each pose cancels its bind pose and the vertices come back
    // unchanged, whatever the body's position.
    for (std::size_t i = 0; i < 4; ++i) ExpectNear(baked.GetVertices()[i], mesh.GetVertices()[i]);
    EXPECT_EQ(baked.GetTriangles(0), mesh.GetTriangles(0));
}

TEST_F(SkinningTest, BentKneeMovesItsVerticesAndBlendsTheSharedOne) {
    const Quaternion bend = Quaternion::AngleAxis(90, Vector3::forward);
    knee->SetLocalRotation(bend);
    // Moving the hip carries the knee along, as its child, so both bones get the lift in z.
    hip->SetLocalPosition({0, 0, 3});
    Mesh baked;
    renderer->BakeMesh(baked);
    const Vector3 lift{0, 0, 3};
    const Vector3 kneeAt = Vector3(0, 1, 0) + lift;
    ExpectNear(baked.GetVertices()[0], Vector3(0, 0.5f, 0) + lift);            // hip only
    // Relative to the knee the vertex is (0, 1, 0). A turn of 90 degrees makes that (-1, 0, 0), so
    // it ends at (-1, 1, 3).
    ExpectNear(baked.GetVertices()[2], kneeAt + bend * Vector3(0, 1, 0));      // knee only
    // The shared vertex is worked out once per bone, (0, 1.5, 3) by the hip and (-0.5, 1, 3) by
    // the knee. The blend is their mean, (-0.25, 1.25, 3).
    const Vector3 byHip = Vector3(0, 1.5f, 0) + lift, byKnee = kneeAt + bend * Vector3(0, 0.5f, 0);
    ExpectNear(baked.GetVertices()[1], (byHip + byKnee) * 0.5f);               // half each
    ExpectNear(baked.GetVertices()[3], {1, 0, 0});                             // no weights: unmoved
    ExpectNear(baked.GetNormals()[2], bend * Vector3(1, 0, 0));
    // The hip was moved but not turned, and a translation must not change a normal.
    ExpectNear(baked.GetNormals()[0], {1, 0, 0});
    // The source mesh is flat at z = 0, so a maximum of 3 shows that the bounds come from the
    // baked vertices.
    EXPECT_EQ(baked.GetBounds().max().z, 3.0f);
}

TEST_F(SkinningTest, BadBoneDataIsAnErrorOrStandsStill) {
    renderer->SetBones({hip});  // the knee's weights name a bone that is missing
    Mesh baked;
    // A recognisable single vertex, to show that a failing bake doesn't touch its target.
    baked.SetVertices({{9, 9, 9}});
    EXPECT_THROW(renderer->BakeMesh(baked), std::out_of_range);
    EXPECT_EQ(baked.GetVertices().size(), 1u);  // left as it was

    renderer->SetBones({hip, knee});
    // Bent before it is destroyed, so that a pose kept from the live bone would show: vertex 2
    // would then be at (-1, 1, 0) and not at its rest position (0, 2, 0).
    knee->SetLocalRotation(Quaternion::AngleAxis(90, Vector3::forward));
    engine::DestroyNow(knee->GetSceneObject());
    renderer->BakeMesh(baked);  // a destroyed bone holds its bind pose
    ExpectNear(baked.GetVertices()[2], {0, 2, 0});

    renderer->SetSharedMesh(nullptr);
    // Without a mesh the bake succeeds and empties the target, which still holds the previous
    // result.
    renderer->BakeMesh(baked);
    EXPECT_TRUE(baked.GetVertices().empty());
}

TEST(LineRendererTest, StripFacesTheCameraWithWidthsAndColoursAlongTheLine) {
    engine::Player player;
    engine::RegisterRenderTypes();
    auto* cam = SceneObject::Create("Cam")->AddComponent<engine::Camera>();
    cam->GetTransform()->SetPosition({0, 0, -10});  // looking along +z
    auto* line = SceneObject::Create("Line")->AddComponent<engine::LineRenderer>();
    // The points are unevenly spaced on purpose. The middle one is a third of the way along by
    // length but half way by count.
    line->SetPositions({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}});
    line->startWidth = 1.0f;
    line->endWidth = 0.0f;
    line->startColor = engine::Color::red;
    line->endColor = engine::Color::blue;
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho);
        cam->orthographic = ortho;
        Mesh strip;
        line->BakeMesh(strip, *cam);
        const auto& v = strip.GetVertices();
        // Two vertices per point, and two triangles for each of the two segments, which is 12
        // indices.
        ASSERT_EQ(v.size(), 6u);
        ASSERT_EQ(strip.GetTriangles(0).size(), 12u);
        // Across the line in y (the camera sees the strip flat), half the width each side.
        EXPECT_NEAR(std::abs(v[0].y - v[1].y), 1.0f, 1e-5f);
        // Width falls from 1 to 0 over the length of 3, so at distance 1 it is 2/3. Spacing by
        // point count would give 1/2.
        EXPECT_NEAR(std::abs(v[2].y - v[3].y), 1.0f - 1.0f / 3.0f, 1e-5f);
        // An end width of 0 brings the last pair of vertices together.
        EXPECT_NEAR(v[4].y, v[5].y, 1e-5f);
        for (const Vector3& p : v) EXPECT_NEAR(p.z, 0.0f, 1e-5f);
        EXPECT_EQ(strip.GetColors()[0], engine::Color::red);
        EXPECT_EQ(strip.GetColors()[5], engine::Color::blue);
        // Each triangle's winding normal points at the camera (towards -z).
        const auto& t = strip.GetTriangles(0);
        for (std::size_t i = 0; i < t.size(); i += 3) {
            const Vector3 n = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            // The triangle that holds both end vertices has no area and so no direction to test.
            if (n.magnitude() > 1e-6f) {
                EXPECT_LT(n.z, 0.0f) << i;
            }
        }
    }
    // A single point has no direction to build a strip along, so the result is an empty mesh and
    // not an error.
    line->SetPositionCount(1);
    Mesh strip;
    line->BakeMesh(strip, *cam);
    EXPECT_TRUE(strip.GetVertices().empty());
}

}  // namespace
