/*
 * Exposes the rendering classes to Lua as engine.* classes and enum tables. RegisterLua is the
 * entry point: it refuses a closed VM, returns early when the classes are already there, registers
 * the scene bindings and then runs the Bind functions in turn. Plain fields are bound directly,
 * while lambdas sit where a value must be checked, an overload picked or a container moved.
 * Objects that scripts construct are made through RuntimeAssets, and a value that fails a check
 * here is reported by a thrown std::invalid_argument before the target object changes.
 */
#include "engine/render/Bindings.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/lua/Class.h"
#include "engine/render/AudioSource.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/Sprite.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Bindings.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine::render {
namespace {

using lua::Class;
using lua::Defaults;
using scene::EnumInRange;

// Gives the format back unchanged when it is one of the named ones. A number cast to the enum can
// hold a value that has no enumerator; such a value matches no case, falls out of the switch and
// throws with its number in the message. A new format must be added both here and to the enum
// table in BindTextures, or scripts could name it but not use it.
RenderTextureFormat CheckFormat(RenderTextureFormat f) {
    switch (f) {
        case RenderTextureFormat::ARGB32:
        case RenderTextureFormat::Depth:
        case RenderTextureFormat::ARGBHalf:
        case RenderTextureFormat::ARGBFloat:
        case RenderTextureFormat::Default:
            return f;
    }
    throw std::invalid_argument("unknown render texture format " + std::to_string(static_cast<int>(f)));
}

// The Texture2D counterpart of the check above. RGBA32 is the single format accepted, so every
// other value throws before a texture is made.
TextureFormat CheckFormat(TextureFormat f) {
    if (f != TextureFormat::RGBA32) {
        throw std::invalid_argument("unknown texture format " + std::to_string(static_cast<int>(f)));
    }
    return f;
}

// Binds the camera with its two enum tables. Fields bound by member pointer take whatever value of
// the right type the script assigns; clearFlags, depthTextureMode and layerCullDistances go
// through setters here because some values of their types must be refused.
void BindCamera(LuaEnv& env) {
    lua::Enum<CameraClearFlags>(env, "engine.CameraClearFlags",
                                {{"Skybox", CameraClearFlags::Skybox},
                                 {"SolidColor", CameraClearFlags::SolidColor},
                                 {"Depth", CameraClearFlags::Depth},
                                 {"Nothing", CameraClearFlags::Nothing}});
    // Registered as plain ints and not as an enum type because the modes are bits that a script
    // may combine; the depthTextureMode property takes the combined int.
    lua::Enum<int>(env, "engine.DepthTextureMode",
                   {{"None", DepthTextureMode::None},
                    {"Depth", DepthTextureMode::Depth},
                    {"DepthNormals", DepthTextureMode::DepthNormals},
                    {"MotionVectors", DepthTextureMode::MotionVectors}});

    Class<Camera, Behaviour>(env, "engine.Camera")
        .Property("depth", &Camera::depth)
        .Property(
            "clearFlags", [](const Camera& c) { return c.clearFlags; },
            [](Camera& c, CameraClearFlags f) {
                // The bounds are the first and last enumerators, so the check relies on the values
                // between them being contiguous. An enumerator added after Nothing would need the
                // upper bound moved as well.
                c.clearFlags = EnumInRange(f, CameraClearFlags::Skybox, CameraClearFlags::Nothing, "clearFlags");
            })
        .Property("backgroundColor", &Camera::backgroundColor)
        .Property("cullingMask", &Camera::cullingMask)
        .Property("orthographic", &Camera::orthographic)
        .Property("orthographicSize", &Camera::orthographicSize)
        .Property("fieldOfView", &Camera::fieldOfView)
        .Property("nearClipPlane", &Camera::nearClipPlane)
        .Property("farClipPlane", &Camera::farClipPlane)
        .Property("rect", &Camera::rect)
        .Property(
            "depthTextureMode", [](const Camera& c) { return c.depthTextureMode; },
            [](Camera& c, int mode) {
                // Any combination of these three bits is accepted, and so is 0, which clears them
                // all. A number with even one other bit set, such as -1, throws and the camera
                // keeps its old mode.
                constexpr int all =
                    DepthTextureMode::Depth | DepthTextureMode::DepthNormals | DepthTextureMode::MotionVectors;
                if ((mode & ~all) != 0) throw std::invalid_argument("unknown depth texture mode bits");
                c.depthTextureMode = mode;
            })
        // One distance per layer.
        .Property(
            "layerCullDistances", [](const Camera& c) { return c.layerCullDistances; },
            [](Camera& c, std::vector<float> distances) {
                // The list is replaced as a whole and must have exactly 32 entries, one for each
                // layer a 32-bit mask can name. A table of 31 or an empty table throws, so a
                // script cannot use an empty list to clear distances it has set; it has to assign
                // 32 values again.
                if (distances.size() != 32) {
                    throw std::invalid_argument("layerCullDistances needs 32 values, got " +
                                                std::to_string(distances.size()));
                }
                c.layerCullDistances = std::move(distances);
            })
        .Property("layerCullSpherical", &Camera::layerCullSpherical)
        .Property("targetTexture", &Camera::GetTargetTexture, &Camera::SetTargetTexture)
        .Property("aspect", &Camera::GetAspect, &Camera::SetAspect)
        .Property("pixelRect", &Camera::GetPixelRect, &Camera::SetPixelRect)
        .ReadOnly("pixelWidth", &Camera::GetPixelWidth)
        .ReadOnly("pixelHeight", &Camera::GetPixelHeight)
        .Method("ResetAspect", &Camera::ResetAspect)
        .Method("ResetWorldToCameraMatrix", &Camera::ResetWorldToCameraMatrix)
        .Method("ResetProjectionMatrix", &Camera::ResetProjectionMatrix)
        .Method("WorldToViewportPoint", &Camera::WorldToViewportPoint)
        .Method("WorldToScreenPoint", &Camera::WorldToScreenPoint)
        .Method("ViewportToWorldPoint", &Camera::ViewportToWorldPoint)
        .Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint)
        .Method("ScreenToViewportPoint", &Camera::ScreenToViewportPoint)
        .Method("ViewportToScreenPoint", &Camera::ViewportToScreenPoint)
        .Method("CopyFrom", &Camera::CopyFrom)
        .Method("Render", &Camera::Render)
        .Method("RenderWithShader", &Camera::RenderWithShader)
        .Method("SetReplacementShader", &Camera::SetReplacementShader)
        .Method("ResetReplacementShader", &Camera::ResetReplacementShader)
        .Method("CalculateObliqueMatrix", &Camera::CalculateObliqueMatrix)
        .Method("AddCommandBuffer", [](Camera& c, int event, CommandBuffer* b) {
            // The event arrives as a plain int, so it is compared with the one supported event
            // before the call. 18 goes through; every other number throws and the buffer is not
            // added.
            if (event != static_cast<int>(CameraEvent::AfterImageEffects))
                throw std::invalid_argument("only CameraEvent.AfterImageEffects (18) is supported");
            c.AddCommandBuffer(CameraEvent::AfterImageEffects, b);
        })
        .Method("RemoveAllCommandBuffers", &Camera::RemoveAllCommandBuffers)
        .StaticReadOnly("main", &Camera::GetMain)
        .StaticReadOnly("allCameras", &Camera::GetAllCameras)
        .StaticReadOnly("allCamerasCount", &Camera::GetAllCamerasCount);
}

// Binds lights and audio sources. The light's type is the one light property with a range check,
// running from Spot to Point; colour, intensity, range and the others are written straight to
// their fields.
void BindLightAndAudio(LuaEnv& env) {
    lua::Enum<LightType>(
        env, "engine.LightType",
        {{"Spot", LightType::Spot}, {"Directional", LightType::Directional}, {"Point", LightType::Point}});
    Class<Light, Behaviour>(env, "engine.Light")
        .Property(
            "type", [](const Light& l) { return l.type; },
            [](Light& l, LightType t) { l.type = EnumInRange(t, LightType::Spot, LightType::Point, "type"); })
        .Property("color", &Light::color)
        .Property("intensity", &Light::intensity)
        .Property("shadowStrength", &Light::shadowStrength)
        .Property("range", &Light::range)
        .Property("spotAngle", &Light::spotAngle)
        .Property("cullingMask", &Light::cullingMask);

    // Volume goes through its setter, which clamps: a script that assigns 1.5 reads back 1.
    // isPlaying is read-only and changes through Play, Stop and Pause. Stop and Pause both clear
    // the same flag, so a script cannot tell a paused source from a stopped one. Setting
    // playOnAwake or loop only stores the value and does not touch that flag.
    Class<AudioSource, Behaviour>(env, "engine.AudioSource")
        .Property("pitch", &AudioSource::pitch)
        .Property("volume", &AudioSource::GetVolume, &AudioSource::SetVolume)
        .Property("mute", &AudioSource::mute)
        .Property("loop", &AudioSource::loop)
        .Property("playOnAwake", &AudioSource::playOnAwake)
        .ReadOnly("isPlaying", &AudioSource::IsPlaying)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause);
}

// Binds the renderer base class and then the classes derived from it. Each derived class names
// Renderer as its base, so Renderer has to stay first; the material and sorting properties are
// bound once there and not repeated below.
void BindRenderers(LuaEnv& env) {
    // The getters of material and materials take a non-const Renderer because reading them can
    // change it, by making the copies. A script that only wants to look at a material should read
    // sharedMaterial, whose getter returns what is in the slot.
    Class<Renderer, Behaviour>(env, "engine.Renderer")
        // material / materials: the renderer's own copies, made on first read; shared*: the assets in the slots.
        .Property(
            "material", [](Renderer& r) { return r.GetMaterial(); }, &Renderer::SetMaterial)
        .Property("sharedMaterial", &Renderer::GetSharedMaterial, &Renderer::SetSharedMaterial)
        .Property(
            "materials", [](Renderer& r) { return r.GetMaterials(); },
            [](Renderer& r, const std::vector<Ref<Material>>& m) { r.SetMaterials(m); })
        .Property("sharedMaterials", &Renderer::GetSharedMaterials,
                  [](Renderer& r, std::vector<Ref<Material>> m) { r.SetSharedMaterials(std::move(m)); })
        .ReadOnly("materialCount", &Renderer::GetMaterialCount)
        .Property("sortingOrder", &Renderer::sortingOrder)
        .Property("sortingLayerID", &Renderer::sortingLayerID)
        .Property("receiveShadows", &Renderer::receiveShadows)
        .Property("castShadows", &Renderer::castShadows);
    // Adds no members of its own; the class is registered so that scripts see mesh renderers under
    // their own type name.
    Class<MeshRenderer, Renderer>(env, "engine.MeshRenderer");
    // Only the renderer side is bound here. BindMeshes later reopens the class by its C++ type
    // alone, without a name or a base, so this registration must already have run.
    Class<SkinnedMeshRenderer, Renderer>(env, "engine.SkinnedMeshRenderer")
        .Property("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen);
    // Single points go through SetPosition and GetPosition, whole lists through SetPositions and
    // GetPositions. The lambdas for the lists fix the argument and result to a vector, and the
    // incoming one is moved on because it is already the call's own copy.
    Class<LineRenderer, Renderer>(env, "engine.LineRenderer")
        .Property("positionCount", &LineRenderer::GetPositionCount, &LineRenderer::SetPositionCount)
        .Method("SetPosition", &LineRenderer::SetPosition)
        .Method("GetPosition", &LineRenderer::GetPosition)
        .Method("SetPositions", [](LineRenderer& l, std::vector<Vector3> p) { l.SetPositions(std::move(p)); })
        .Method("GetPositions", [](const LineRenderer& l) { return l.GetPositions(); })
        .Property("useWorldSpace", &LineRenderer::useWorldSpace)
        .Property("startWidth", &LineRenderer::startWidth)
        .Property("endWidth", &LineRenderer::endWidth)
        .Property("startColor", &LineRenderer::startColor)
        .Property("endColor", &LineRenderer::endColor);
}

// Binds shaders, the render queue names and the global shader properties. No factory is
// registered, so a script gets a shader from Shader.Find or from a material and cannot construct
// one.
void BindShader(LuaEnv& env) {
    // Plain ints, because a queue is a number and not one of a fixed set: a script can compute a
    // place between the named ones, for example RenderQueue.Transparent + 1.
    lua::Enum<int>(env, "engine.RenderQueue",
                   {{"Background", RenderQueue::Background},
                    {"Geometry", RenderQueue::Geometry},
                    {"AlphaTest", RenderQueue::AlphaTest},
                    {"Transparent", RenderQueue::Transparent},
                    {"Overlay", RenderQueue::Overlay}});
    // PropertyToID gives the ids that the by-id overloads in BindMaterial accept. The global
    // setters and getters are static and belong to no shader object, and they are bound by name
    // here. The two texture functions use lambdas to settle on the version that takes a string
    // name.
    Class<Shader, Object>(env, "engine.Shader")
        .Property("renderQueue", &Shader::GetRenderQueue, &Shader::SetRenderQueue)
        .ReadOnly("passCount", &Shader::GetPassCount)
        .Static("Find", &Shader::Find)
        .Static("PropertyToID", &Shader::PropertyToID)
        .Static("SetGlobalFloat", &Shader::SetGlobalFloat)
        .Static("SetGlobalVector", &Shader::SetGlobalVector)
        .Static("SetGlobalColor", &Shader::SetGlobalColor)
        .Static("SetGlobalTexture", [](std::string_view name, Texture* t) { Shader::SetGlobalTexture(name, t); })
        .Static("GetGlobalFloat", &Shader::GetGlobalFloat)
        .Static("GetGlobalVector", &Shader::GetGlobalVector)
        .Static("GetGlobalColor", &Shader::GetGlobalColor)
        .Static("GetGlobalTexture", [](std::string_view name) { return Shader::GetGlobalTexture(name); });
}

// Binds materials. Several methods are registered twice under one name, once with a string and
// once with an int id, and the type of the argument decides which one runs. GetInt and SetInt are
// bound by name alone, so an id from Shader.PropertyToID does not work with them.
void BindMaterial(LuaEnv& env) {
    using M = Material;
    // The three factories differ only in the type of their single argument. All of them create the
    // material through RuntimeAssets, the copy included, so a material copied in Lua is held the
    // same way as one made from a shader. In GetTag the last argument may be left out and is then
    // an empty string.
    Class<M, Object>(env, "engine.Material")
        // engine.Material(shader), engine.Material(material) (a copy), engine.Material(shaderName).
        .Factory([](Shader& s) { return RuntimeAssets::Make<M>(&s); })
        .Factory([](const M& source) { return RuntimeAssets::Make<M>(source); })
        .Factory([](std::string shaderName) { return RuntimeAssets::Make<M>(std::move(shaderName)); })
        .Property("shader", &M::GetShader, &M::SetShader)
        .ReadOnly("shaderName", &M::GetShaderName)
        .Property("renderQueue", &M::GetRenderQueue, &M::SetRenderQueue)
        .ReadOnly("passCount", &M::GetPassCount)
        .Property("color", &M::GetMainColor, &M::SetMainColor)
        .Property("mainTexture", &M::GetMainTexture, &M::SetMainTexture)
        .Property("mainTextureOffset", &M::GetMainTextureOffset, &M::SetMainTextureOffset)
        .Property("mainTextureScale", &M::GetMainTextureScale, &M::SetMainTextureScale)
        .Property("shaderKeywords", &M::GetShaderKeywords, &M::SetShaderKeywords)
        // Properties by name or by id (Shader.PropertyToID).
        .Method("HasProperty", [](const M& m, std::string_view name) { return m.HasProperty(name); })
        .Method("HasProperty", [](const M& m, int id) { return m.HasProperty(id); })
        .Method("GetFloat", [](const M& m, std::string_view name) { return m.GetFloat(name); })
        .Method("GetFloat", [](const M& m, int id) { return m.GetFloat(id); })
        .Method("SetPass", &M::SetPass)
        .Method("SetFloat", [](M& m, std::string_view name, float v) { m.SetFloat(name, v); })
        .Method("SetFloat", [](M& m, int id, float v) { m.SetFloat(id, v); })
        .Method("GetInt", [](const M& m, std::string_view name) { return m.GetInt(name); })
        .Method("SetInt", [](M& m, std::string_view name, int v) { m.SetInt(name, v); })
        .Method("GetColor", [](const M& m, std::string_view name) { return m.GetColor(name); })
        .Method("GetColor", [](const M& m, int id) { return m.GetColor(id); })
        .Method("SetColor", [](M& m, std::string_view name, Color c) { m.SetColor(name, c); })
        .Method("SetColor", [](M& m, int id, Color c) { m.SetColor(id, c); })
        .Method("GetVector", [](const M& m, std::string_view name) { return m.GetVector(name); })
        .Method("GetVector", [](const M& m, int id) { return m.GetVector(id); })
        .Method("SetVector", [](M& m, std::string_view name, Vector4 v) { m.SetVector(name, v); })
        .Method("SetVector", [](M& m, int id, Vector4 v) { m.SetVector(id, v); })
        .Method("GetTexture", [](const M& m, std::string_view name) { return m.GetTexture(name); })
        .Method("GetTexture", [](const M& m, int id) { return m.GetTexture(id); })
        .Method("SetTexture", [](M& m, std::string_view name, Texture* t) { m.SetTexture(name, t); })
        .Method("SetTexture", [](M& m, int id, Texture* t) { m.SetTexture(id, t); })
        .Method("GetTextureOffset", &M::GetTextureOffset)
        .Method("SetTextureOffset", &M::SetTextureOffset)
        .Method("GetTextureScale", &M::GetTextureScale)
        .Method("SetTextureScale", &M::SetTextureScale)
        .Method("GetTexturePropertyNames", &M::GetTexturePropertyNames)
        .Method("EnableKeyword", &M::EnableKeyword)
        .Method("DisableKeyword", &M::DisableKeyword)
        .Method("IsKeywordEnabled", &M::IsKeywordEnabled)
        .Method("SetOverrideTag", &M::SetOverrideTag)
        .Method("GetTag", &M::GetTag, Defaults(std::string_view()))
        .Method("CopyPropertiesFromMaterial", &M::CopyPropertiesFromMaterial);
}

// Binds the texture enums, the texture base class, sprites and the two concrete texture kinds.
// Texture comes before Texture2D and RenderTexture because both name it as their base.
void BindTextures(LuaEnv& env) {
    lua::Enum<FilterMode>(
        env, "engine.FilterMode",
        {{"Point", FilterMode::Point}, {"Bilinear", FilterMode::Bilinear}, {"Trilinear", FilterMode::Trilinear}});
    lua::Enum<TextureWrapMode>(
        env, "engine.TextureWrapMode",
        {{"Repeat", TextureWrapMode::Repeat}, {"Clamp", TextureWrapMode::Clamp}, {"Mirror", TextureWrapMode::Mirror}});
    // One entry, in step with the CheckFormat overload for TextureFormat, which accepts nothing
    // else.
    lua::Enum<TextureFormat>(env, "engine.TextureFormat", {{"RGBA32", TextureFormat::RGBA32}});
    // These five names are the same five that CheckFormat lets through; the table and the switch
    // have to change together.
    lua::Enum<RenderTextureFormat>(env, "engine.RenderTextureFormat",
                                   {{"ARGB32", RenderTextureFormat::ARGB32},
                                    {"Depth", RenderTextureFormat::Depth},
                                    {"ARGBHalf", RenderTextureFormat::ARGBHalf},
                                    {"ARGBFloat", RenderTextureFormat::ARGBFloat},
                                    {"Default", RenderTextureFormat::Default}});

    // Width and height are read-only on the base. RenderTexture binds the same two names again
    // with setters, so they can be assigned on a render texture but not on a Texture2D, which has
    // Reinitialize instead.
    Class<Texture, Object>(env, "engine.Texture")
        .ReadOnly("width", &Texture::GetWidth)
        .ReadOnly("height", &Texture::GetHeight)
        .Property("filterMode", &Texture::GetFilterMode,
                  [](Texture& t, FilterMode m) {
                      // The lowest and highest filter modes bound the accepted numbers; the check
                      // runs before the texture's setter is called.
                      t.SetFilterMode(EnumInRange(m, FilterMode::Point, FilterMode::Trilinear, "filterMode"));
                  })
        .Property("wrapMode", &Texture::GetWrapMode,
                  [](Texture& t, TextureWrapMode m) {
                      // The same check for wrapping, from Repeat to Mirror.
                      t.SetWrapMode(EnumInRange(m, TextureWrapMode::Repeat, TextureWrapMode::Mirror, "wrapMode"));
                  })
        .Property("anisoLevel", &Texture::GetAnisoLevel, &Texture::SetAnisoLevel)
        .Method("GetPixel", &Texture::GetPixel);

    // Sprites made from Lua belong to the runtime asset store, as textures do.
    Class<Sprite, Object>(env, "engine.Sprite")
        .Static(
            "Create",
            [](Texture* texture, Rect rect, Vector2 pivot, float pixelsPerUnit, Vector4 border) {
                // Sprite::Create builds the object itself, so the finished sprite is handed over
                // with Adopt where the other factories use Make. Pivot, pixels per unit and border
                // may be left out, giving the centre, 100 and no border. The pivot is passed as a
                // fraction of the rect, but the pivot property below multiplies it by the rect's
                // size: 0.5, 0.5 on a 64 by 32 rect reads back as 32, 16.
                return RuntimeAssets::Adopt(Sprite::Create(texture, rect, pivot, pixelsPerUnit, border));
            },
            Defaults(Vector2(0.5f, 0.5f), 100.0f, Vector4()))
        .ReadOnly("texture", &Sprite::GetTexture)
        .ReadOnly("rect", &Sprite::GetRect)
        .ReadOnly("textureRect", &Sprite::GetRect)
        .ReadOnly("pivot", [](const Sprite& s) { return s.GetPivot() * s.GetRect().size(); })
        .ReadOnly("pixelsPerUnit", &Sprite::GetPixelsPerUnit)
        .ReadOnly("border", &Sprite::GetBorder);

    // Width and height are required; Texture2D(64, 64) gives RGBA32 without mipmaps, since
    // defaults fill the arguments from the end.
    Class<Texture2D, Texture>(env, "engine.Texture2D")
        .Factory(
            [](int width, int height, TextureFormat format, bool mipChain) {
                // The format is checked while the arguments are evaluated, so a bad one throws
                // before anything is created or stored.
                return RuntimeAssets::Make<Texture2D>(width, height, CheckFormat(format), mipChain);
            },
            Defaults(TextureFormat::RGBA32, false))
        .ReadOnly("format", &Texture2D::GetFormat)
        .Method("SetPixel", &Texture2D::SetPixel)
        .Method("GetPixelBilinear", &Texture2D::GetPixelBilinear)
        .Method("Apply", &Texture2D::Apply)
        .Method("Reinitialize", &Texture2D::Reinitialize)
        // PNG or JPEG bytes (a Lua string); false leaves the texture as it was.
        .Method("LoadImage", &Texture2D::LoadImage)
        .Method("EncodeToPNG", &Texture2D::EncodeToPNG)
        .Method("ReadPixels", &Texture2D::ReadPixels);

    // Here depth has no default, so the constructor needs three arguments and only the format may
    // be left out. Every route by which a script can give a format, the constructor, the format
    // property and GetTemporary, passes through CheckFormat.
    Class<RenderTexture, Texture>(env, "engine.RenderTexture")
        .Factory(
            [](int width, int height, int depth, RenderTextureFormat format) {
                return RuntimeAssets::Make<RenderTexture>(width, height, depth, CheckFormat(format));
            },
            Defaults(RenderTextureFormat::ARGB32))
        .Property("width", &Texture::GetWidth, &RenderTexture::SetWidth)
        .Property("height", &Texture::GetHeight, &RenderTexture::SetHeight)
        .Property("depth", &RenderTexture::GetDepth, &RenderTexture::SetDepth)
        .Property("format", &RenderTexture::GetFormat,
                  [](RenderTexture& t, RenderTextureFormat f) { t.SetFormat(CheckFormat(f)); })
        .Property("antiAliasing", &RenderTexture::GetAntiAliasing, &RenderTexture::SetAntiAliasing)
        .Property("useMipMap", &RenderTexture::GetUseMipMap, &RenderTexture::SetUseMipMap)
        .Property("autoGenerateMips", &RenderTexture::GetAutoGenerateMips, &RenderTexture::SetAutoGenerateMips)
        .Property("isPowerOfTwo", &RenderTexture::IsPowerOfTwo, &RenderTexture::SetIsPowerOfTwo)
        .Method("Create", &RenderTexture::Create)
        .Method("IsCreated", &RenderTexture::IsCreated)
        .Method("Release", &RenderTexture::Release)
        .Static("GetTemporary",
                [](int width, int height, int depth, RenderTextureFormat format) {
                    // Unlike the constructor, this also defaults depth, to 0, so GetTemporary(256,
                    // 256) is enough. The texture is not put into RuntimeAssets here; a script
                    // gives it back with ReleaseTemporary.
                    return RenderTexture::GetTemporary(width, height, depth, CheckFormat(format));
                },
                Defaults(0, RenderTextureFormat::ARGB32))
        .Static("ReleaseTemporary", &RenderTexture::ReleaseTemporary)
        .StaticProperty("active", &RenderTexture::GetActive, &RenderTexture::SetActive);
}

// Binds immediate drawing, command buffers and the scene-wide render settings. Graphics, GL and
// RenderSettings have neither a base class nor a factory: scripts use their static members and
// never hold an object of them.
void BindDrawing(LuaEnv& env) {
    Class<Graphics>(env, "engine.Graphics")
        .Static("Blit", [](Texture* source, RenderTexture* destination, Material* material, int pass) {
            // Source and destination must both be given. Without the last two arguments the
            // material is null and the pass is -1.
            Graphics::Blit(source, destination, material, pass);
        }, Defaults(nullptr, -1));
    // The calls act in the order the script makes them, with no object to carry state between
    // them. Clear takes depth before colour, two booleans that are easily swapped, and its third
    // argument has no default, so a script has to pass the clear colour even when it clears depth
    // alone.
    Class<GL>(env, "engine.GL")
        .Static("PushMatrix", &GL::PushMatrix)
        .Static("PopMatrix", &GL::PopMatrix)
        .Static("LoadOrtho", &GL::LoadOrtho)
        .Static("LoadIdentity", &GL::LoadIdentity)
        .Static("Begin", &GL::Begin)
        .Static("End", &GL::End)
        .Static("Vertex3", &GL::Vertex3)
        .Static("TexCoord2", &GL::TexCoord2)
        .Static("Color", &GL::Color)
        .Static("Clear", [](bool depth, bool color, Color c) { GL::Clear(depth, color, c); })
        .StaticProperty("invertCulling", &GL::GetInvertCulling, &GL::SetInvertCulling);
    // A script fills a buffer with these methods and hands it to Camera.AddCommandBuffer. Blit has
    // the same defaults as Graphics.Blit.
    Class<CommandBuffer, Object>(env, "engine.CommandBuffer")
        .Factory([] { return RuntimeAssets::Make<CommandBuffer>(); })
        .Method("Blit", [](CommandBuffer& b, Texture* s, RenderTexture* d, Material* m, int pass) { b.Blit(s, d, m, pass); },
                Defaults(nullptr, -1))
        .Method("DrawRenderer", [](CommandBuffer& b, Renderer* r, Material* m, int sub, int pass) {
            // Leaving out the last two arguments draws submesh 0 with pass -1; renderer and
            // material are required.
            b.DrawRenderer(r, m, sub, pass);
        }, Defaults(0, -1))
        .Method("ClearRenderTarget", &CommandBuffer::ClearRenderTarget)
        .Method("Clear", &CommandBuffer::Clear);
    // These properties are bound to static variables directly, with no setter in between. An
    // assignment from Lua therefore changes the one shared value at once and is not range-checked.
    Class<RenderSettings>(env, "engine.RenderSettings")
        .StaticProperty("fog", &RenderSettings::fog)
        .StaticProperty("fogDensity", &RenderSettings::fogDensity)
        .StaticProperty("fogStartDistance", &RenderSettings::fogStartDistance)
        .StaticProperty("fogEndDistance", &RenderSettings::fogEndDistance)
        .StaticProperty("fogColor", &RenderSettings::fogColor)
        .StaticProperty("ambientLight", &RenderSettings::ambientLight);
}

// ---- Meshes, models, clips and skinned renderers (one block).

void BindMeshes(LuaEnv& env) {
    // Another module may have registered Bounds in this VM already. That registration then stands
    // and this member list is skipped, so a member added here is missing for scripts whenever the
    // other one came first.
    if (!lua::FindClass(env.State(), "engine.Bounds")) {
        // Bound by value: a script that changes bounds it read from a mesh changes its own copy
        // and must assign it back to mesh.bounds. Encapsulate is bound for a point only.
        Class<Bounds>(env, "engine.Bounds", lua::ByValue)
            .Ctor()
            .Ctor<Vector3, Vector3>()
            .Property("center", &Bounds::center)
            .Property("extents", &Bounds::extents)
            .Property("size", &Bounds::size, &Bounds::SetSize)
            .Property("min", &Bounds::min, &Bounds::SetMin)
            .Property("max", &Bounds::max, &Bounds::SetMax)
            .Method("Contains", &Bounds::Contains)
            .Method("Encapsulate", [](Bounds& b, Vector3 p) { b.Encapsulate(p); });
    }
    // Streams are tables of value types, copied both ways (as the engine's own getters copy).
    Class<Mesh, Object>(env, "engine.Mesh")
        .Factory([] { return RuntimeAssets::Make<Mesh>(); })
        .Property("vertices", &Mesh::GetVertices, [](Mesh& m, std::vector<Vector3> v) { m.SetVertices(std::move(v)); })
        .Property("normals", &Mesh::GetNormals, [](Mesh& m, std::vector<Vector3> v) { m.SetNormals(std::move(v)); })
        .Property("uv", &Mesh::GetUV, [](Mesh& m, std::vector<Vector2> v) { m.SetUV(std::move(v)); })
        .Property("colors", &Mesh::GetColors, [](Mesh& m, std::vector<Color> v) { m.SetColors(std::move(v)); })
        // Lua lists start at 1 but triangle indices are vertex numbers from 0, as the engine keeps them.
        .Property("triangles", &Mesh::GetAllTriangles,
                  [](Mesh& m, std::vector<int> t) {
                      // Assigning triangles turns the mesh into a single submesh. Reading the
                      // property gives the triangles of all submeshes, so for submeshes of 3 and 6
                      // indices, reading the 9 and assigning them back leaves one submesh of 9.
                      // Without this reset the old further submeshes would stay beside the new
                      // list. Scripts that need to keep submeshes apart use GetTriangles and
                      // SetTriangles with an index.
                      m.SetSubMeshCount(1);
                      m.SetTriangles(std::move(t));
                  })
        .ReadOnly("vertexCount", [](const Mesh& m) { return static_cast<int>(m.GetVertices().size()); })
        .Property("subMeshCount", &Mesh::GetSubMeshCount, &Mesh::SetSubMeshCount)
        .Property("bounds", &Mesh::GetBounds, &Mesh::SetBounds)
        .Method("GetTriangles", [](const Mesh& m, int subMesh) { return m.GetTriangles(subMesh); })
        .Method("SetTriangles", [](Mesh& m, std::vector<int> t, int subMesh) { m.SetTriangles(std::move(t), subMesh); })
        .Method("RecalculateBounds", &Mesh::RecalculateBounds)
        .Method("RecalculateNormals", &Mesh::RecalculateNormals)
        .Method("Clear", &Mesh::Clear);
    // Based on Component and not on Behaviour as the renderers are, so whatever Behaviour adds for
    // scripts is not available on a mesh filter.
    Class<MeshFilter, Component>(env, "engine.MeshFilter")
        .Property("mesh", &MeshFilter::GetMesh, &MeshFilter::SetMesh)
        .Property("sharedMesh", &MeshFilter::GetSharedMesh, &MeshFilter::SetSharedMesh);
    Class<SkinnedMeshRenderer>(env)  // reopened: its renderer members are bound with the other renderers
        .Property("sharedMesh", &SkinnedMeshRenderer::GetSharedMesh, &SkinnedMeshRenderer::SetSharedMesh)
        .Property("bones", &SkinnedMeshRenderer::GetBones,
                  [](SkinnedMeshRenderer& r, std::vector<Ref<Transform>> b) { r.SetBones(std::move(b)); })
        .Property("rootBone", &SkinnedMeshRenderer::GetRootBone, &SkinnedMeshRenderer::SetRootBone)
        .Property("localBounds", &SkinnedMeshRenderer::GetLocalBounds, &SkinnedMeshRenderer::SetLocalBounds)
        .Method("BakeMesh", &SkinnedMeshRenderer::BakeMesh);
    // No factory and no way to add curves are bound, so scripts play clips they are given, for
    // instance by ModelAsset.FindClip. Length can be assigned: a clip whose last key is at 2 and
    // whose length is set to 3 holds its last pose from 2 to 3 before it ends or wraps. Sampling
    // does not read frameRate.
    Class<AnimationClip, Object>(env, "engine.AnimationClip")
        .Property("length", &AnimationClip::GetLength, &AnimationClip::SetLength)
        .Property("frameRate", &AnimationClip::frameRate)
        .Property("loop", &AnimationClip::loop)
        .Method("SampleAnimation", [](const AnimationClip& c, SceneObject& root, float time) {
            // The object's own transform is the root that curve paths start from. Sample returns
            // how many curves found a target, but the count is dropped here, so a script is not
            // told when paths match nothing.
            c.Sample(*root.GetTransform(), time);
        });
    // Read-only for scripts: they ask for counts, look up meshes and clips by name, and create
    // instances. Instantiate may be called without a parent, which passes null.
    Class<ModelAsset, Object>(env, "engine.ModelAsset")
        .ReadOnly("meshCount", [](const ModelAsset& m) { return static_cast<int>(m.GetMeshes().size()); })
        .ReadOnly("clipCount", [](const ModelAsset& m) { return static_cast<int>(m.GetClips().size()); })
        .Method("FindMesh", [](const ModelAsset& m, std::string_view name) { return m.FindMesh(name); })
        .Method("FindClip", [](const ModelAsset& m, std::string_view name) { return m.FindClip(name); })
        .Method("Instantiate", [](const ModelAsset& m, Transform* parent) { return m.Instantiate(parent); },
                Defaults(nullptr));
}

}  // namespace

// Can be called again on the same VM: the class bound first, engine.Camera, serves as the mark
// that the work has been done. The closed-VM check has to precede that lookup, because the lookup
// needs a live state.
void RegisterLua(LuaEnv& env) {
    lua_State* L = env.State();
    if (!L) throw std::logic_error("engine::render::RegisterLua: the Lua VM is closed");
    if (lua::FindClass(L, "engine.Camera")) return;
    // The scene bindings go first because the classes below name Object, Component and Behaviour
    // as their bases.
    scene::RegisterLua(env);
    RegisterRenderTypes();

    // BindCamera stays first to match the early return above, which looks for its class.
    // BindRenderers has to come before BindMeshes, which reopens SkinnedMeshRenderer.
    BindCamera(env);
    BindLightAndAudio(env);
    BindRenderers(env);
    BindShader(env);
    BindMaterial(env);
    BindTextures(env);
    BindDrawing(env);
    BindMeshes(env);
}

}  // namespace engine::render
