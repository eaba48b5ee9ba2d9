#pragma once
// A camera: what it sees (culling mask, clip planes, projection), where it draws (viewport rectangle of the
// screen or of its target texture) and how it clears. The renderer draws enabled cameras in ascending depth,
// ties in creation order. Camera space is the inverse of the camera's rigid world pose: x right, y up, +z
// forward; clip depth runs -1 (near) to 1 (far). Main thread only.

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Matrix4x4.h"
#include "engine/base/Ray.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector3.h"
#include "engine/base/Vector4.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/scene/Component.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// Bit set.
struct DepthTextureMode {
    static constexpr int None = 0;
    static constexpr int Depth = 1;
    static constexpr int DepthNormals = 2;
    static constexpr int MotionVectors = 4;
};

class Camera : public Behaviour {
public:
    static constexpr const char* MainCameraTag = "MainCamera";

    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    int cullingMask = -1;  // every layer
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    float fieldOfView = 60.0f;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // normalised viewport of the target
    int depthTextureMode = DepthTextureMode::None;
    // Per-layer far distances (0: the far plane); spherical distances when layerCullSpherical.
    std::vector<float> layerCullDistances = std::vector<float>(32, 0.0f);
    bool layerCullSpherical = false;

    RenderTexture* GetTargetTexture() const { return m_targetTexture.Get(); }
    void SetTargetTexture(RenderTexture* target) { m_targetTexture = Ref<RenderTexture>(target); }

    // Width / height of the pixel rectangle unless set explicitly (kept until ResetAspect).
    float GetAspect() const;
    void SetAspect(float aspect) { m_aspect = aspect; }
    void ResetAspect() { m_aspect = 0.0f; }

    // The viewport rectangle in pixels of the target texture, or of the screen without one.
    Rect GetPixelRect() const;
    void SetPixelRect(const Rect& pixels);
    int GetPixelWidth() const;
    int GetPixelHeight() const;
    // Size of what the camera draws into: the target texture or the screen.
    int TargetWidth() const;
    int TargetHeight() const;

    // Explicit matrices hold until reset; otherwise they follow the transform and the projection fields.
    Matrix4x4 GetWorldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const Matrix4x4& m);
    void ResetWorldToCameraMatrix() { m_hasWorldToCamera = false; }
    Matrix4x4 GetProjectionMatrix() const;
    void SetProjectionMatrix(const Matrix4x4& m);
    void ResetProjectionMatrix() { m_hasProjection = false; }
    Matrix4x4 GetCameraToWorldMatrix() const { return GetWorldToCameraMatrix().inverse(); }

    // Points: viewport (0..1 across the pixel rectangle, z = distance along the view axis in world units) and
    // screen (pixels of the target, origin bottom-left).
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;

    // Renders now (also a disabled camera), through the camera pass; inside another render it nests.
    void Render();
    // Renders once with the replacement shader: a renderer draws with it when its material's `replacementTag`
    // tag equals the shader's (empty tag: every renderer), otherwise it is skipped.
    void RenderWithShader(Shader* shader, const std::string& replacementTag);
    // The same for every later render until reset.
    void SetReplacementShader(Shader* shader, const std::string& replacementTag);
    void ResetReplacementShader();
    Shader* GetReplacementShader() const { return m_replacementShader.Get(); }
    const std::string& GetReplacementTag() const { return m_replacementTag; }

    // The projection with its near plane replaced by clipPlane (camera space: xyz normal, w distance), for
    // mirrors and water.
    Matrix4x4 CalculateObliqueMatrix(Vector4 clipPlane) const;

    // Command buffers run at that point of every render, in the order added.
    void AddCommandBuffer(CameraEvent event, CommandBuffer* buffer);
    void RemoveCommandBuffer(CameraEvent event, CommandBuffer* buffer);
    void RemoveAllCommandBuffers() { m_commandBuffers.clear(); }
    std::vector<CommandBuffer*> GetCommandBuffers(CameraEvent event) const;

    void OnEnable() override;

    // Takes every setting of the other camera, its world pose and its object's layer (not the enabled flag).
    void CopyFrom(const Camera& other);

    // Enabled cameras on active objects, in creation order.
    static std::vector<Camera*> GetAllCameras();
    static int GetAllCamerasCount() { return static_cast<int>(GetAllCameras().size()); }
    // The first of those whose object has the tag "MainCamera"; none otherwise.
    static Camera* GetMain();

private:
    Ref<RenderTexture> m_targetTexture;
    float m_aspect = 0.0f;  // 0: computed
    bool m_hasWorldToCamera = false;
    bool m_hasProjection = false;
    Matrix4x4 m_worldToCamera;
    Matrix4x4 m_projection;
    Ref<Shader> m_replacementShader;
    std::string m_replacementTag;
    std::vector<std::pair<CameraEvent, Ref<CommandBuffer>>> m_commandBuffers;
};

}  // namespace engine
