/*
 * Works out the world directions of the four view corners for each image and hands them with the
 * fog settings to the material that draws the filter. The camera and its transform are looked up
 * on first use and then kept. OnStart asks the camera for the depth texture that the rays are
 * combined with, or switches the component off.
 */
#include "client/effects/FogWithNoise.h"

#include <cmath>
#include <numbers>

#include "engine/base/Vector4.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderPipeline.h"

namespace velko {

// Expects unit vectors at right angles to each other. The four corners then lie equally far from
// the camera, so the scale taken from the top-left one serves them all.
engine::Matrix4x4 FrustumCornerRays(float fieldOfViewDeg, float nearPlane, float aspect, engine::Vector3 forward,
                                    engine::Vector3 right, engine::Vector3 up) {
    using engine::Vector3;
    // Half the vertical angle in radians: 60 degrees with a near plane of 1 gives tan 30° = 0.577,
    // and at 16:9 a half-width of 1.026.
    const float halfHeight = nearPlane * std::tan(fieldOfViewDeg * 0.5f * std::numbers::pi_v<float> / 180.0f);
    const Vector3 toRight = right * (halfHeight * aspect);
    const Vector3 toTop = up * halfHeight;
    const Vector3 centre = forward * nearPlane;
    const Vector3 topLeft = centre + toTop - toRight;
    // With those numbers the corner is 1.545 away and so is the ray's length, which makes its part
    // along forward exactly 1; scaling by eye depth then lands on the right plane. A near plane of
    // 0 yields zero rays and no division.
    const float scale = nearPlane != 0.0f ? topLeft.magnitude() / nearPlane : 0.0f;
    const auto ray = [scale](Vector3 v) {
        const Vector3 r = v.normalized() * scale;
        return engine::Vector4(r.x, r.y, r.z, 0.0f);
    };
    engine::Matrix4x4 m = engine::Matrix4x4::identity;
    m.SetRow(0, ray(centre - toTop - toRight));
    m.SetRow(1, ray(centre + toRight - toTop));
    m.SetRow(2, ray(centre + toRight + toTop));
    m.SetRow(3, ray(topLeft));
    return m;
}

engine::Camera* FogWithNoise::GetThisCamera() {
    if (!myCamera) myCamera = GetComponent<engine::Camera>();
    return myCamera.Get();
}

engine::Transform* FogWithNoise::GetCameraTransform() {
    if (!myCameraTransform) {
        if (engine::Camera* c = GetThisCamera()) myCameraTransform = c->GetTransform();
    }
    return myCameraTransform.Get();
}

void FogWithNoise::OnStart() {
    engine::Camera* camera = GetThisCamera();
    if (engine::RenderPipeline::SupportsImageEffects() && fogMaterial && camera) {
        // Added with a bitwise or, so that modes already set on the camera stay on.
        camera->depthTextureMode |= engine::DepthTextureMode::Depth;
    } else {
        SetEnabled(false);
    }
}

void FogWithNoise::OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) {
    engine::Material* m = fogMaterial.Get();
    engine::Camera* camera = GetThisCamera();
    engine::Transform* t = GetCameraTransform();
    if (!m || !camera || !t) {
        // The destination must be filled even when the fog cannot be drawn.
        engine::Graphics::Blit(source, destination);
        return;
    }
    // Computed for each image, since the field of view, aspect and orientation can change from
    // frame to frame.
    m->SetMatrix("_FrustumCornersRay", FrustumCornerRays(camera->fieldOfView, camera->nearClipPlane, camera->GetAspect(),
                                                         t->GetForward(), t->GetRight(), t->GetUp()));
    m->SetFloat("_FogDensity", fogDensity);
    m->SetFloat("_FogStart", fogStart);
    m->SetFloat("_FogEnd", fogEnd);
    m->SetFloat("_FogXSpeed", fogXSpeed);
    m->SetFloat("_FogYSpeed", fogYSpeed);
    m->SetFloat("_NoiseAmount", noiseAmount);
    m->SetColor("_FogColor", fogColor);
    engine::Graphics::Blit(source, destination, m, -1);
}

void FogWithNoise::OnDestroy() {
    myCamera = nullptr;
    myCameraTransform = nullptr;
}

}  // namespace velko
