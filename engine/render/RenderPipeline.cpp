/*
 * Renders the enabled cameras in depth order each frame, then lets the canvas drawer paint on the
 * screen target. One camera goes through pre-render callbacks, clear, culled and sorted scene
 * draw, after-draw callbacks, image filters and command buffers. The shared state behind P() holds
 * a stack of targets, so a render started inside a callback nests in the running one and falls
 * back to its target. User callbacks may destroy objects, so these are kept as Ref handles across
 * callbacks and resolved again afterwards. CommandBuffer records its commands here and replays
 * them with the same shader and mesh lookup as the camera path.
 */
#include "engine/render/RenderPipeline.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/base/ScopeExit.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraGeometry.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// A mesh renderer draws its object's mesh filter's mesh; a skinned one its mesh as the bones pose it.
const Mesh* DefaultMeshLookup(const Renderer& renderer) {
    // A skinned renderer ends here even when its posed mesh is null; a MeshFilter on the same
    // object is not consulted.
    if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&renderer)) return skinned->GetPosedMesh();
    const auto* filter = renderer.GetSceneObject()->GetComponent<MeshFilter>();
    return filter ? filter->GetSharedMesh() : nullptr;
}

struct PipelineState {
    // Watches the token owned by the render hook of AttachTo; expired means no hook is alive and a
    // player may be attached.
    std::weak_ptr<char> attached;
    std::shared_ptr<RenderTexture> screen;
    RenderPipeline::MeshLookup meshLookup = DefaultMeshLookup;
    // Called with the camera after its scene draw, and once per frame with a null camera for the
    // screen.
    RenderPipeline::CanvasDrawer canvasDrawer;
    std::vector<RenderTexture*> stack;  // targets of running renders, innermost last
    // Empty until making the context fails; once set, RenderFrame returns at once, so the error is
    // logged a single time.
    std::string contextFailure;
    bool imageEffects = true;
    // Answers for ARGBHalf and ARGBFloat together; when off, the camera depth texture falls back
    // to ARGB32.
    bool halfFloatTargets = true;
};
PipelineState& P() {
    static PipelineState s;
    return s;
}

constexpr std::uint32_t Flag(ComponentCallback c) { return static_cast<std::uint32_t>(c); }

bool Overrides(const Component& c, ComponentCallback cb) { return (c.GetType().GetCallbacks() & Flag(cb)) != 0; }

// Components of an object with the callback, as handles (callbacks may destroy or add components).
std::vector<Ref<Component>> WithCallback(const SceneObject& object, ComponentCallback cb) {
    std::vector<Ref<Component>> out;
    for (Component* c : object.GetAllComponents()) {
        if (Overrides(*c, cb)) out.emplace_back(c);
    }
    return out;
}

template <class F>
void CallEach(const std::vector<Ref<Component>>& list, F&& call) {
    // The list is fixed, but each handle is resolved just before its call, so a component
    // destroyed or disabled by an earlier callback is skipped.
    for (const auto& ref : list) {
        Component* c = ref.Get();
        if (c && c->IsActiveAndEnabled()) detail::Guarded([&] { call(*c); });
    }
}

// The shader set on the material wins, else its shader name is looked up. Null for a null material
// or when the lookup finds nothing.
Shader* ShaderOf(const Material* m) {
    if (!m) return nullptr;
    if (Shader* s = m->GetShader()) return s;
    return Shader::Find(m->GetShaderName());
}

// One draw of one material slot. The list is built after the OnWillRenderObject callbacks have
// run, which is why plain pointers are enough here.
struct DrawItem {
    Renderer* renderer;
    Material* material;
    int subMesh;
    int queue;
    float distance;
    std::size_t order;
};

// Draws what a camera-dependent renderer builds for this camera (strips, particle quads), seen from either side.
void DrawBaked(const CameraGeometry& geometry, const Renderer& renderer, Material* material, const Shader* shader,
               const detail::DrawParams& base, const Camera& camera) {
    Mesh strip;
    const Matrix4x4 model = geometry.BakeForCamera(strip, camera);
    const auto& positions = strip.GetVertices();
    if (positions.empty()) return;
    std::vector<detail::DrawVertex> vertices(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        vertices[i].position = positions[i];
        // Texture coordinates and colours may be shorter than the positions: a vertex without a
        // colour becomes white, one without coordinates keeps the DrawVertex defaults.
        if (i < strip.GetUV().size()) {
            vertices[i].u = strip.GetUV()[i].x;
            vertices[i].v = strip.GetUV()[i].y;
        }
        vertices[i].color = i < strip.GetColors().size() ? strip.GetColors()[i] : Color::white;
    }
    std::vector<std::uint32_t> indices;
    const auto& triangles = strip.GetTriangles(0);
    // The bound drops an incomplete last triangle: 7 indices give triangles at 0 and 3, and the
    // seventh is ignored.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const auto a = static_cast<std::uint32_t>(triangles[i]), b = static_cast<std::uint32_t>(triangles[i + 1]),
                   c = static_cast<std::uint32_t>(triangles[i + 2]);
        // Each triangle goes in twice, the second time with reversed winding, so one copy faces
        // the camera from whichever side it is seen.
        indices.insert(indices.end(), {a, b, c, c, b, a});
    }
    detail::DrawParams p = base;
    p.material = material;
    p.shader = shader;
    p.model = model;
    std::string error;
    const int passes = shader ? shader->GetPassCount() : 1;
    for (int pass = 0; pass < passes; ++pass) {
        p.pass = pass;
        if (!detail::Gpu::Get().DrawVertices(vertices, indices, detail::Primitive::Triangles, p, error)) {
            detail::LogRenderErrorOnce("renderer '" + renderer.GetSceneObject()->GetName() + "': " + error);
            return;
        }
    }
}

detail::SceneUniforms SceneValuesFor(const Camera& camera) {
    detail::SceneUniforms u;
    const Player* player = Player::TryCurrent();
    const float t = player ? static_cast<float>(player->GetTime()) : 0.0f;
    // Time at several speeds for shaders: t = 10 gives {0.5, 10, 20, 30}. Without a current player
    // t stays 0.
    u.time = {t / 20.0f, t, t * 2.0f, t * 3.0f};
    u.ambient = RenderSettings::ambientLight;
    u.fogColor = RenderSettings::fogColor;
    // The first value is 0 with fog off, else the number of the fog mode, so one field carries
    // both switch and mode.
    u.fogParams = {RenderSettings::fog ? static_cast<float>(RenderSettings::fogMode) : 0.0f, RenderSettings::fogDensity,
                   RenderSettings::fogStartDistance, RenderSettings::fogEndDistance};
    // The last value is the reciprocal of the far distance, 0.001 for 1000; a far distance of 0
    // gives 0 instead of a division by zero.
    u.projectionParams = {1.0f, camera.nearClipPlane, camera.farClipPlane,
                          camera.farClipPlane != 0.0f ? 1.0f / camera.farClipPlane : 0.0f};
    u.cameraPosition = camera.GetTransform()->GetPosition();
    // The first active directional light found wins and ends the search. With none, direction and
    // colour keep the SceneUniforms defaults.
    for (Light* l : SceneObject::FindObjectsOfType<Light>()) {
        if (l->type == LightType::Directional && l->IsActiveAndEnabled()) {
            u.lightDirection = l->GetTransform()->GetForward();
            u.lightColor = l->color * l->intensity;
            break;
        }
    }
    return u;
}

// The view volume's side, near and far planes (normalised), made once per camera draw.
struct ViewPlanes {
    Vector4 planes[6];
    int count = 0;
    explicit ViewPlanes(const Matrix4x4& viewProjection) {
        const Vector4 rows[4] = {viewProjection.GetRow(0), viewProjection.GetRow(1), viewProjection.GetRow(2),
                                 viewProjection.GetRow(3)};
        for (int i = 0; i < 3; ++i) {
            for (float sign : {1.0f, -1.0f}) {
                // In clip space a point is inside when -w <= x <= w, and likewise for y and z. So
                // row 3 plus row i and row 3 minus row i are the two planes of an axis, both with
                // normals pointing into the volume.
                const Vector4 pl = rows[3] + rows[i] * sign;
                const float len = std::sqrt(pl.x * pl.x + pl.y * pl.y + pl.z * pl.z);
                // Dividing by the normal's length turns the plane equation into a world distance,
                // which Outside compares with a radius. A plane with a zero normal is left out, so
                // count can be below 6.
                if (len != 0.0f) planes[count++] = pl * (1.0f / len);
            }
        }
    }
    // A sphere around the renderer's world bounds lies outside one of the planes.
    bool Outside(Vector3 center, float radius) const {
        for (int i = 0; i < count; ++i) {
            const Vector4& pl = planes[i];
            // A signed distance of -2 rejects a sphere of radius 1 but keeps one of radius 3,
            // which still reaches inside. Near corners a sphere may be kept though nothing of it
            // shows; that costs a draw, not a missing object.
            if (pl.x * center.x + pl.y * center.y + pl.z * center.z + pl.w < -radius) return true;
        }
        return false;
    }
};

struct Frame {
    Camera* camera;
    RenderTexture* working;
    Rect viewport;
};

// Expects the target bound, the viewport set and the scene uniforms filled in, as RenderCamera
// does before the call. It gathers visible renderers, runs their callbacks, then builds, sorts and
// draws one item per material slot.
void DrawScene(Camera& camera, RenderTexture& working, const Matrix4x4& view, const Matrix4x4& projection) {
    PipelineState& st = P();
    detail::Gpu& gpu = detail::Gpu::Get();
    const Vector3 camPos = camera.GetTransform()->GetPosition();
    const Vector3 camForward = camera.GetTransform()->GetForward();
    const ViewPlanes viewPlanes(projection * view);

    // Cull.
    std::vector<Renderer*> visible;
    for (Renderer* r : SceneObject::FindObjectsOfType<Renderer>()) {
        if (!r->IsActiveAndEnabled()) continue;
        const int layer = r->GetSceneObject()->GetLayer();
        // The mask has one bit per layer: layer 3 is drawn when the bit of value 8 is set.
        if ((camera.cullingMask & (1 << layer)) == 0) continue;
        const Transform* t = r->GetTransform();
        Vector3 center = t->GetPosition();
        // A negative radius means no bounds are known. Camera-dependent renderers keep it: they
        // skip the view volume test but still obey the layer mask and the distance limit, measured
        // from their position.
        float radius = -1.0f;
        const bool perCamera = dynamic_cast<const CameraGeometry*>(r) != nullptr;
        if (!perCamera && st.meshLookup) {
            const Mesh* mesh = st.meshLookup(*r);
            if (!mesh) continue;
            const Matrix4x4 m = t->GetLocalToWorldMatrix();
            const Bounds& b = mesh->GetBounds();
            center = m.MultiplyPoint3x4(b.center);
            const Vector3 s = t->GetLossyScale();
            // The half diagonal times the largest axis scale encloses the box under uneven or
            // mirrored scaling: extents (1, 2, 2) have length 3, and scale (1, -2, 1) makes the
            // radius 6.
            radius = b.extents.magnitude() * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
        } else if (!perCamera) {
            continue;
        }
        // Layers beyond the end of the distance list get 0, and 0 means no limit.
        const float limit = static_cast<std::size_t>(layer) < camera.layerCullDistances.size()
                                ? camera.layerCullDistances[static_cast<std::size_t>(layer)]
                                : 0.0f;
        if (limit > 0.0f) {
            // Without the spherical option the distance is depth along the view direction, so
            // things behind the camera are negative and pass this test; the view planes deal with
            // them when bounds are known.
            const float d = camera.layerCullSpherical ? (center - camPos).magnitude() : Vector3::Dot(center - camPos, camForward);
            if (d > limit) continue;
        }
        if (radius >= 0.0f && viewPlanes.Outside(center, radius)) continue;
        visible.push_back(r);
    }

    // About to draw: once per object of a visible renderer.
    std::vector<Ref<Component>> willRender;
    std::unordered_set<const SceneObject*> seen;
    seen.reserve(visible.size());
    for (Renderer* r : visible) {
        const SceneObject* o = r->GetSceneObject();
        if (!seen.insert(o).second) continue;
        auto list = WithCallback(*o, ComponentCallback::OnWillRenderObject);
        willRender.insert(willRender.end(), list.begin(), list.end());
    }
    // The handles must be taken before the callbacks below, which may destroy a renderer and leave
    // its plain pointer dangling.
    const std::vector<Ref<Renderer>> kept(visible.begin(), visible.end());
    CallEach(willRender, [](Component& c) { c.OnWillRenderObject(); });

    std::vector<DrawItem> items;
    for (const Ref<Renderer>& ref : kept) {
        Renderer* r = ref.Get();
        if (!r || !r->IsActiveAndEnabled()) continue;
        const float distance = Vector3::Dot(r->GetTransform()->GetPosition() - camPos, camForward);
        const auto& materials = r->GetSharedMaterials();
        // Slot i draws sub-mesh i. Null slots are skipped without shifting the numbers of later
        // ones.
        for (std::size_t i = 0; i < materials.size(); ++i) {
            Material* m = materials[i].Get();
            if (!m) continue;
            items.push_back({r, m, static_cast<int>(i), m->GetRenderQueue(), distance, items.size()});
        }
    }
    // The queue decides first, so a queue 2000 item comes before a queue 3000 one at any distance.
    // Items below the transparent range ignore distance and keep the order they were added, which
    // also keeps a renderer's slots in sequence.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        // Transparent queues draw far to near.
        if (a.queue > RenderQueue::AlphaTest + 50 && a.distance != b.distance) return a.distance > b.distance;
        return a.order < b.order;
    });

    Shader* replacement = camera.GetReplacementShader();
    const std::string& replacementTag = camera.GetReplacementTag();
    detail::DrawParams base;
    base.view = view;
    base.projection = projection;
    base.invertCulling = GL::GetInvertCulling();
    std::string error;
    for (const DrawItem& item : items) {
        // Looked up before any replacement, so an item whose own shader is unknown is skipped even
        // when the camera would replace it.
        const Shader* shader = ShaderOf(item.material);
        if (!shader) {
            detail::LogRenderErrorOnce("material '" + item.material->GetName() + "' names the unknown shader '" +
                                       item.material->GetShaderName() + "'; its renderer is not drawn");
            continue;
        }
        if (replacement) {
            // With a tag, an item is drawn only when its material's value equals the
            // replacement's: a replacement tagged Opaque leaves out Transparent materials and
            // those without the tag. An empty tag replaces the shader of every item that gets
            // here.
            if (!replacementTag.empty()) {
                const std::string want = replacement->GetTag(replacementTag);
                const std::string have = item.material->GetTag(replacementTag, true);
                if (have.empty() || have != want) continue;
            }
            shader = replacement;
        }
        if (const auto* geometry = dynamic_cast<const CameraGeometry*>(item.renderer)) {
            DrawBaked(*geometry, *item.renderer, item.material, shader, base, camera);
            continue;
        }
        // Asked again rather than kept from the cull, because the OnWillRenderObject callbacks
        // have run in between.
        const Mesh* mesh = st.meshLookup ? st.meshLookup(*item.renderer) : nullptr;
        if (!mesh) continue;
        detail::DrawParams p = base;
        p.material = item.material;
        p.shader = shader;
        p.model = item.renderer->GetTransform()->GetLocalToWorldMatrix();
        // Extra materials draw the last sub-mesh again: three slots on a mesh with two sub-meshes
        // draw 0, 1 and 1. A count of 0 gives index 0, never -1.
        const int subMesh = std::min(item.subMesh, std::max(0, mesh->GetSubMeshCount() - 1));
        const int passes = shader->GetPassCount();
        for (int pass = 0; pass < passes; ++pass) {
            p.pass = pass;
            // A failed pass ends this item only; the remaining items are still drawn.
            if (!gpu.DrawMesh(*mesh, subMesh, p, error)) {
                detail::LogRenderErrorOnce("renderer '" + item.renderer->GetSceneObject()->GetName() + "': " + error);
                break;
            }
        }
    }
    (void)working;
}

void ClearFor(const Camera& camera, RenderTexture& working) {
    detail::Gpu& gpu = detail::Gpu::Get();
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox: {
            Material* sky = RenderSettings::skybox.Get();
            // Colour is cleared under the sky as well, so a missing skybox or a failed sky draw
            // leaves the background colour.
            gpu.Clear(true, true, camera.backgroundColor);
            if (sky && ShaderOf(sky)) {
                detail::DrawParams p;
                p.material = sky;
                p.shader = ShaderOf(sky);
                p.noDepth = true;
                std::string error;
                if (!gpu.DrawFullScreenQuad(p, error)) detail::LogRenderErrorOnce("skybox: " + error);
            }
            break;
        }
        case CameraClearFlags::SolidColor: gpu.Clear(true, true, camera.backgroundColor); break;
        // Colour stays, so this camera draws on top of what the target already shows.
        case CameraClearFlags::Depth: gpu.Clear(false, true, camera.backgroundColor); break;
        case CameraClearFlags::Nothing: break;
    }
    (void)working;
}

// Turns the camera's fractional rectangle into whole pixels. Edges are rounded, not sizes, so
// neighbours meet exactly: at width 101, halves split at 50.5 become 0 to 51 and 51 to 101, with
// no gap or overlap. A rectangle wholly outside the target gets size 0.
Rect ViewportIn(const Camera& camera, const RenderTexture& target) {
    const float w = static_cast<float>(target.GetWidth());
    const float h = static_cast<float>(target.GetHeight());
    const Rect r = camera.rect;
    const float x0 = std::clamp(r.x, 0.0f, 1.0f) * w, y0 = std::clamp(r.y, 0.0f, 1.0f) * h;
    const float x1 = std::clamp(r.x + r.width, 0.0f, 1.0f) * w, y1 = std::clamp(r.y + r.height, 0.0f, 1.0f) * h;
    return {std::round(x0), std::round(y0), std::max(0.0f, std::round(x1) - std::round(x0)),
            std::max(0.0f, std::round(y1) - std::round(y0))};
}

void Bind(RenderTexture& target, const Rect& viewport) {
    detail::Gpu& gpu = detail::Gpu::Get();
    gpu.BindTarget(target);
    gpu.SetViewport(static_cast<int>(viewport.x), static_cast<int>(viewport.y), static_cast<int>(viewport.width),
                    static_cast<int>(viewport.height));
}

}  // namespace

void RenderPipeline::AttachTo(Player& player) {
    PipelineState& st = P();
    // While an earlier hook is alive, a further call does nothing, even for another player.
    if (!st.attached.expired()) return;
    auto alive = std::make_shared<char>(0);
    st.attached = alive;
    // The lambda captures the token only to own it, so the token lives exactly as long as the
    // hook's copies of the lambda.
    player.AddHook(Phase::Render, [alive] { RenderFrame(); }, HookOrder::Cameras);
}

// 0 outside any camera render, 1 inside one, 2 inside a render started by a callback of the first.
int RenderPipeline::RenderDepth() { return static_cast<int>(P().stack.size()); }

// Makes a new texture on first use, after destruction or when the screen size changes. Fetch it
// anew for each use, since the returned reference does not survive such a change.
RenderTexture& RenderPipeline::GetScreen() {
    PipelineState& st = P();
    const int w = Screen::Width(), h = Screen::Height();
    if (!st.screen || st.screen->IsDestroyed() || st.screen->GetWidth() != w || st.screen->GetHeight() != h) {
        st.screen = std::make_shared<RenderTexture>(w, h, 24);
        st.screen->SetName("Screen");
    }
    return *st.screen;
}

void RenderPipeline::SetMeshLookup(MeshLookup lookup) {
    // An empty lookup brings the default back, so the stored function stays callable.
    P().meshLookup = lookup ? std::move(lookup) : MeshLookup(DefaultMeshLookup);
}
void RenderPipeline::SetCanvasDrawer(CanvasDrawer drawer) { P().canvasDrawer = std::move(drawer); }

bool RenderPipeline::SupportsImageEffects() { return P().imageEffects; }
void RenderPipeline::SetSupportsImageEffects(bool on) { P().imageEffects = on; }
bool RenderPipeline::SupportsRenderTextureFormat(RenderTextureFormat format) {
    if (format == RenderTextureFormat::ARGBHalf || format == RenderTextureFormat::ARGBFloat) return P().halfFloatTargets;
    return true;
}
void RenderPipeline::SetSupportsHalfFloatTargets(bool on) { P().halfFloatTargets = on; }

const std::string& RenderPipeline::GetContextFailure() { return P().contextFailure; }

void RenderPipeline::RenderFrame() {
    if (!P().contextFailure.empty()) return;
    try {
        // Forces the context into being before any camera runs, so a machine without one is
        // reported here once and not by each camera.
        detail::Gpu::Get();
    } catch (const RenderContextError& e) {
        P().contextFailure = e.what();
        Debug::LogError(e.what());
        return;
    }
    std::vector<Camera*> cameras = Camera::GetAllCameras();
    // Lower depth draws first and higher depth over it; cameras of equal depth keep their listed
    // order.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    const std::vector<Ref<Camera>> kept(cameras.begin(), cameras.end());
    for (const Ref<Camera>& ref : kept) {
        Camera* c = ref.Get();
        if (c && c->IsActiveAndEnabled()) detail::Guarded([c] { RenderCamera(*c); });
    }
    if (P().canvasDrawer) {
        detail::Guarded([] {
            RenderTexture& screen = GetScreen();
            P().canvasDrawer(nullptr, screen);
        });
    }
}

// Draws one camera into its own target, else the target of the innermost running render, else the
// screen. It may be called from callbacks of another render, so it saves what that render had
// bound and puts it back at the end.
void RenderPipeline::RenderCamera(Camera& camera) {
    PipelineState& st = P();
    // Stops endless recursion, such as a camera rendering itself from its own callback: the
    // seventeenth nested render throws.
    if (st.stack.size() >= 16) throw std::logic_error("Camera.Render: renders nest more than 16 deep");
    detail::Gpu& gpu = detail::Gpu::Get();
    const Ref<Camera> self(&camera);
    SceneObject* object = camera.GetSceneObject();

    RenderTexture* target = camera.GetTargetTexture();
    if (!target) target = st.stack.empty() ? &GetScreen() : st.stack.back();
    const Ref<RenderTexture> targetRef(target);

    // What the outer render had bound, restored at the end.
    RenderTexture* outerActive = RenderTexture::GetActive();
    const Ref<RenderTexture> outerActiveRef(outerActive);
    const Ref<RenderTexture> outerBound(gpu.CurrentTarget());
    const Matrix4x4 outerView = GL::GetModelView(), outerProjection = GL::GetProjection();
    const detail::SceneUniforms outerScene = gpu.GetSceneUniforms();

    // Pushed before the first callback, so a nested render already finds this target; the scope
    // guard pops it on the early return too.
    st.stack.push_back(target);
    const ScopeExit pop([] { P().stack.pop_back(); });

    CallEach(WithCallback(*object, ComponentCallback::OnPreRender), [](Component& c) { c.OnPreRender(); });
    // OnPreRender may have destroyed the camera or the target, so both are checked before either
    // is used again.
    if (!self || !targetRef) return;

    std::vector<Ref<Component>> filters;
    if (st.imageEffects) filters = WithCallback(*object, ComponentCallback::OnRenderImage);
    // WithCallback also lists disabled components. They must go, because an empty list is what
    // lets the scene draw straight into the target.
    std::erase_if(filters, [](const Ref<Component>& c) { return !c || !c->IsActiveAndEnabled(); });
    const auto buffers = camera.GetCommandBuffers(CameraEvent::AfterImageEffects);

    RenderTexture* working = target;
    if (!filters.empty()) {
        // Filters read the picture as a texture while writing another, so the scene goes to a
        // temporary target of the same size and format.
        working = RenderTexture::GetTemporary(target->GetWidth(), target->GetHeight(), 24, target->GetFormat());
        const bool clearsColor =
            camera.clearFlags == CameraClearFlags::SolidColor || camera.clearFlags == CameraClearFlags::Skybox;
        // A camera that keeps the old colour needs it in the temporary target, which otherwise
        // holds nothing of the real one.
        if (!clearsColor) Graphics::Blit(target, working);
    }
    // From here a nested render without its own target draws into the working picture, ahead of
    // the filters.
    st.stack.back() = working;
    RenderTexture::SetActive(working);

    const Rect viewport = ViewportIn(camera, *working);
    const Matrix4x4 view = camera.GetWorldToCameraMatrix();
    const Matrix4x4 projection = camera.GetProjectionMatrix();
    GL::SetCameraMatrices(view, projection);
    // Uniforms and target must be in place before ClearFor, which may already draw the skybox.
    gpu.SetSceneUniforms(SceneValuesFor(camera));
    Bind(*working, viewport);
    ClearFor(camera, *working);
    DrawScene(camera, *working, view, projection);
    if (st.canvasDrawer) {
        st.canvasDrawer(&camera, *working);
        // The canvas drawer may bind other targets and matrices, so both are set again for the
        // steps that follow.
        Bind(*working, viewport);
        GL::SetCameraMatrices(view, projection);
    }

    RenderTexture* depthTexture = nullptr;
    if ((camera.depthTextureMode & DepthTextureMode::Depth) != 0 && working->HasDepthBuffer()) {
        // A float format stores linear depth finely; ARGB32 is the fallback where float targets
        // are off.
        const auto format = SupportsRenderTextureFormat(RenderTextureFormat::ARGBFloat) ? RenderTextureFormat::ARGBFloat
                                                                                        : RenderTextureFormat::ARGB32;
        depthTexture = RenderTexture::GetTemporary(working->GetWidth(), working->GetHeight(), 0, format);
        gpu.WriteLinearDepth(*working, *depthTexture, camera.nearClipPlane, camera.farClipPlane);
        // Published after the scene draw, when the depth is complete, and before the filters,
        // which can then sample it.
        Shader::SetGlobalTexture("_CameraDepthTexture", depthTexture);
        Bind(*working, viewport);
    }

    // After the scene draw: every component having it, whatever the mask.
    std::vector<Ref<Component>> afterScene;
    // Searches the whole scene, not just the camera's object, and collects first because the
    // callbacks may add or destroy components.
    for (Component* c : SceneObject::FindObjectsOfType(TypeOfComponent<Component>())) {
        if (Overrides(*c, ComponentCallback::OnRenderObject)) afterScene.emplace_back(c);
    }
    CallEach(afterScene, [](Component& c) { c.OnRenderObject(); });

    // OnRenderObject callbacks may have changed the active texture, the bound target or the
    // matrices; OnPostRender starts from the camera's own again.
    RenderTexture::SetActive(working);
    Bind(*working, viewport);
    GL::SetCameraMatrices(view, projection);
    CallEach(WithCallback(*object, ComponentCallback::OnPostRender), [](Component& c) { c.OnPostRender(); });

    if (!filters.empty()) {
        RenderTexture* source = working;
        // Each filter's output is the next one's input. With two filters: working to a temporary
        // by the first, temporary to the real target by the second. The temporary is released once
        // read; working is kept, as the depth copy below may still need it.
        for (std::size_t i = 0; i < filters.size(); ++i) {
            const bool last = i + 1 == filters.size();
            RenderTexture* destination =
                last ? targetRef.Get()
                     : RenderTexture::GetTemporary(working->GetWidth(), working->GetHeight(), 0, working->GetFormat());
            if (!destination) break;
            RenderTexture::SetActive(destination);
            Component* f = filters[i].Get();
            if (f && f->IsActiveAndEnabled()) {
                detail::Guarded([&] { f->OnRenderImage(source, destination); });
            } else {
                // A filter disabled or destroyed since the list was made still holds its place in
                // the chain, so the picture is copied on unchanged.
                Graphics::Blit(source, destination);
            }
            if (source != working) RenderTexture::ReleaseTemporary(source);
            source = destination;
        }
    }

    if (!buffers.empty() && targetRef) {
        // With filters the scene's depth lies in the working target; copying it lets command
        // buffer draws be tested against the scene.
        if (working != target) gpu.CopyDepth(*working, *target);
        RenderTexture::SetActive(target);
        for (CommandBuffer* b : buffers) {
            const Rect vp = ViewportIn(camera, *target);
            // Every buffer starts from the same target, viewport and matrices, whatever the one
            // before it bound.
            Bind(*target, vp);
            GL::SetCameraMatrices(view, projection);
            detail::Guarded([&] { b->Execute(camera, *target); });
        }
    }

    if (working != target) RenderTexture::ReleaseTemporary(working);
    if (depthTexture) RenderTexture::ReleaseTemporary(depthTexture);

    // Hands the outer render its state back. The handles give null for a texture destroyed
    // meanwhile, and then no target is bound again.
    RenderTexture::SetActive(outerActiveRef.Get());
    GL::SetCameraMatrices(outerView, outerProjection);
    gpu.SetSceneUniforms(outerScene);
    if (RenderTexture* back = outerBound.Get()) gpu.BindTarget(*back);
    (void)outerActive;
}

// ---------------------------------------------------------------------------------------------------------------

void CommandBuffer::Blit(Texture* source, RenderTexture* destination, Material* material, int pass) {
    // Whether the destination was null is stored as its own flag, since a handle to a destroyed
    // texture also reads null: the first means the camera's target, the second a command to skip.
    m_commands.emplace_back(BlitCmd{Ref<Texture>(source), Ref<RenderTexture>(destination), destination == nullptr,
                                    Ref<Material>(material), pass});
}

void CommandBuffer::DrawRenderer(Renderer* renderer, Material* material, int subMeshIndex, int shaderPass) {
    // A null renderer fails while recording, where the caller can be found; a missing material is
    // only reported on execution.
    if (!renderer) throw std::invalid_argument("CommandBuffer.DrawRenderer needs a renderer");
    m_commands.emplace_back(RendererCmd{Ref<Renderer>(renderer), Ref<Material>(material), subMeshIndex, shaderPass});
}

void CommandBuffer::DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int subMeshIndex, int shaderPass) {
    if (!mesh) throw std::invalid_argument("CommandBuffer.DrawMesh needs a mesh");
    m_commands.emplace_back(MeshCmd{Ref<Mesh>(mesh), matrix, Ref<Material>(material), subMeshIndex, shaderPass});
}

void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor, Color backgroundColor) {
    m_commands.emplace_back(ClearCmd{clearDepth, clearColor, backgroundColor});
}

// Replays the commands in recorded order and leaves the list as it is, so the same buffer can run
// every frame. Meshes use this camera's matrices, not the current GL ones.
void CommandBuffer::Execute(const Camera& camera, RenderTexture& target) const {
    detail::Gpu& gpu = detail::Gpu::Get();
    const Matrix4x4 view = camera.GetWorldToCameraMatrix();
    const Matrix4x4 projection = camera.GetProjectionMatrix();
    std::string error;
    const auto drawMesh = [&](const Mesh& mesh, const Matrix4x4& model, Material* material, int subMesh, int pass) {
        const Shader* shader = ShaderOf(material);
        if (!material || !shader) {
            detail::LogRenderErrorOnce("CommandBuffer '" + GetName() + "': a draw without a material or shader");
            return;
        }
        detail::DrawParams p;
        p.material = material;
        p.shader = shader;
        p.model = model;
        p.view = view;
        p.projection = projection;
        p.invertCulling = GL::GetInvertCulling();
        // A negative pass means all: -1 on a shader with three passes runs 0, 1 and 2, while 1
        // runs only pass 1.
        const int first = pass < 0 ? 0 : pass;
        const int end = pass < 0 ? shader->GetPassCount() : pass + 1;
        for (int i = first; i < end; ++i) {
            p.pass = i;
            if (!gpu.DrawMesh(mesh, subMesh, p, error)) {
                detail::LogRenderErrorOnce("CommandBuffer '" + GetName() + "': " + error);
                return;
            }
        }
    };
    for (const auto& command : m_commands) {
        if (const auto* b = std::get_if<BlitCmd>(&command)) {
            RenderTexture* destination = b->toCamera ? &target : b->destination.Get();
            if (!destination) continue;
            Graphics::Blit(b->source.Get(), destination, b->material.Get(), b->pass);
            // A blit may leave its own destination bound; later draws and clears in the list
            // belong to the camera's target.
            if (gpu.CurrentTarget() != &target) gpu.BindTarget(target);
        } else if (const auto* r = std::get_if<RendererCmd>(&command)) {
            Renderer* renderer = r->renderer.Get();
            if (!renderer) continue;  // destroyed since recording
            const auto& lookup = P().meshLookup;
            const Mesh* mesh = lookup ? lookup(*renderer) : nullptr;
            if (mesh) drawMesh(*mesh, renderer->GetTransform()->GetLocalToWorldMatrix(), r->material.Get(), r->subMesh, r->pass);
        } else if (const auto* m = std::get_if<MeshCmd>(&command)) {
            if (const Mesh* mesh = m->mesh.Get()) drawMesh(*mesh, m->matrix, m->material.Get(), m->subMesh, m->pass);
        } else if (const auto* c = std::get_if<ClearCmd>(&command)) {
            // Gpu::Clear takes colour before depth, the reverse of ClearRenderTarget.
            gpu.Clear(c->color, c->depth, c->value);
        }
    }
}

}  // namespace engine
