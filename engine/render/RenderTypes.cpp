/*
 * Describes the render components to ComponentRegistry by string name, chaining fields and
 * accessor pairs onto the builder that each registration returns. Two small helpers add the base
 * type, so the members of Behaviour and Renderer are not listed again for each subclass. Public
 * members are bound by pointer, and state behind getters and setters is bound as a property. The
 * scene types and built-in shaders are registered first, and Renderer comes before the types that
 * name it as their base.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/AudioSource.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

namespace {

// Behaviours bring their "enabled" flag.
template <class T>
ComponentTypeBuilder<T> RegisterBehaviour(const char* name) {
    auto b = ComponentRegistry::Register<T>(name);
    // The builder's type depends on T, so the template keyword is needed for Inherits<Behaviour>
    // to parse as a template call.
    b.template Inherits<Behaviour>();
    return b;
}

// For Renderer subclasses. Renderer's own entry names Behaviour as its base, so a field common to
// all renderers belongs in that entry and not in each subclass.
template <class T>
ComponentTypeBuilder<T> RegisterRenderer(const char* name) {
    auto b = ComponentRegistry::Register<T>(name);
    b.template Inherits<Renderer>();
    return b;
}

}  // namespace

void RegisterRenderTypes() {
    ComponentRegistry::RegisterSceneTypes();
    RegisterBuiltinShaders();

    RegisterBehaviour<Camera>("engine.Camera")
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("rect", &Camera::rect)
        .Field("depthTextureMode", &Camera::depthTextureMode)
        .Field("layerCullDistances", &Camera::layerCullDistances)
        .Field("layerCullSpherical", &Camera::layerCullSpherical)
        .Property(
            "targetTexture", [](const Camera& c) { return Ref<RenderTexture>(c.GetTargetTexture()); },
            [](Camera& c, Ref<RenderTexture> t) { c.SetTargetTexture(t.Get()); });

    RegisterBehaviour<Light>("engine.Light")
        .Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("cullingMask", &Light::cullingMask);

    // Volume goes through its getter and setter, so a written value passes through SetVolume; the
    // other members are written directly.
    RegisterBehaviour<AudioSource>("engine.AudioSource")
        .Field("pitch", &AudioSource::pitch)
        .Property("volume", &AudioSource::GetVolume, &AudioSource::SetVolume)
        .Field("mute", &AudioSource::mute)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake);

    // Binds the shared slots and not GetMaterials, because reading through that one would swap
    // shared materials for the renderer's private copies.
    RegisterBehaviour<Renderer>("engine.Renderer")
        .Property("sharedMaterials", &Renderer::GetSharedMaterials, &Renderer::SetSharedMaterials)
        .Field("sortingOrder", &Renderer::sortingOrder)
        .Field("sortingLayerID", &Renderer::sortingLayerID)
        .Field("receiveShadows", &Renderer::receiveShadows)
        .Field("castShadows", &Renderer::castShadows);
    RegisterRenderer<MeshRenderer>("engine.MeshRenderer");
    // The mesh and root bone accessors use raw pointers, so the lambdas wrap them in Ref on read
    // and unwrap them on write. The bone accessors already use Ref<Transform> and are bound as
    // they are.
    RegisterRenderer<SkinnedMeshRenderer>("engine.SkinnedMeshRenderer")
        .Field("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen)
        .Property(
            "sharedMesh", [](const SkinnedMeshRenderer& r) { return Ref<Mesh>(r.GetSharedMesh()); },
            [](SkinnedMeshRenderer& r, Ref<Mesh> m) { r.SetSharedMesh(m.Get()); })
        .Property("bones", &SkinnedMeshRenderer::GetBones, &SkinnedMeshRenderer::SetBones)
        .Property(
            "rootBone", [](const SkinnedMeshRenderer& r) { return Ref<Transform>(r.GetRootBone()); },
            [](SkinnedMeshRenderer& r, Ref<Transform> t) { r.SetRootBone(t.Get()); });
    // Registered without either helper, so no base type is declared for it here.
    ComponentRegistry::Register<MeshFilter>("engine.MeshFilter")
        .Property(
            "sharedMesh", [](const MeshFilter& f) { return Ref<Mesh>(f.GetSharedMesh()); },
            [](MeshFilter& f, Ref<Mesh> m) { f.SetSharedMesh(m.Get()); });
    // The setter takes the points by value and moves them on, which spares a second copy of a long
    // line.
    RegisterRenderer<LineRenderer>("engine.LineRenderer")
        .Property(
            "positions", [](const LineRenderer& l) { return l.GetPositions(); },
            [](LineRenderer& l, std::vector<Vector3> p) { l.SetPositions(std::move(p)); })
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor);
}

}  // namespace engine
