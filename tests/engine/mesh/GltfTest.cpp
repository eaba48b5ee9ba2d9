/*
 * Loads models built in memory through ModelAsset and checks what the engine makes of them. One
 * set of checks runs over text and binary, from file and from memory, so that the loading paths
 * can't drift apart. Further tests instantiate the model, pose it with its clip and bake the skin,
 * or edit the fixture's document before loading to reach other branches. Expected values are the
 * fixture's numbers after the change of handedness: x negated, triangles rewound and v flipped.
 * The last test feeds in broken models and expects an error that names both the model and the
 * cause.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/base/Quaternion.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "tests/engine/mesh/GltfFixture.h"
#include "tests/support/TempDir.h"

namespace {

using engine::GltfError;
using engine::ModelAsset;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// Compares by distance, since posed and skinned points pass through rotations and matrices and
// pick up rounding. The message prints both points, which the distance alone would not show.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_LT(Vector3::Distance(a, b), 1e-4f) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                              << b.y << ", " << b.z << ")";
}

// Compares the angle between the two rotations instead of their components, so small rounding in a
// quaternion doesn't matter.
void ExpectSameRotation(Quaternion a, Quaternion b) {
    EXPECT_LT(Quaternion::Angle(a, b), 0.01f);
}

// Each test gets a new player and a new temporary directory. The player is a member, so it exists
// before the test body makes scene objects and lasts until the body has ended. Registration runs
// before every test and so has to stand being repeated.
class GltfTest : public ::testing::Test {
protected:
    void SetUp() override { engine::RegisterRenderTypes(); }
    engine::Player player;
    testsupport::TempDir dir;
};

TEST_F(GltfTest, LegLoadsTheSameFromEveryForm) {
    const gltftest::Builder leg = gltftest::Leg();
    testsupport::WriteFile(dir / "leg.gltf", leg.Json());
    const auto glb = leg.Glb();
    testsupport::WriteFile(dir / "leg.glb", std::string(glb.begin(), glb.end()));
    // One way of getting the same model. The name labels failures, since the checks below are
    // shared by the four forms.
    struct Form {
        const char* name;
        std::function<std::shared_ptr<ModelAsset>()> load;
    };
    // The lambdas refer to leg, glb and dir by reference, which works because they are called
    // inside this test.
    const std::vector<Form> forms = {
        {"gltf file", [&] { return ModelAsset::LoadFromFile(dir / "leg.gltf"); }},
        {"glb file", [&] { return ModelAsset::LoadFromFile(dir / "leg.glb"); }},
        {"gltf bytes", [&] { return ModelAsset::LoadFromMemory(Bytes(leg.Json()), "leg"); }},
        {"glb bytes", [&] { return ModelAsset::LoadFromMemory(glb, "leg"); }},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.name);
        const auto model = f.load();
        // The files yield the name without the extension, which matches the name passed for the
        // in-memory forms.
        EXPECT_EQ(model->GetName(), "leg");
        ASSERT_EQ(model->GetMeshes().size(), 1u);
        const engine::Mesh& mesh = *model->FindMesh("Leg");
        // x mirrored into the left-handed engine, winding reversed, v flipped to a bottom-left origin.
        ASSERT_EQ(mesh.GetVertices().size(), 4u);
        // The file has (1, 2, 0) here.
        EXPECT_EQ(mesh.GetVertices()[3], Vector3(-1, 2, 0));
        // The first index of each triangle stays and the other two swap: (0 1 2) becomes (0 2 1)
        // and (0 2 3) becomes (0 3 2). Without the swap the mirrored faces would point the other
        // way.
        EXPECT_EQ(mesh.GetTriangles(0), (std::vector<int>{0, 2, 1, 0, 3, 2}));
        // v becomes 1 - v, so 0 turns into 1. The 0.5 of the next vertex maps to itself.
        EXPECT_EQ(mesh.GetUV()[0], Vector2(0, 1));
        EXPECT_EQ(mesh.GetUV()[1], Vector2(0, 0.5f));
        EXPECT_EQ(mesh.GetNormals().size(), 4u);  // made from the triangles when the file has none
        ASSERT_EQ(mesh.GetBoneWeights().size(), 4u);
        EXPECT_EQ(mesh.GetBoneWeights()[1].boneIndex[1], 1);
        EXPECT_FLOAT_EQ(mesh.GetBoneWeights()[1].weight[1], 0.5f);
        ASSERT_EQ(mesh.GetBindPoses().size(), 2u);
        // Exact comparison works because the entries are whole numbers. The translation is along
        // y, so mirroring x leaves it as it was.
        EXPECT_EQ(mesh.GetBindPoses()[1], engine::Matrix4x4::Translate({0, -1, 0}));
        ASSERT_EQ(model->GetMaterials().size(), 1u);
        EXPECT_EQ(model->GetMaterials()[0]->GetName(), "Skin");
        EXPECT_EQ(model->GetMaterials()[0]->GetMainColor(), engine::Color::red);
        EXPECT_EQ(model->GetSubMeshMaterials(0), std::vector<int>{0});
        ASSERT_EQ(model->GetSkins().size(), 1u);
        // These remain node indices, while the bone indices in the vertex weights are positions in
        // this list.
        EXPECT_EQ(model->GetSkins()[0].joints, (std::vector<int>{1, 2}));
        EXPECT_EQ(model->GetRootNodes(), std::vector<int>{0});
        ASSERT_EQ(model->GetClips().size(), 1u);
        // The length comes from the key times, the last of which is 1 second.
        EXPECT_FLOAT_EQ(model->FindClip("Bend")->GetLength(), 1.0f);
    }
}

TEST_F(GltfTest, InstantiatedTreeIsPosedByItsClipAndSkinned) {
    const auto model = ModelAsset::LoadFromMemory(gltftest::Leg().Glb(), "leg");
    engine::SceneObject* root = model->Instantiate();
    // Instantiate returns an object that stands above the file's own nodes, which is why the paths
    // begin with the node "Root".
    engine::Transform* hip = root->GetTransform()->Find("Root/Hip");
    engine::Transform* knee = root->GetTransform()->Find("Root/Hip/Knee");
    ASSERT_TRUE(hip && knee);
    auto* skinned = root->GetTransform()->Find("Root/Body")->GetSceneObject()->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(skinned, nullptr);
    EXPECT_EQ(skinned->GetSharedMesh(), model->FindMesh("Leg"));
    ASSERT_EQ(skinned->GetBones().size(), 2u);
    // Bones keep the order of the skin's joint list, on which the vertex bone indices depend, so
    // bone 1 is the Knee.
    EXPECT_EQ(skinned->GetBones()[1].Get(), knee);
    // Node 1, named by the skin's "skeleton" entry, is the Hip.
    EXPECT_EQ(skinned->GetRootBone(), hip);
    EXPECT_EQ(skinned->GetSharedMaterial(), model->GetMaterials()[0].get());

    const engine::AnimationClip& clip = *model->FindClip("Bend");
    // glTF's +90 degrees about z is -90 in the mirrored engine; half way is -45. The hip steps.
    EXPECT_EQ(clip.Sample(*root->GetTransform(), 0.5f), 2);
    ExpectSameRotation(knee->GetLocalRotation(), Quaternion::AngleAxis(-45, Vector3::forward));
    // A step track holds its earlier key until the next one is reached, so half way the hip is
    // still at its first value, zero.
    ExpectNear(hip->GetLocalPosition(), Vector3::zero);
    clip.Sample(*root->GetTransform(), 5.0f);  // clamped to the end
    ExpectSameRotation(knee->GetLocalRotation(), Quaternion::AngleAxis(-90, Vector3::forward));
    // The file's last key is (2, 0, 0), with x mirrored like the vertices.
    ExpectNear(hip->GetLocalPosition(), {-2, 0, 0});

    // Baking uses the pose left by the last sample: hip at (-2, 0, 0) and knee turned by -90
    // degrees.
    engine::Mesh baked;
    skinned->BakeMesh(baked);
    // The hip's position plus the knee's rest offset of (0, 1, 0).
    const Vector3 kneeAt{-2, 1, 0};
    ExpectNear(baked.GetVertices()[0], {-2, 0, 0});
    // Vertex 2 rests at (0, 2, 0), which the bind pose turns into (0, 1, 0) relative to the knee.
    // The turn makes that (1, 0, 0), so the vertex lands at (-1, 1, 0).
    ExpectNear(baked.GetVertices()[2], kneeAt + Quaternion::AngleAxis(-90, Vector3::forward) * Vector3(0, 1, 0));
}

TEST_F(GltfTest, UnskinnedNodesGetAFilterAndRenderer) {
    gltftest::Builder b = gltftest::Leg();
    // Node 3 is the Body. Its skin reference goes together with the skin list, as it would
    // otherwise name a skin that isn't there. The mesh keeps its joint and weight streams, so the
    // test shows that the node's skin decides which renderer is made.
    b.doc["nodes"][3].erase("skin");
    b.doc.erase("skins");
    const auto model = ModelAsset::LoadFromMemory(Bytes(b.Json()), "leg");
    engine::SceneObject* body = model->Instantiate()->GetTransform()->Find("Root/Body")->GetSceneObject();
    EXPECT_EQ(body->GetComponent<engine::SkinnedMeshRenderer>(), nullptr);
    ASSERT_NE(body->GetComponent<engine::MeshFilter>(), nullptr);
    EXPECT_EQ(body->GetComponent<engine::MeshFilter>()->GetSharedMesh(), model->FindMesh("Leg"));
    EXPECT_NE(body->GetComponent<engine::MeshRenderer>(), nullptr);
}

TEST_F(GltfTest, PrimitivesBecomeSubMeshesWithTheirStreams) {
    gltftest::Builder b;
    const int pos = b.Floats({0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0}, "VEC3");
    const int normals = b.Floats({1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3");
    // Three components per colour: the alpha is left for the loader to fill in.
    const int colors = b.Floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1}, "VEC3");
    const int triangle = b.Floats({0, 0, 0, 0, 1, 0, 1, 0, 0}, "VEC3");
    // A strip, a line list and a plain triangle list in one mesh. The last has no "mode", for
    // which glTF prescribes triangles.
    b.doc["meshes"] = {{{"name", "Quad"},
                        {"primitives",
                         {{{"attributes", {{"POSITION", pos}, {"NORMAL", normals}, {"COLOR_0", colors}}}, {"mode", 5}},
                          {{"attributes", {{"POSITION", pos}}}, {"mode", 1}},  // lines: skipped
                          {{"attributes", {{"POSITION", triangle}}}}}}}};
    b.doc["nodes"] = {{{"name", "Quad"}, {"mesh", 0}}};
    // Has to exist before the load, or the warning would be missed.
    engine::LogCapture log;
    const auto model = ModelAsset::LoadFromMemory(Bytes(b.Json()), "quad");
    EXPECT_EQ(log.Count(engine::LogType::Warning, "points or lines"), 1u);
    const engine::Mesh& mesh = *model->GetMeshes().at(0);
    ASSERT_EQ(mesh.GetSubMeshCount(), 2);
    // Four vertices from the strip and three from the triangle. The skipped lines add none,
    // although they name the same positions.
    EXPECT_EQ(mesh.GetVertices().size(), 7u);
    // The strip 0 1 2 3 is the triangles (0 1 2) and (2 1 3), each wound the other way for the mirrored x.
    EXPECT_EQ(mesh.GetTriangles(0), (std::vector<int>{0, 2, 1, 2, 3, 1}));
    // The second primitive's indices are shifted by the 4 vertices before it: 0 1 2 becomes 4 5 6
    // and is then rewound.
    EXPECT_EQ(mesh.GetTriangles(1), (std::vector<int>{4, 6, 5}));  // no indices: in order, a triangle list
    // Normals are mirrored in x as well, or they would disagree with the mirrored surface.
    EXPECT_EQ(mesh.GetNormals()[0], Vector3(-1, 0, 0));
    EXPECT_EQ(mesh.GetNormals()[1], Vector3(0, 0, 1));
    EXPECT_EQ(mesh.GetColors()[1], engine::Color(0, 1, 0, 1));
    // Vertex 5 belongs to the triangle. A stream covers the whole mesh, so its part is filled with
    // white.
    EXPECT_EQ(mesh.GetColors()[5], engine::Color::white);  // the primitive without colours
    // -1 stands for a sub-mesh without a material.
    EXPECT_EQ(model->GetSubMeshMaterials(0), (std::vector<int>{-1, -1}));
}

TEST_F(GltfTest, MalformedModelsAreClearErrors) {
    const std::string json = gltftest::Leg().Json();
    const std::vector<std::uint8_t> glb = gltftest::Leg().Glb();
    using Change = std::function<void(nlohmann::json&)>;
    // Starts from a new leg each time, so one case's damage can't reach the next. The change is
    // applied before serialising, which keeps the JSON and container well formed and leaves a
    // single thing wrong.
    const auto edited = [](const Change& change) {
        gltftest::Builder b = gltftest::Leg();
        change(b.doc);
        return b;
    };
    gltftest::Builder badIndices = gltftest::Leg();
    // The new accessor is appended, so existing accessor numbers stay valid. Index 9 is past the
    // last of the four vertices, 3.
    badIndices.doc["meshes"][0]["primitives"][0]["indices"] = badIndices.Indices({0, 1, 9});
    std::string external = json;
    const auto uri = external.find("data:application");
    // The uri ends at the next quote, because base64 text contains none. The result names a file
    // in place of the embedded data.
    external.replace(uri, external.find('"', uri) - uri, "leg.bin");
    // The last field is a piece of the expected message, so a model refused for a different reason
    // fails its case.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* says;
    };
    // Several cases lean on the leg's layout. Accessor 0 has four VEC3 elements, so it is too long
    // as output for two keys and has 3 components where a matrix needs 16. Making Hip a child of
    // Knee closes a loop, since Hip already lists Knee. The counts and offsets of 2^40 and 2^62
    // probe the bounds checks with very large values, and the first of them has no view whose size
    // could limit it.
    const std::vector<Case> cases = {
        {"empty", {}, "empty"},
        {"not json", Bytes("{not json"), "'bad.gltf'"},
        {"json cut in half", Bytes(json.substr(0, json.size() / 2)), "'bad.gltf'"},
        {"glb header only", {glb.begin(), glb.begin() + 10}, "shorter"},
        {"glb cut short", {glb.begin(), glb.begin() + static_cast<long>(glb.size() / 2)}, "cut short"},
        {"accessor past its view", Bytes(edited([](auto& d) { d["accessors"][0]["count"] = 1000; }).Json()), "runs past"},
        {"index past the vertices", Bytes(badIndices.Json()), "index 9 is outside"},
        {"unknown child", Bytes(edited([](auto& d) { d["nodes"][1]["children"] = {7}; }).Json()), "child index 7"},
        {"cycle", Bytes(edited([](auto& d) { d["nodes"][2]["children"] = {1}; }).Json()), "parent"},
        {"external buffer", Bytes(external), "external"},
        {"joint outside the skin", Bytes(edited([](auto& d) { d["skins"][0]["joints"] = {1}; }).Json()), "joint 1"},
        {"animation keys and values disagree", Bytes(edited([](auto& d) { d["animations"][0]["samplers"][1]["output"] = 0; }).Json()), "output values"},
        {"huge accessor without data", Bytes(edited([](auto& d) { d["accessors"][0].erase("bufferView"); d["accessors"][0]["count"] = std::uint64_t{1} << 40; }).Json()), "elements (at most"},
        {"offset past its view", Bytes(edited([](auto& d) { d["accessors"][0]["byteOffset"] = std::uint64_t{1} << 62; }).Json()), "runs past"},
        {"matrix of the wrong type", Bytes(edited([](auto& d) { d["skins"][0]["inverseBindMatrices"] = 0; }).Json()), "components"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ModelAsset::LoadFromMemory(c.bytes, "bad.gltf");
            // Reached when the load returned normally. An exception of another type passes the
            // handler below and fails the test through the framework.
            ADD_FAILURE() << "loaded";
        } catch (const GltfError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("'bad.gltf'"), std::string::npos) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
        }
    }
    // A missing file raises the same type as malformed content, so callers need one handler.
    EXPECT_THROW(ModelAsset::LoadFromFile(dir / "missing.glb"), GltfError);
}

}  // namespace
