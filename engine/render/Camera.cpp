/*
 * Computes a camera's matrices, converts points between world, viewport and screen space, and
 * starts renders through RenderPipeline. Sizes come from the target texture or the screen, feed
 * the pixel rectangle, and from there the aspect ratio and projection. Matrices are worked out on
 * request, unless an explicit one was set, so the conversions follow later changes to transform,
 * fields or target. The replacement shader and command buffers are state kept here for the render
 * to read.
 */
#include "engine/render/Camera.h"

#include <stdexcept>

#include "engine/render/RenderPipeline.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
// Divisions by sizes scripts may set to zero give the undivided value instead of infinities.
float SafeDiv(float a, float b) { return b != 0.0f ? a / b : a; }
}  // namespace

// The texture is looked up again at each call, so clearing the target makes the sizes fall back to
// the screen at once.
int Camera::TargetWidth() const {
    const RenderTexture* t = m_targetTexture.Get();
    return t ? t->GetWidth() : Screen::Width();
}

int Camera::TargetHeight() const {
    const RenderTexture* t = m_targetTexture.Get();
    return t ? t->GetHeight() : Screen::Height();
}

Rect Camera::GetPixelRect() const {
    const float w = static_cast<float>(TargetWidth());
    const float h = static_cast<float>(TargetHeight());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

// Stores fractions, not pixels: 480 pixels on a 1920 wide target is kept as 0.25 and becomes 320
// pixels if the target later is 1280 wide.
void Camera::SetPixelRect(const Rect& pixels) {
    const float w = static_cast<float>(TargetWidth());
    const float h = static_cast<float>(TargetHeight());
    rect = {pixels.x / w, pixels.y / h, pixels.width / w, pixels.height / h};
}

// Fractions are cut off, not rounded: half of a 1001 pixel wide target reports 500.
int Camera::GetPixelWidth() const { return static_cast<int>(GetPixelRect().width); }
int Camera::GetPixelHeight() const { return static_cast<int>(GetPixelRect().height); }

// Any override of 0 or less means computed. The left half of a 1920 x 1080 target gives 960 /
// 1080, about 0.89, and a rectangle without height falls back to 1.
float Camera::GetAspect() const {
    if (m_aspect > 0.0f) return m_aspect;
    const Rect r = GetPixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::GetWorldToCameraMatrix() const {
    if (m_hasWorldToCamera) return m_worldToCamera;
    const Transform* t = GetTransform();
    // Unit scale is passed on purpose, so scaling the camera's object does not distort the view or
    // change view depths.
    return Matrix4x4::TRS(t->GetPosition(), t->GetRotation(), Vector3::one).inverse();
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4& m) {
    m_worldToCamera = m;
    m_hasWorldToCamera = true;
}

Matrix4x4 Camera::GetProjectionMatrix() const {
    if (m_hasProjection) return m_projection;
    const float aspect = GetAspect();
    // The vertical extent is fixed and the aspect widens it: size 5 at aspect 2 covers -10 to 10
    // across and -5 to 5 up.
    if (orthographic) {
        const float h = orthographicSize;
        return Matrix4x4::Ortho(-h * aspect, h * aspect, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

void Camera::SetProjectionMatrix(const Matrix4x4& m) {
    m_projection = m;
    m_hasProjection = true;
}

// Clip x and y run from -1 to 1 and are mapped to 0 to 1: x 2 with w 4 gives (0.5 + 1) / 2 = 0.75.
// The returned z is the camera-space depth, not clip depth, which is what ViewportToWorldPoint
// expects back; it is negative for points behind the camera.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 view = GetWorldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = GetProjectionMatrix() * Vector4(view, 1.0f);
    // A point in the camera's own plane has w 0 under perspective; dividing by 1 instead keeps the
    // result finite.
    const float w = clip.w != 0.0f ? clip.w : 1.0f;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Matrix4x4 inv = GetProjectionMatrix().inverse();
    const float nx = viewport.x * 2.0f - 1.0f;
    const float ny = viewport.y * 2.0f - 1.0f;
    // Unproject onto the near and far planes, then walk the line to the asked view depth.
    const Vector3 a = inv.MultiplyPoint({nx, ny, -1.0f});
    const Vector3 b = inv.MultiplyPoint({nx, ny, 1.0f});
    const float span = b.z - a.z;
    // Points behind one viewport position form a straight line in camera space, so interpolating
    // by depth is exact: with a.z 1, b.z 101 and a wanted depth of 26, the factor is 0.25. Depths
    // outside the clip range extrapolate along the same line.
    const Vector3 view = span != 0.0f ? a + (b - a) * ((viewport.z - a.z) / span) : a;
    return GetCameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    const Rect r = GetPixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    const Rect r = GetPixelRect();
    return {SafeDiv(screen.x - r.x, r.width), SafeDiv(screen.y - r.y, r.height), screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

// The incoming z is ignored. The ray starts on the near plane, and its direction comes from a
// second point one unit deeper, which suits perspective and orthographic views alike.
Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    const Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    const Vector3 further = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1.0f});
    return Ray(nearPoint, further - nearPoint);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

// Explicit matrices are copied with their flags, so an override on the other camera also holds
// here. The target texture is shared, and this camera's replacement shader and command buffers
// stay as they were.
void Camera::CopyFrom(const Camera& other) {
    if (&other == this) return;
    depth = other.depth;
    clearFlags = other.clearFlags;
    backgroundColor = other.backgroundColor;
    cullingMask = other.cullingMask;
    orthographic = other.orthographic;
    orthographicSize = other.orthographicSize;
    fieldOfView = other.fieldOfView;
    nearClipPlane = other.nearClipPlane;
    farClipPlane = other.farClipPlane;
    rect = other.rect;
    depthTextureMode = other.depthTextureMode;
    layerCullDistances = other.layerCullDistances;
    layerCullSpherical = other.layerCullSpherical;
    m_targetTexture = other.m_targetTexture;
    m_aspect = other.m_aspect;
    m_hasWorldToCamera = other.m_hasWorldToCamera;
    m_worldToCamera = other.m_worldToCamera;
    m_hasProjection = other.m_hasProjection;
    m_projection = other.m_projection;
    const Transform* from = other.GetTransform();
    // Position and rotation are taken in world space, so the two cameras may have different
    // parents; scale is not copied.
    GetTransform()->SetPositionAndRotation(from->GetPosition(), from->GetRotation());
    GetSceneObject()->SetLayer(other.GetSceneObject()->GetLayer());
}

// The first enabled camera is enough to bring the pipeline to the running player. Without a
// current player nothing is attached here.
void Camera::OnEnable() {
    if (Player* p = Player::TryCurrent()) RenderPipeline::AttachTo(*p);
}

void Camera::Render() { RenderPipeline::RenderCamera(*this); }

// Swaps the replacement in for one render. The previous shader and tag are put back on success and
// on an exception alike, so a lasting SetReplacementShader survives this call.
void Camera::RenderWithShader(Shader* shader, const std::string& replacementTag) {
    const Ref<Shader> keptShader = m_replacementShader;
    const std::string keptTag = m_replacementTag;
    SetReplacementShader(shader, replacementTag);
    try {
        Render();
    } catch (...) {
        m_replacementShader = keptShader;
        m_replacementTag = keptTag;
        throw;
    }
    m_replacementShader = keptShader;
    m_replacementTag = keptTag;
}

void Camera::SetReplacementShader(Shader* shader, const std::string& replacementTag) {
    m_replacementShader = Ref<Shader>(shader);
    m_replacementTag = replacementTag;
}

void Camera::ResetReplacementShader() {
    m_replacementShader = {};
    m_replacementTag.clear();
}

Matrix4x4 Camera::CalculateObliqueMatrix(Vector4 plane) const {
    // Moves the near plane onto the clip plane while keeping the far plane's corner (clip z from -1 to 1).
    Matrix4x4 m = GetProjectionMatrix();
    const auto sign = [](float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); };
    const Matrix4x4 inv = m.inverse();
    // The far-plane point on the side the plane faces, taken from clip space back to camera space.
    // A zero component gives sign 0, so a plane facing straight ahead uses the middle of the far
    // plane.
    const Vector4 q = inv * Vector4(sign(plane.x), sign(plane.y), 1.0f, 1.0f);
    const float dot = plane.x * q.x + plane.y * q.y + plane.z * q.z + plane.w * q.w;
    // The plane passes through that far point, so no scale can be found and the ordinary
    // projection is returned.
    if (dot == 0.0f) return m;
    // Scaled so that c · q = 2. Clip z then becomes c · p - w: on the plane c · p is 0, giving
    // depth -1, and at q it is 2 - 1 = 1. For plane (0, 0, 1, -5) and far 100, depth 5 maps to -1
    // and depth 100 still to 1.
    const Vector4 c = plane * (2.0f / dot);
    // Row 2 becomes c - row 3.
    m(2, 0) = c.x - m(3, 0);
    m(2, 1) = c.y - m(3, 1);
    m(2, 2) = c.z - m(3, 2);
    m(2, 3) = c.w - m(3, 3);
    return m;
}

// The same buffer may be added more than once, even at one event, and is then listed once per
// addition.
void Camera::AddCommandBuffer(CameraEvent event, CommandBuffer* buffer) {
    if (!buffer) throw std::invalid_argument("Camera.AddCommandBuffer needs a command buffer");
    m_commandBuffers.emplace_back(event, Ref<CommandBuffer>(buffer));
}

void Camera::RemoveCommandBuffer(CameraEvent event, CommandBuffer* buffer) {
    // Drops every entry with this event and buffer, duplicates included; the same buffer at other
    // events stays.
    std::erase_if(m_commandBuffers, [&](const auto& e) { return e.first == event && e.second.Get() == buffer; });
}

std::vector<CommandBuffer*> Camera::GetCommandBuffers(CameraEvent event) const {
    std::vector<CommandBuffer*> out;
    for (const auto& [e, b] : m_commandBuffers) {
        // Entries whose reference has become empty are skipped here but remain in the list.
        if (e == event && b) out.push_back(b.Get());
    }
    return out;
}

std::vector<Camera*> Camera::GetAllCameras() {
    std::vector<Camera*> cameras = SceneObject::FindObjectsOfType<Camera>(false);
    std::erase_if(cameras, [](const Camera* c) { return !c->IsActiveAndEnabled(); });
    return cameras;
}

// Searches all active cameras afresh on each call, so a tagged camera that is disabled is passed
// over; callers needing it often within a frame should keep the result.
Camera* Camera::GetMain() {
    for (Camera* c : GetAllCameras()) {
        if (c->CompareTag(MainCameraTag)) return c;
    }
    return nullptr;
}

}  // namespace engine
