// One camera culling and drawing 10,000 mesh renderers (cubes, one material, random transforms) through the
// engine, against a raw GL loop drawing the same 10,000 cubes with the same program and the same uniforms set
// per draw. Both finish on the GPU (glFinish) each iteration. Every cube lies inside the view, so both sides draw
// all 10,000 (the engine still tests each against the view volume); the raw loop binds its state once, the engine
// sets what changes between draws.

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <memory>
#include <random>
#include <vector>

#include "bench/Ratio.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTypes.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {

// Cube and Placements give both benchmarks the same geometry and the same transforms. The engine
// side builds scene objects from them and renders through a camera; the raw side lets the engine
// draw once, takes over the program that draw left current, and issues its own GL calls. Uploads,
// model matrices and object creation come before the timed loops.
constexpr int kCubes = 10000;
constexpr int kWidth = 320;
constexpr int kHeight = 180;

// Ties a mesh to a scene object, where the lookup set in BM_EngineScene10k finds it for that
// object's renderer.
class HeldMesh : public engine::Component {
public:
    engine::Ref<engine::Mesh> mesh;
};

std::shared_ptr<engine::Mesh> Cube() {
    auto mesh = std::make_shared<engine::Mesh>();
    std::vector<engine::Vector3> v;
    // Bits 0, 1 and 2 of i choose the sign of x, y and z: corner 5 is binary 101, which gives
    // (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i) v.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    mesh->SetVertices(v);
    // Two triangles for each of six faces, 36 indices in all, sharing the eight corners.
    mesh->SetTriangles({0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5, 0, 1, 5, 0, 5, 4,
                        2, 6, 7, 2, 7, 3});
    return mesh;
}

struct Placement {
    engine::Vector3 position;
    engine::Quaternion rotation;
};

std::vector<Placement> Placements() {
    // The fixed seed makes every call return the same placements, so the two benchmarks work on
    // equal scenes.
    std::mt19937 rng(7);
    // Within the 60-degree, 16:9 view at every depth, so none is culled.
    std::uniform_real_distribution<float> side(-1.0f, 1.0f), z(20.0f, 80.0f), angle(0.0f, 360.0f);
    std::vector<Placement> out;
    for (int i = 0; i < kCubes; ++i) {
        const float depth = z(rng);
        // The sideways spread grows with depth to stay inside the view. At depth 20 the view
        // reaches about 20.5 sideways and 11.5 up, while centres stay within 18 and 10; a rotated
        // cube's corner reaches 0.87 further at most.
        const engine::Vector3 at(side(rng) * depth * 0.9f, side(rng) * depth * 0.5f, depth);
        out.push_back({at, engine::Quaternion::Euler(angle(rng), angle(rng), angle(rng))});
    }
    return out;
}

void BM_EngineScene10k(benchmark::State& state) {
    engine::Player player;
    engine::RegisterRenderTypes();
    auto mesh = Cube();
    // The lookup supplies the mesh for each renderer, and gives null for an object without a
    // HeldMesh. It captures nothing, so it depends on no local of this function.
    engine::RenderPipeline::SetMeshLookup([](const engine::Renderer& r) -> const engine::Mesh* {
        auto* h = r.GetSceneObject()->GetComponent<HeldMesh>();
        return h ? h->mesh.Get() : nullptr;
    });
    engine::Material material(engine::Shader::Find("Unlit/Color"));
    material.SetColor("_Color", {0.8f, 0.3f, 0.2f, 1.0f});
    for (const Placement& p : Placements()) {
        engine::SceneObject* o = engine::SceneObject::Create("Cube");
        // The shared_ptr above still owns the mesh and has to live through all the rendering.
        o->AddComponent<HeldMesh>()->mesh = engine::Ref<engine::Mesh>(mesh.get());
        o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(&material);
        o->GetTransform()->SetPositionAndRotation(p.position, p.rotation);
    }
    engine::RenderTexture target(kWidth, kHeight, 24);
    auto* cam = engine::SceneObject::Create("Cam")->AddComponent<engine::Camera>();
    cam->SetTargetTexture(&target);
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    // The camera is driven by the explicit Render calls below.
    cam->SetEnabled(false);
    // Read before the first render so that the difference counts that render's draws alone; the
    // check expects one draw per cube.
    const std::uint64_t before = engine::detail::Gpu::Get().DrawCallCount();
    cam->Render();
    engine::Graphics::Finish();
    if (engine::detail::Gpu::Get().DrawCallCount() - before != kCubes) {
        state.SkipWithError("the engine did not draw every cube, so the two sides would not do the same work");
        return;
    }
    for (auto _ : state) {
        cam->Render();
        // Waits for the GPU, so the iteration includes the drawing itself and not just the issuing
        // of commands.
        engine::Graphics::Finish();
    }
    engine::RenderPipeline::SetMeshLookup({});
}
BENCHMARK(BM_EngineScene10k)->Unit(benchmark::kMillisecond);

GLint Location(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

void BM_RawGlScene10k(benchmark::State& state) {
    engine::Player player;
    engine::RegisterRenderTypes();
    // The engine's program for the material, built once by a first engine draw, is looked up by the GL state
    // it leaves bound: the raw loop then uses that very program.
    auto mesh = Cube();
    engine::RenderTexture target(kWidth, kHeight, 24);
    engine::Material material(engine::Shader::Find("Unlit/Color"));
    material.SetColor("_Color", {0.8f, 0.3f, 0.2f, 1.0f});
    engine::RenderTexture::SetActive(&target);
    engine::GL::SetCameraMatrices(engine::Matrix4x4::identity, engine::Matrix4x4::identity);
    // This draw makes the material's program current; the matrices do not matter, as the raw loop
    // sets its own.
    engine::Graphics::DrawMeshNow(*mesh, engine::Matrix4x4::identity, &material);
    engine::RenderTexture::SetActive(nullptr);
    GLint program = 0, framebuffer = 0, vao = 0;
    // Has to be read before anything else changes the current program.
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    // The mesh's vertex array as the engine uploaded it.
    std::vector<float> vertices;
    // Twelve floats per corner: the position, then constants for the other attributes, (0, 0, -1),
    // (0, 0) and (1, 1, 1, 1).
    for (const auto& v : mesh->GetVertices()) vertices.insert(vertices.end(), {v.x, v.y, v.z, 0, 0, -1, 0, 0, 1, 1, 1, 1});
    std::vector<std::uint32_t> indices;
    for (int i : mesh->GetTriangles()) indices.push_back(static_cast<std::uint32_t>(i));
    GLuint vbo = 0, ibo = 0, array = 0;
    glGenVertexArrays(1, &array);
    // Bound before the buffers because the vertex array records the index buffer binding and the
    // attribute layout; binding it again in the loop restores both.
    glBindVertexArray(array);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * 4), vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
    for (GLuint a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
    // The stride is 12 floats of 4 bytes, 48; after 3, 3 and 2 floats the later attributes begin
    // at bytes 12, 24 and 32.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 48, nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 48, reinterpret_cast<void*>(12));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 48, reinterpret_cast<void*>(24));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, 48, reinterpret_cast<void*>(32));
    (void)vao;
    const auto placements = Placements();
    std::vector<engine::Matrix4x4> models;
    // Model matrices are worked out ahead, which leaves the combined matrix as the matrix work
    // inside the timed loop.
    for (const Placement& p : placements) models.push_back(engine::Matrix4x4::TRS(p.position, p.rotation, engine::Vector3::one));
    const engine::Matrix4x4 view = engine::Matrix4x4::identity;
    const engine::Matrix4x4 projection =
        engine::Matrix4x4::Perspective(60.0f, static_cast<float>(kWidth) / kHeight, 0.3f, 1000.0f);
    const GLuint p = static_cast<GLuint>(program);
    // Looked up once, since locations stay fixed for a linked program. A name the program does not
    // use gives -1, and GL ignores uniforms set at -1.
    const GLint mvp = Location(p, "u_MatrixMVP"), world = Location(p, "u_ObjectToWorld"), viewLoc = Location(p, "u_MatrixV"),
                projLoc = Location(p, "u_MatrixP"), color = Location(p, "_Color");
    for (auto _ : state) {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        // glClear leaves the depth buffer alone while depth writes are off, so they are turned on
        // first.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(p);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);
        glBindVertexArray(array);
        for (const engine::Matrix4x4& m : models) {
            // Applies the model matrix first, then view, then projection.
            const engine::Matrix4x4 all = projection * view * m;
            // GL_FALSE means no transposing: the 16 floats are read column by column, so the
            // matrix must be stored that way.
            glUniformMatrix4fv(mvp, 1, GL_FALSE, &all.m[0][0]);
            glUniformMatrix4fv(world, 1, GL_FALSE, &m.m[0][0]);
            // View, projection and colour are the same for every cube, yet are sent with each draw
            // to keep the per-draw uniform work alike.
            glUniformMatrix4fv(viewLoc, 1, GL_FALSE, &view.m[0][0]);
            glUniformMatrix4fv(projLoc, 1, GL_FALSE, &projection.m[0][0]);
            glUniform4f(color, 0.8f, 0.3f, 0.2f, 1.0f);
            // The null pointer is an offset of 0 into the index buffer recorded in the vertex
            // array.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
        }
        // Unbinding keeps later buffer calls from changing the recorded array.
        glBindVertexArray(0);
        glFinish();
    }
}
BENCHMARK(BM_RawGlScene10k)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunWithRatios(argc, argv, {{"scene_10k", "BM_EngineScene10k", "BM_RawGlScene10k"}});
}
