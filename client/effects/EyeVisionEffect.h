#pragma once
// A view through an opening: on "Main Camera", after the camera renders it darkens everything outside a
// rectangular window that follows a world point or object (sizes in pixels of a 1280-wide reference screen),
// and its image filter blends the picture with a reduced copy by "_Blur". Uses the caller's material without
// owning it. At most one live. Main thread only.

#include "engine/base/Object.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class Material;
class RenderTexture;
class Transform;
}  // namespace engine

namespace velko {

class EyeVisionEffect : public engine::Behaviour {
public:
    static void ApplyEyeVisionEffect(engine::Material* mat, float startTime);
    static void StopEyeVisionEffect(float endTime);
    static EyeVisionEffect* Instance() { return instance.Get(); }

    // Window size towards (x, y) over `time` seconds; at once for a negative time, nothing for 0.
    void Blink(float x, float y, float time);
    // "_Blur" towards toBLur the same way.
    void ChangeBlur(float toBLur, float time);

    float GetSizeX() const { return m_sizeX; }
    void SetSizeX(float v) { m_sizeX = v; }
    float GetSizeY() const { return m_sizeY; }
    void SetSizeY(float v) { m_sizeY = v; }
    engine::Transform* GetTargetTransform() const { return m_targetTransform.Get(); }
    void SetTargetTransform(engine::Transform* t) { m_targetTransform = engine::Ref<engine::Transform>(t); }
    engine::Vector3 GetTargetVector() const { return m_targetVector; }
    void SetTargetVector(engine::Vector3 v) { m_targetVector = v; }

    // The window of this frame: half-extents from the sizes and the screen, centre from the followed point.
    void UpdateWindow();
    // Window corners of the last drawing, viewport units: lower-left and upper-right.
    engine::Vector2 LowerLeft() const { return m_topLeft; }
    engine::Vector2 UpperRight() const { return m_bottomRight; }
    engine::Material* Mat() const { return m_mat.Get(); }

    void Update() override;
    void OnPostRender() override;
    void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;

    float m_alpha = 0.0f;
    engine::Ref<engine::Transform> m_targetTransform;
    engine::Vector3 m_targetVector{0.0f, 0.0f, 0.0f};
    float m_startTime = 1.0f;
    float m_endTime = 1.0f;
    float m_changeTime = 1.0f;
    float m_leftStartTime = -1.0f;
    float m_leftEndTime = -1.0f;
    float m_leftChangeTime = -1.0f;
    float m_startX = 0.0f, m_startY = 0.0f, m_targetX = 0.0f, m_targetY = 0.0f;
    float m_sizeX = 0.0f;
    float m_sizeY = 0.0f;
    float m_blur = 0.0f;
    float m_changeBlurTime = -1.0f;
    float m_leftChangeBlurTime = -1.0f;
    float m_startBlur = 0.0f, m_targetBlur = 0.0f;
    engine::Ref<engine::Camera> m_camera;

private:
    void Stop(float endTime);

    engine::Ref<engine::Material> m_mat;
    float m_resolutionScale = 0.0f, m_viewPortExtendX = 0.0f, m_viewPortExtendY = 0.0f;
    engine::Vector2 m_pos{0.0f, 0.0f};
    engine::Vector2 m_topLeft{0.0f, 0.0f};
    engine::Vector2 m_bottomRight{0.0f, 0.0f};
    static inline engine::Ref<EyeVisionEffect> instance;
};

}  // namespace velko
