/*
 * Checks the render pipeline by its pixels, its callbacks and its errors: clearing, projection,
 * depth, culling, blits, blending, replacement shaders, nested cameras, command buffers, immediate
 * drawing and pooled targets. Most tests render into a local 64x36 target by calling Render or
 * Blit directly; those about the order of cameras or callbacks step the player instead. Small
 * behaviours attached to objects record what the pipeline calls, or draw from inside a callback.
 * Expected pixels are chosen to lie clearly on one side of an edge, worked out from the camera and
 * the size of the quad.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/gl/GlFixture.h"

namespace gltest {
namespace {

using engine::Color;
using engine::RenderTexture;
using engine::Vector3;

const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1}, kBlack{0, 0, 0, 1};

// Captures engine-console errors for the test's life.
struct ErrorLog {
    ErrorLog() {
        // The callback captures this, so the log must stay at one address while subscribed: don't
        // copy or move it.
        id = engine::Debug::Subscribe([this](engine::LogType type, const std::string& text, const std::string&) {
            if (type == engine::LogType::Error) lines.push_back(text);
        });
    }
    // Ends the subscription before the lines it writes to are destroyed.
    ~ErrorLog() { engine::Debug::Unsubscribe(id); }
    // Matches any part of a message, so tests need not repeat the full wording.
    bool Has(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
    int id = 0;
};

TEST_F(GlTest, ClearFlagsDecideWhatStaysOfTheTarget) {
    struct Case {
        engine::CameraClearFlags flags;
        Color expected;
    };
    for (const Case& c : {Case{engine::CameraClearFlags::SolidColor, kBlue}, Case{engine::CameraClearFlags::Depth, kRed},
                          Case{engine::CameraClearFlags::Nothing, kRed}}) {
        RenderTexture target(64, 36, 24);
        // Red before and blue as background: red afterwards means the colour was kept, blue that
        // it was cleared.
        target.Clear(true, true, kRed);
        engine::Camera* cam = NewCamera("Cam", &target, kBlue);
        cam->clearFlags = c.flags;
        cam->Render();
        EXPECT_TRUE(Near(target.GetPixel(10, 10), c.expected)) << static_cast<int>(c.flags);
        // The target dies at the end of this iteration, so the camera pointing at it must go
        // first.
        engine::DestroyNow(cam->GetSceneObject());
    }
}

TEST_F(GlTest, ACameraViewportClearsOnlyItsRectangle) {
    RenderTexture target(64, 36, 24);
    engine::Camera* cam = NewCamera("Cam", &target, kGreen);
    // The rectangle is in fractions of the target: x from 0.5 to 1 is columns 32 to 63, and the
    // left half keeps the zeros of a new target.
    cam->rect = {0.5f, 0.0f, 0.5f, 1.0f};
    cam->Render();
    EXPECT_TRUE(Near(target.GetPixel(10, 10), {0, 0, 0, 0}));
    EXPECT_TRUE(Near(target.GetPixel(50, 10), kGreen));
}

TEST_F(GlTest, MeshSeenByPerspectiveAndOrthographicCameras) {
    RenderTexture target(64, 36, 24);
    Draw("Quad", Quad(2.0f), ColorMaterial(kRed), {0, 0, 5});
    engine::Camera* cam = NewCamera("Cam", &target, kBlack);
    // Perspective, 60 degrees: at distance 5 half the view is 5*tan(30) = 2.89 high, so the quad's half height
    // of 1 spans 18/2.89 = 6.2 rows above the centre.
    cam->Render();
    EXPECT_TRUE(Near(target.GetPixel(32, 18), kRed));
    EXPECT_TRUE(Near(target.GetPixel(32, 3), kBlack));
    EXPECT_TRUE(Near(target.GetPixel(32, 23), kRed));    // pixel centre 5.5 rows up
    EXPECT_TRUE(Near(target.GetPixel(32, 25), kBlack));  // 7.5 rows up
    // Orthographic, half height 2: the quad covers the middle half of the rows.
    cam->orthographic = true;
    cam->orthographicSize = 2.0f;
    cam->Render();
    // One unit is 9 rows here, so the quad covers rows 9 to 26: rows 10 and 26 are just inside, 7
    // and 28 outside.
    EXPECT_TRUE(Near(target.GetPixel(32, 10), kRed));
    EXPECT_TRUE(Near(target.GetPixel(32, 7), kBlack));
    EXPECT_TRUE(Near(target.GetPixel(32, 26), kRed));
    EXPECT_TRUE(Near(target.GetPixel(32, 28), kBlack));
}

TEST_F(GlTest, DepthTestKeepsTheNearerSurfaceWhateverTheOrder) {
    RenderTexture target(64, 36, 24);
    // The nearer red quad is drawn first (earlier queue), the farther blue one after it.
    engine::Material* near = ColorMaterial(kRed);
    // A lower queue draws earlier. Without a depth test the blue quad, drawn later, would cover
    // the red one.
    near->SetRenderQueue(1000);
    Draw("Near", Quad(2.0f), near, {0, 0, 4});
    // Twice the size of the near quad, so that it shows around it: the near one reaches 18 / (4 *
    // tan(30)) = 7.8 rows up.
    Draw("Far", Quad(4.0f), ColorMaterial(kBlue), {0, 0, 6});
    engine::Camera* cam = NewCamera("Cam", &target, kBlack);
    cam->Render();
    EXPECT_TRUE(Near(target.GetPixel(32, 18), kRed));
    EXPECT_TRUE(Near(target.GetPixel(32, 27), kBlue));  // 9.5 rows up: only the far one (10.4 rows) covers it
}

TEST_F(GlTest, BackFacesAreCulledAndInvertedCullingShowsThem) {
    RenderTexture target(64, 36, 24);
    Draw("Back", Quad(2.0f, true), ColorMaterial(kRed), {0, 0, 5});
    engine::Camera* cam = NewCamera("Cam", &target, kBlack);
    cam->Render();
    EXPECT_TRUE(Near(target.GetPixel(32, 18), kBlack));
    // A global switch, so it is turned back off right after the render, before anything else can
    // draw with it.
    engine::GL::SetInvertCulling(true);
    cam->Render();
    engine::GL::SetInvertCulling(false);
    EXPECT_TRUE(Near(target.GetPixel(32, 18), kRed));
}

TEST_F(GlTest, CullingMaskAndLayerDistanceLeaveRenderersOut) {
    RenderTexture target(64, 36, 24);
    engine::MeshRenderer* r = Draw("Quad", Quad(2.0f), ColorMaterial(kRed), {0, 0, 5});
    r->GetSceneObject()->SetLayer(3);
    engine::Camera* cam = NewCamera("Cam", &target, kBlack);
    // One bit per layer: every layer but 3, the quad's.
    cam->cullingMask = ~(1 << 3);
    cam->Render();
    EXPECT_TRUE(Near(target.GetPixel(32, 18), kBlack));
    cam->cullingMask = -1;
    // The mask of -1 lets every layer through again, so only the distance limit can drop the quad:
    // at 5 units it is beyond 4 but within the 6 set next.
    cam->layerCullDistances[3] = 4.0f;
    cam->Render();
    EXPECT_TRUE(Near(target.GetPixel(32, 18), kBlack));
    cam->layerCullDistances[3] = 6.0f;
    cam->Render();
    EXPECT_TRUE(Near(target.GetPixel(32, 18), kRed));
}

TEST_F(GlTest, BlitCopiesAndRunsOnePassOrAllPasses) {
    engine::Texture2D source(2, 1);
    source.SetPixel(0, 0, kRed);
    source.SetPixel(1, 0, kBlue);
    // Without interpolation each of the two texels fills half the width: columns 0 to 31 red, 32
    // to 63 blue.
    source.SetFilterMode(engine::FilterMode::Point);
    RenderTexture copy(64, 36, 0);
    engine::Graphics::Blit(&source, &copy);
    EXPECT_TRUE(Near(copy.GetPixel(5, 5), kRed));
    EXPECT_TRUE(Near(copy.GetPixel(60, 30), kBlue));

    // Two additive passes each adding a quarter of grey.
    auto shader = std::make_shared<engine::Shader>("Test/TwoPasses");
    engine::ShaderPass add;
    add.fragment = "uniform float _Amount; out vec4 o; void main() { o = vec4(_Amount, _Amount, _Amount, 1.0); }";
    add.blend = true;
    // Keeps all of what is in the target, so a pass adds to it instead of replacing it.
    add.destinationFactor = engine::BlendFactor::One;
    // The full-screen quad is drawn whichever way it is wound.
    add.cull = engine::CullMode::Off;
    shader->SetPasses({add, add});
    engine::Shader::Register(shader);
    engine::Material material(shader.get());
    material.SetFloat("_Amount", 0.25f);
    struct Case {
        int pass;
        float expected;
    };
    // Pass -1 runs every pass in turn: 0 + 0.25 + 0.25 = 0.5. Pass 0 or 1 alone gives 0.25, so the
    // target is made anew for each case.
    for (const Case& c : {Case{0, 0.25f}, Case{1, 0.25f}, Case{-1, 0.5f}}) {
        RenderTexture target(64, 36, 0);
        target.Clear(false, true, {0, 0, 0, 1});
        engine::Graphics::Blit(&source, &target, &material, c.pass);
        EXPECT_TRUE(Near(target.GetPixel(20, 20), {c.expected, c.expected, c.expected, 1})) << c.pass;
    }
    // The shader has passes 0 and 1 only; an index past them throws instead of being ignored.
    EXPECT_THROW(engine::Graphics::Blit(&source, &copy, &material, 2), std::out_of_range);
}

TEST_F(GlTest, AlphaBlendingMixesWithWhatIsThere) {
    RenderTexture target(64, 36, 0);
    target.Clear(false, true, kBlue);
    engine::Material overlay(engine::Shader::Find("Hidden/ScreenColor"));
    overlay.SetFloat("_R", 1.0f);
    overlay.SetFloat("_Alpha", 0.25f);
    // The source may be null when the shader needs no input picture.
    engine::Graphics::Blit(nullptr, &target, &overlay, 0);
    // Red is 1 * 0.25 and blue 1 * 0.75. Alpha is weighted the same way: 0.25 * 0.25 from the
    // overlay plus 1 * 0.75 from the target.
    EXPECT_TRUE(Near(target.GetPixel(3, 3), {0.25f, 0.0f, 0.75f, 0.25f * 0.25f + 0.75f}));
}

TEST_F(GlTest, ReplacementShaderDrawsOnlyMatchingRenderTypes) {
    RenderTexture target(64, 36, 24);
    Draw("Opaque", Quad(2.0f), ColorMaterial(kRed), {-2, 0, 5});
    engine::Material* glass = ColorMaterial(kBlue);
    // Changes the type on this material alone. The replacement shader has nothing for that type,
    // so the quad must be left out, not drawn with its own shader.
    glass->SetOverrideTag("RenderType", "Transparent");
    Draw("Glass", Quad(2.0f), glass, {2, 0, 5});
    engine::Camera* cam = NewCamera("Cam", &target, kBlack);
    cam->farClipPlane = 10.0f;
    cam->RenderWithShader(engine::Shader::Find("Custom/GenerateDepthTex"), "RenderType");
    // The replacement shader writes distance over the far plane: 5 of 10 units.
    const float grey = 5.0f / 10.0f;
    // Two units sideways at distance 5 is 2 / 2.89 * 18 = 12.5 columns, so 13 columns out is near
    // the middle of each quad.
    EXPECT_TRUE(Near(target.GetPixel(32 - 13, 18), {grey, grey, grey, 1}, 0.02f));
    EXPECT_TRUE(Near(target.GetPixel(32 + 13, 18), kBlack));
    EXPECT_EQ(cam->GetReplacementShader(), nullptr);  // RenderWithShader leaves no replacement behind
}

// Records the render callbacks it receives.
struct Recorder : engine::Behaviour {
    // Set after AddComponent and before the first render, since the callbacks use it unchecked.
    // Recorders in one test share a log, which is what makes their order visible.
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnPreRender() override { log->push_back(name + ".pre"); }
    void OnWillRenderObject() override { log->push_back(name + ".will"); }
    void OnRenderObject() override { log->push_back(name + ".object"); }
    void OnPostRender() override { log->push_back(name + ".post"); }
    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override {
        log->push_back(name + ".image");
        // A filter has to write its destination itself, or the next filter and finally the target
        // get no picture.
        engine::Graphics::Blit(source, destination);
    }
};

TEST_F(GlTest, CallbacksRunInRenderOrderAndSkipPendingComponents) {
    std::vector<std::string> log;
    RenderTexture target(64, 36, 24);
    engine::MeshRenderer* r = Draw("Quad", Quad(2.0f), ColorMaterial(kRed), {0, 0, 5});
    auto* onQuad = r->GetSceneObject()->AddComponent<Recorder>();
    onQuad->log = &log;
    onQuad->name = "quad";
    engine::Camera* cam = NewCamera("Cam", &target, kBlack);
    auto* first = cam->GetSceneObject()->AddComponent<Recorder>();
    first->log = &log;
    first->name = "a";
    auto* second = cam->GetSceneObject()->AddComponent<Recorder>();
    second->log = &log;
    second->name = "b";
    auto* gone = cam->GetSceneObject()->AddComponent<Recorder>();
    gone->log = &log;
    gone->name = "gone";
    // Destroyed after it was attached, so the step must leave it out: no "gone" line may appear.
    engine::Destroy(gone);
    m_player.Step(0.125);
    // Each callback runs on all of the camera's components, in the order they were added, before
    // the next kind starts. The image filters come last, after both post-render calls.
    const std::vector<std::string> expected = {"a.pre",    "b.pre",  "quad.will", "quad.object", "a.object", "b.object",
                                               "a.post",   "b.post", "a.image",   "b.image"};
    // Comparing the whole list also shows that no callback ran twice.
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(Near(target.GetPixel(32, 18), kRed));  // the filter chain handed the picture on
}

TEST_F(GlTest, CamerasRenderByDepthThenCreation) {
    RenderTexture target(64, 36, 24);
    // The last camera to render wins, as each clears the whole target. By depth that is Early
    // (-1), then the two at 1, where the one created later ends on top: red.
    NewCamera("Late", &target, kGreen)->depth = 1.0f;
    NewCamera("Early", &target, kBlue)->depth = -1.0f;
    NewCamera("TieFirst", &target, kRed)->depth = 1.0f;
    m_player.Step(0.125);
    EXPECT_TRUE(Near(target.GetPixel(1, 1), kRed));
}

// Renders another camera from inside its own after-render callback.
struct NestingRenderer : engine::Behaviour {
    engine::Ref<engine::Camera> inner;
    // Calls through the reference unchecked, so inner has to be set before the outer camera
    // renders.
    void OnPostRender() override { inner->Render(); }
};

TEST_F(GlTest, ANestedRenderWithoutTargetDrawsIntoTheOuterWorkingTarget) {
    RenderTexture target(64, 36, 24);
    engine::Camera* outer = NewCamera("Outer", &target, kBlack);
    engine::Camera* inner = NewCamera("Inner", nullptr, kBlack);
    // Clearing here would wipe what the outer camera has already drawn.
    inner->clearFlags = engine::CameraClearFlags::Nothing;
    // Turned off so that it renders only when called by hand; an explicit Render works on a
    // disabled camera.
    inner->SetEnabled(false);
    engine::MeshRenderer* r = Draw("Quad", Quad(2.0f), ColorMaterial(kRed), {0, 0, 5});
    r->GetSceneObject()->SetLayer(5);
    // The outer camera skips layer 5 and the inner one sees nothing else, so red in the target can
    // come only from the nested render.
    outer->cullingMask = ~(1 << 5);
    inner->cullingMask = 1 << 5;
    outer->GetSceneObject()->AddComponent<NestingRenderer>()->inner = engine::Ref<engine::Camera>(inner);
    outer->Render();
    EXPECT_TRUE(Near(target.GetPixel(32, 18), kRed));
    EXPECT_TRUE(Near(target.GetPixel(2, 2), kBlack));
    // A camera without a target would otherwise draw to the screen, which must still hold the
    // fixture's zeros.
    EXPECT_TRUE(Near(engine::RenderPipeline::GetScreen().GetPixel(32, 18), {0, 0, 0, 0}));
}

// Greys the picture.
struct GreyFilter : engine::Behaviour {
    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override {
        engine::Material m(engine::Shader::Find("Hidden/Grayscale"));
        engine::Graphics::Blit(source, destination, &m, 0);
        // Looked up while the effect runs and kept in fields for the test to check after the
        // render.
        depthSeen = engine::Shader::GetGlobalTexture("_CameraDepthTexture") != nullptr;
        if (auto* d = dynamic_cast<RenderTexture*>(engine::Shader::GetGlobalTexture("_CameraDepthTexture")))
            centreDepth = d->GetPixel(32, 18).r;
    }
    bool depthSeen = false;
    // No depth reads as -1, so the value stays recognisable if the texture was never sampled.
    float centreDepth = -1.0f;
};

TEST_F(GlTest, CommandBufferDrawsAfterImageEffectsWithTheSceneDepth) {
    RenderTexture target(64, 36, 24);
    Draw("Wall", Quad(2.0f), ColorMaterial(kBlue), {0, 0, 5});
    engine::Camera* cam = NewCamera("Cam", &target, kBlack);
    cam->farClipPlane = 10.0f;
    // Asks the camera for the depth texture that the filter looks up.
    cam->depthTextureMode = engine::DepthTextureMode::Depth;
    auto* filter = cam->GetSceneObject()->AddComponent<GreyFilter>();
    // The camera is given the buffer's address, so the buffer must outlive the render.
    engine::CommandBuffer buffer;
    // A red quad behind the wall is hidden by the scene depth; one in front of it shows, ungreyed.
    buffer.DrawMesh(Quad(4.0f), engine::Matrix4x4::Translate({0, 0, 7}), ColorMaterial(kRed));
    // Half its height is 0.25 at distance 3, or 0.25 / 1.73 * 18 = 2.6 rows, so it leaves most of
    // the wall visible around it.
    buffer.DrawMesh(Quad(0.5f), engine::Matrix4x4::Translate({0, 0, 3}), ColorMaterial(kGreen));
    cam->AddCommandBuffer(engine::CameraEvent::AfterImageEffects, &buffer);
    cam->Render();
    // The weight of blue in the usual luma formula, so pure blue turns into this grey.
    const float g = 0.114f;
    // Full green: the buffer draws after the filter has greyed the picture.
    EXPECT_TRUE(Near(target.GetPixel(32, 18), kGreen));
    // 5.5 rows up is past the green quad but still on the wall, where the scene's depth hides the
    // red one behind it.
    EXPECT_TRUE(Near(target.GetPixel(32, 23), {g, g, g, 1}));
    EXPECT_TRUE(Near(target.GetPixel(32, 26), kRed));  // outside the wall (6.2 rows), inside the red (8.9)
    EXPECT_TRUE(filter->depthSeen);
    // The wall is 5 units away with the far plane at 10.
    EXPECT_NEAR(filter->centreDepth, 0.5f, 0.02f);
}

TEST_F(GlTest, ImmediateQuadsFillTheOrthographicUnitSquare) {
    RenderTexture target(64, 36, 0);
    // Immediate drawing goes into the active target, not to a camera's.
    engine::RenderTexture::SetActive(&target);
    engine::Material m(engine::Shader::Find("Unlit/Color"));
    m.SetColor("_Color", kGreen);
    engine::GL::PushMatrix();
    // Maps 0 to 1 onto the whole target, so a corner at 0.5 lies at column 32 and row 18: the quad
    // fills the lower left quarter.
    engine::GL::LoadOrtho();
    // The pass has to be bound before Begin; without it the vertices would have no shader to draw
    // with.
    ASSERT_TRUE(m.SetPass(0));
    engine::GL::Begin(engine::GL::QUADS);
    engine::GL::Vertex3(0, 0, 0);
    engine::GL::Vertex3(0, 0.5f, 0);
    engine::GL::Vertex3(0.5f, 0.5f, 0);
    engine::GL::Vertex3(0.5f, 0, 0);
    m.SetColor("_Color", kRed);  // read when it draws
    engine::GL::End();
    engine::GL::PopMatrix();
    EXPECT_TRUE(Near(target.GetPixel(10, 5), kRed));
    EXPECT_TRUE(Near(target.GetPixel(40, 30), {0, 0, 0, 0}));
    // The pair above has already balanced the stack, so one more pop finds nothing to restore.
    EXPECT_THROW(engine::GL::PopMatrix(), std::logic_error);
}

TEST_F(GlTest, PixelsWrittenOnEitherSideMeetAndSurviveAPngRoundTrip) {
    RenderTexture target(64, 36, 0);
    // Written on the graphics side, while SetPixel below writes on the CPU side; the blit has to
    // see both.
    target.Clear(false, true, kBlue);
    target.SetPixel(3, 4, kGreen);  // CPU write after the framebuffer copy exists
    // Source and destination are the same texture, so the picture must come through unchanged,
    // with the CPU write included.
    engine::Graphics::Blit(&target, &target);
    // ReadPixels takes its data from the active target.
    engine::RenderTexture::SetActive(&target);
    engine::Texture2D read(64, 36);
    read.ReadPixels({0, 0, 64, 36}, 0, 0);
    engine::RenderTexture::SetActive(nullptr);
    EXPECT_TRUE(Near(read.GetPixel(3, 4), kGreen));
    EXPECT_TRUE(Near(read.GetPixel(30, 30), kBlue));
    // Starts at 1x1; loading the image must give it the picture's size, or the arrays compared
    // below would differ in length.
    engine::Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(read.EncodeToPNG()));
    // PNG is lossless, so this comparison is exact, without a tolerance.
    EXPECT_EQ(back.GetPixels32(), read.GetPixels32());
}

TEST_F(GlTest, TemporariesAreReusedOnlyWhenReleased) {
    RenderTexture* a = RenderTexture::GetTemporary(64, 36, 24);
    // The first is still in use, so an equal request must get another texture.
    RenderTexture* b = RenderTexture::GetTemporary(64, 36, 24);
    EXPECT_NE(a, b);
    RenderTexture::ReleaseTemporary(a);
    // Same size and depth as the one just released, so that one is handed out again.
    EXPECT_EQ(RenderTexture::GetTemporary(64, 36, 24), a);
    EXPECT_NE(RenderTexture::GetTemporary(64, 36, 0), a);
    // A width of zero and a negative height are both refused.
    for (auto [w, h] : {std::pair{0, 4}, {4, -1}}) EXPECT_THROW(RenderTexture::GetTemporary(w, h), std::invalid_argument);
    EXPECT_THROW(RenderTexture(0, 36, 0), std::invalid_argument);
    // Comes last because the pointers taken from the pool are not to be used afterwards.
    RenderTexture::ClearTemporaries();
}

TEST_F(GlTest, BadDrawsAreClearErrorsNotCrashes) {
    ErrorLog errors;
    RenderTexture target(64, 36, 24);
    // An unknown shader: the renderer is skipped with an error naming it.
    auto unknown = std::make_shared<engine::Material>(std::string("Nowhere/Shader"));
    // Kept by the fixture, because the renderer gets only a raw pointer.
    m_materials.push_back(unknown);
    Draw("Lost", Quad(2.0f), unknown.get(), {0, 0, 5});
    // A program that does not compile: the error names shader and pass.
    auto broken = std::make_shared<engine::Shader>("Test/Broken");
    engine::ShaderPass bad;
    bad.fragment = "out vec4 o; void main() { o = undefined_thing; }";
    broken->SetPasses({bad});
    engine::Shader::Register(broken);
    auto brokenMaterial = std::make_shared<engine::Material>(broken.get());
    m_materials.push_back(brokenMaterial);
    Draw("Broken", Quad(2.0f), brokenMaterial.get(), {0, 0, 5});
    // A texture destroyed while a material holds it samples white.
    auto texture = std::make_shared<engine::Texture2D>(1, 1);
    texture->SetPixel(0, 0, kRed);
    engine::Material* textured = ColorMaterial({0, 1, 0, 1}, "Unlit/Texture");
    textured->SetMainTexture(texture.get());
    // At distance 4, in front of the two failing quads at 5, so the centre pixel belongs to this
    // one. It also shows that their errors do not stop the rest of the scene.
    Draw("Textured", Quad(1.0f), textured, {0, 0, 4});
    engine::Camera* cam = NewCamera("Cam", &target, kBlack);
    cam->Render();
    // (1, 0, 0) x (0, 1, 0) leaves no colour at all.
    EXPECT_TRUE(Near(target.GetPixel(32, 18), {0, 0, 0, 1}));  // red texture x green colour
    // Marks the texture as destroyed while the shared_ptr still holds its memory, so the material
    // keeps a pointer to a dead object. White x green is then green.
    texture->MarkDestroyed();
    cam->Render();
    EXPECT_TRUE(Near(target.GetPixel(32, 18), kGreen));
    EXPECT_TRUE(errors.Has("Nowhere/Shader"));
    EXPECT_TRUE(errors.Has("'Test/Broken' pass 0 does not build"));
    // A mesh whose vertices shrank under its triangles lost them: nothing to draw, no crash.
    engine::Mesh* quad = Quad(2.0f);
    quad->SetVertices({{0, 0, 0}});
    Draw("Shrunk", quad, ColorMaterial(kRed), {0, 0, 5});
    // There is no pixel to check: getting through the render is the test.
    cam->Render();
}

TEST_F(GlTest, CapabilityQueriesAreTrueUntilTurnedOff) {
    EXPECT_TRUE(engine::RenderPipeline::SupportsImageEffects());
    EXPECT_TRUE(engine::RenderPipeline::SupportsRenderTextureFormat(engine::RenderTextureFormat::ARGBHalf));
    // Put back to true by the fixture's TearDown.
    engine::RenderPipeline::SetSupportsImageEffects(false);
    std::vector<std::string> log;
    RenderTexture target(64, 36, 24);
    engine::Camera* cam = NewCamera("Cam", &target, kBlack);
    auto* rec = cam->GetSceneObject()->AddComponent<Recorder>();
    rec->log = &log;
    rec->name = "r";
    cam->Render();
    // The recorder is enabled and the camera renders, so only the switch can keep its image
    // callback from running.
    EXPECT_EQ(std::count(log.begin(), log.end(), "r.image"), 0);
    engine::RenderPipeline::SetSupportsHalfFloatTargets(false);
    // Turning half-float targets off rules out the full float format as well.
    EXPECT_FALSE(engine::RenderPipeline::SupportsRenderTextureFormat(engine::RenderTextureFormat::ARGBFloat));
    // Restored here because TearDown does not reset this switch.
    engine::RenderPipeline::SetSupportsHalfFloatTargets(true);
}

TEST_F(GlTest, FloatTargetsKeepValuesAboveOne) {
    // An 8-bit target would clamp the shader's 2.5 to 1; a float one has to keep it.
    RenderTexture target(64, 36, 0, engine::RenderTextureFormat::ARGBFloat);
    auto shader = std::make_shared<engine::Shader>("Test/Bright");
    engine::ShaderPass p;
    p.fragment = "out vec4 o; void main() { o = vec4(2.5, 0.5, 0.0, 1.0); }";
    p.cull = engine::CullMode::Off;
    shader->SetPasses({p});
    engine::Shader::Register(shader);
    engine::Material m(shader.get());
    engine::Graphics::Blit(nullptr, &target, &m, 0);
    EXPECT_NEAR(target.GetPixel(1, 1).r, 2.5f, 1e-3f);
}

}  // namespace
}  // namespace gltest
