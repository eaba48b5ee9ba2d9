/*
 * Draws a mesh filter's cube, a skinned quad and a line through the engine's own mesh lookup
 * instead of the fixture's holder component. Each test builds its scene, calls Render on an
 * orthographic camera and samples pixels on both sides of an expected edge. One unit is 9 pixels,
 * and the view's centre falls on the corner between columns 31 and 32 and rows 17 and 18, so pixel
 * 32 + n is centred n + 0.5 pixels away.
 */
#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderPipeline.h"
#include "tests/engine/gl/GlFixture.h"

namespace gltest {
namespace {

using engine::Color;
using engine::Vector3;

const Color kRed{1, 0, 0, 1};
const Color kBlack{0, 0, 0, 1};

// The engine's own lookup: mesh filters and skinned renderers, no holder component.
class MeshDrawTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // Has to follow the base SetUp, which installs the HeldMesh lookup; an empty function
        // removes it again.
        engine::RenderPipeline::SetMeshLookup({});
    }
    engine::Camera* OrthoCamera(engine::RenderTexture& target) {
        engine::Camera* cam = NewCamera("Cam", &target, kBlack);
        cam->orthographic = true;
        cam->orthographicSize = 2.0f;  // 18 rows per 2 units; 64/36 wide
        return cam;
    }
};

TEST_F(MeshDrawTest, MeshFilterMeshIsDrawn) {
    engine::RenderTexture target(64, 36, 24);
    // Owned by the test and passed on as a raw pointer, so it has to stay in scope until the
    // render is done.
    const auto cube = engine::Mesh::CreateCube();
    engine::SceneObject* box = engine::SceneObject::Create("Box");
    box->AddComponent<engine::MeshFilter>()->SetSharedMesh(cube.get());
    box->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(ColorMaterial(kRed));
    box->GetTransform()->SetPosition({0, 0, 5});
    OrthoCamera(target)->Render();
    EXPECT_TRUE(Near(target.GetPixel(32, 18), kRed));
    EXPECT_TRUE(Near(target.GetPixel(32, 21), kRed));   // half a unit is 4.5 rows
    EXPECT_TRUE(Near(target.GetPixel(32, 24), kBlack));
}

TEST_F(MeshDrawTest, SkinnedMeshIsDrawnWhereItsBonePutsIt) {
    engine::RenderTexture target(64, 36, 24);
    engine::SceneObject* body = engine::SceneObject::Create("Body");
    body->GetTransform()->SetPosition({0, 0, 5});
    engine::Transform* bone = engine::SceneObject::Create("Bone")->GetTransform();
    // Parented without keeping its world position, so the bone sits at the body's origin, (0, 0,
    // 5).
    bone->SetParent(body->GetTransform(), false);
    engine::Mesh* quad = Quad(1.0f);
    engine::BoneWeight w;
    // All the weight goes to bone 0, so every vertex follows that bone rigidly.
    w.weight = {1, 0, 0, 0};
    quad->SetBoneWeights({w, w, w, w});
    // With an identity bind pose and the bone at the body's origin, skinning at first leaves the
    // quad where it is.
    quad->SetBindPoses({engine::Matrix4x4::identity});
    auto* skinned = body->AddComponent<engine::SkinnedMeshRenderer>();
    skinned->SetSharedMesh(quad);
    skinned->SetBones({bone});
    skinned->SetSharedMaterial(ColorMaterial(kRed));
    engine::Camera* cam = OrthoCamera(target);
    cam->Render();
    EXPECT_TRUE(Near(target.GetPixel(32, 18), kRed));
    // 1.5 units right is 13.5 columns: the quad leaves the centre.
    bone->SetLocalPosition({1.5f, 0, 0});
    // The second render has to skin again from the moved bone, not reuse the first result.
    cam->Render();
    EXPECT_TRUE(Near(target.GetPixel(32, 18), kBlack));
    // Column 45 is centred 13.5 columns right, the middle of the moved quad, which now spans 9 to
    // 18.
    EXPECT_TRUE(Near(target.GetPixel(45, 18), kRed));
}

TEST_F(MeshDrawTest, LineIsARibbonOfItsWidthInWorldOrLocalSpace) {
    engine::RenderTexture target(64, 36, 24);
    engine::SceneObject* o = engine::SceneObject::Create("Line");
    auto* line = o->AddComponent<engine::LineRenderer>();
    line->SetPositions({{-1, 0, 5}, {1, 0, 5}});
    line->startWidth = line->endWidth = 0.5f;  // 4.5 rows
    line->SetSharedMaterial(ColorMaterial(kRed));
    // Moving the object must not move the line while its points are in world space.
    o->GetTransform()->SetPosition({0, 1, 0});
    engine::Camera* cam = OrthoCamera(target);
    cam->Render();
    EXPECT_TRUE(Near(target.GetPixel(32, 18), kRed));
    // Row 22 is centred 4.5 rows up, twice the half width of 2.25.
    EXPECT_TRUE(Near(target.GetPixel(32, 22), kBlack));
    EXPECT_TRUE(Near(target.GetPixel(50, 18), kBlack));  // past the end at x = 1 (9 columns)
    line->useWorldSpace = false;                          // now one unit up with its object
    cam->Render();
    EXPECT_TRUE(Near(target.GetPixel(32, 18), kBlack));
    // Row 27 is centred 9.5 rows up and the ribbon's middle is now at 9, so it is within 2.25
    // rows.
    EXPECT_TRUE(Near(target.GetPixel(32, 27), kRed));
}

}  // namespace
}  // namespace gltest
