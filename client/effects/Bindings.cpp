/*
 * Makes the effect classes known to the component registry and to Lua under "velko." names.
 * RegisterLua is the entry point: it rejects a closed VM, binds the post-render group, then the
 * camera image group, whose CloseUpEffect has the first group's PostRenderEffectBase as its base.
 * Each group registers its component types and shaders before its Lua classes. Component types are
 * registered once per process behind a static flag, while the Lua classes are bound anew for every
 * environment passed in.
 */
#include "client/effects/Bindings.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "client/effects/BgBlurEffect.h"
#include "client/effects/CameraEffectShaders.h"
#include "client/effects/CameraPostRender.h"
#include "client/effects/CloseUpEffect.h"
#include "client/effects/ColorInvertEffect.h"
#include "client/effects/DepthCamera.h"
#include "client/effects/EffectShaders.h"
#include "client/effects/EyeBlinkEffect.h"
#include "client/effects/EyeVisionEffect.h"
#include "client/effects/FogWithNoise.h"
#include "client/effects/GhostingEffect.h"
#include "client/effects/GrayscaleEffect.h"
#include "client/effects/MatcapMaker.h"
#include "client/effects/Mirror.h"
#include "client/effects/MotionBlurEffect.h"
#include "client/effects/NewCloseUpEffect.h"
#include "client/effects/PostRenderEffectBase.h"
#include "client/effects/RenderTextureMgr.h"
#include "client/effects/ScreenColorEffect.h"
#include "client/effects/ScreenShotEffect.h"
#include "client/effects/ScreenSummonEffect.h"
#include "engine/lua/Class.h"
#include "engine/lua/Delegate.h"
#include "engine/lua/LuaEnv.h"
#include "engine/lua/LuaRef.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace velko::effects {
namespace {

namespace lua = engine::lua;
using lua::Class;
using lua::Defaults;

// velko.ScreenColorEffect.instance: indexed by slot 0-3; another index is a Lua error.
struct ScreenColorSlots {};

// The initialiser of a function-local static runs once, even with several threads calling, so a
// second Lua environment does not register the types again. If a registration throws, the static
// stays uninitialised and the next call starts over from the first type.
void RegisterPostRenderTypes() {
    static const bool registered = [] {
        engine::ComponentRegistry::Register<CameraPostRender>("velko.CameraPostRender");
        engine::ComponentRegistry::Register<ScreenColorEffect>("velko.ScreenColorEffect");
        engine::ComponentRegistry::Register<ScreenSummonEffect>("velko.ScreenSummonEffect");
        engine::ComponentRegistry::Register<ScreenShotEffect>("velko.ScreenShotEffect");
        engine::ComponentRegistry::Register<EyeBlinkEffect>("velko.EyeBlinkEffect");
        engine::ComponentRegistry::Register<EyeVisionEffect>("velko.EyeVisionEffect");
        // The value has no meaning of its own; it gives the static something to be initialised
        // from. The cast to void below keeps the compiler from warning about an unused variable.
        return true;
    }();
    (void)registered;
}

// The type registration guards itself with a static flag, but the shader registration and the
// class bindings are reached on every call, once for each environment.
void RegisterPostRenderLua(engine::LuaEnv& env) {
    RegisterPostRenderTypes();
    RegisterEffectShaders();
    lua::Delegate<void()>::Register(env, "Action");

    // The lambda fixes the script's signature at camera and priority and hands nothing back to
    // Lua.
    Class<PostRenderEffectBase, engine::Behaviour>(env, "velko.PostRenderEffectBase")
        .Method("PostRender", &PostRenderEffectBase::PostRender)
        .Method("AddPostRenderEffect",
                [](PostRenderEffectBase& e, engine::Camera* camera, int priority) { e.AddPostRenderEffect(camera, priority); })
        .Method("DelPostRenderEffect", &PostRenderEffectBase::DelPostRenderEffect);

    Class<CameraPostRender, engine::Behaviour>(env, "velko.CameraPostRender")
        .Static("Get", &CameraPostRender::Get)
        .Static("AddHandler", &CameraPostRender::AddHandler)
        .Static("DelHandler", &CameraPostRender::DelHandler)
        .Static("HandlePostRender", &CameraPostRender::HandlePostRender);

    // The manager is a singleton that C++ keeps, so the shared_ptr gets a deleter that does
    // nothing. When Lua drops its last handle, the manager lives on; the default deleter would
    // destroy an object that GetInstance still returns to others.
    Class<RenderTextureMgr>(env, "velko.RenderTextureMgr")
        .Static("GetInstance",
                [] { return std::shared_ptr<RenderTextureMgr>(&RenderTextureMgr::GetInstance(), [](RenderTextureMgr*) {}); })
        // The in-out texture comes back as the result.
        .Method("CreateRT",
                [](RenderTextureMgr& m, engine::RenderTexture* rt, int width, int height, int depth) {
                    // CreateRT works on a reference to a Ref, which a Lua variable cannot supply,
                    // so a local one stands in for it. The script's own variable is not changed,
                    // so the script has to store the result: rt = mgr:CreateRT(rt, 512, 256, 0).
                    engine::Ref<engine::RenderTexture> ref(rt);
                    m.CreateRT(ref, width, height, depth);
                    return ref.Get();
                })
        .Method("CreateScreenRT", &RenderTextureMgr::CreateScreenRT)
        .Method("CreateScreenBlurRT", &RenderTextureMgr::CreateScreenBlurRT)
        .Method("DisposeScreenRT", &RenderTextureMgr::DisposeScreenRT)
        .Method("DisposeScreenBlurRT", &RenderTextureMgr::DisposeScreenBlurRT)
        .Method("Clear", &RenderTextureMgr::Clear);

    // An empty value type that behaves like an array through its metamethods. Each read asks
    // ScreenColorEffect::Instance again, so a script can keep the table and still see the current
    // effect of a slot. Indexes start at 0 while the length is the slot count, so a loop runs from
    // 0 to #instance - 1, not from 1 as is usual in Lua.
    Class<ScreenColorSlots>(env, "velko.ScreenColorEffectSlots", lua::ByValue)
        .Meta("__index", [](const ScreenColorSlots&, int slot) { return ScreenColorEffect::Instance(slot); })
        .Meta("__newindex", [](const ScreenColorSlots&, const engine::LuaRef&, const engine::LuaRef&) {
            // Key and value are taken as LuaRef, so an assignment with any types gets this message
            // rather than a conversion error.
            throw std::invalid_argument("ScreenColorEffect.instance is read-only");
        })
        .Meta("__len", [](const ScreenColorSlots&) { return ScreenColorEffect::kSlotCount; });

    // Defaults stand for the trailing arguments: ApplyScreenColorEffect may be called without its
    // last two, which become false and 0, and the stop and tween functions without their last,
    // which becomes 0.
    Class<ScreenColorEffect, PostRenderEffectBase>(env, "velko.ScreenColorEffect")
        .Static("ApplyScreenColorEffect", &ScreenColorEffect::ApplyScreenColorEffect, Defaults(false, 0))
        .Static("StopScreenColorEffect", &ScreenColorEffect::StopScreenColorEffect, Defaults(0))
        .Static("TweenScreenColorAlpha", &ScreenColorEffect::TweenScreenColorAlpha, Defaults(0))
        .StaticReadOnly("instance", [] { return ScreenColorSlots{}; })
        .Property("alpha", &ScreenColorEffect::alpha)
        .Property("color", &ScreenColorEffect::color)
        .Property("startTime", &ScreenColorEffect::startTime)
        .Property("endTime", &ScreenColorEffect::endTime)
        .Property("alphaDuration", &ScreenColorEffect::alphaDuration)
        .Property(
            "priority", [](const ScreenColorEffect& e) { return e.priority; },
            [](ScreenColorEffect& e, int slot) {
                // The priority names a slot, so it is checked before it is stored: -1 and 4 throw
                // and leave the old value, 0 and 3 pass. The range in the message is written out
                // and has to follow any change of kSlotCount.
                if (slot < 0 || slot >= ScreenColorEffect::kSlotCount)
                    throw std::out_of_range("ScreenColorEffect.priority " + std::to_string(slot) + " is outside 0 to 3");
                e.priority = slot;
            })
        .Property("coverUI", &ScreenColorEffect::coverUI);

    // The apply and stop functions have the same names as those of ScreenColorEffect, but here
    // instance is the effect itself and not a table of slots, so scripts use it without an index.
    Class<ScreenSummonEffect, PostRenderEffectBase>(env, "velko.ScreenSummonEffect")
        .Static("ApplyScreenColorEffect", &ScreenSummonEffect::ApplyScreenColorEffect)
        .Static("StopScreenColorEffect", &ScreenSummonEffect::StopScreenColorEffect)
        .StaticReadOnly("instance", [] { return ScreenSummonEffect::Instance(); })
        .Property("color", &ScreenSummonEffect::color)
        .Property("startTime", &ScreenSummonEffect::startTime)
        .Property("endTime", &ScreenSummonEffect::endTime);

    // Bound straight to Behaviour, so scripts are not offered the add and delete methods of
    // PostRenderEffectBase on it.
    Class<ScreenShotEffect, engine::Behaviour>(env, "velko.ScreenShotEffect")
        .Static("ApplyScreenShotEffect", &ScreenShotEffect::ApplyScreenShotEffect)
        .Static("StopScreenShotEffect", &ScreenShotEffect::StopScreenShotEffect)
        .Method("CaptureScreensShotTex", &ScreenShotEffect::CaptureScreensShotTex);

    // These properties are bound to the members themselves: a script's write lands in the effect
    // with no check in between, unlike the priority of ScreenColorEffect.
    Class<EyeBlinkEffect, PostRenderEffectBase>(env, "velko.EyeBlinkEffect")
        .Static("ApplyBlinkEffect", &EyeBlinkEffect::ApplyBlinkEffect)
        .Static("StopBlinkEffect", &EyeBlinkEffect::StopBlinkEffect)
        .StaticReadOnly("instance", [] { return EyeBlinkEffect::Instance(); })
        .Property("m_mat", &EyeBlinkEffect::m_mat)
        .Property("m_delay", &EyeBlinkEffect::m_delay)
        .Property("m_duration", &EyeBlinkEffect::m_duration)
        .Property("m_totalDuration", &EyeBlinkEffect::m_totalDuration)
        .Property("m_blurAmount", &EyeBlinkEffect::m_blurAmount)
        .Property("m_blinkX", &EyeBlinkEffect::m_blinkX)
        .Property("m_blinkY", &EyeBlinkEffect::m_blinkY)
        .Property("m_callback", &EyeBlinkEffect::m_callback);

    // The size and target can be reached in two ways. SizeX, SizeY, TargetTransform and
    // TargetVector go through the getters and setters, while the m_ names touch the members
    // directly, so writing m_sizeX does not run SetSizeX.
    Class<EyeVisionEffect, engine::Behaviour>(env, "velko.EyeVisionEffect")
        .Static("ApplyEyeVisionEffect", &EyeVisionEffect::ApplyEyeVisionEffect)
        .Static("StopEyeVisionEffect", &EyeVisionEffect::StopEyeVisionEffect)
        .StaticReadOnly("instance", [] { return EyeVisionEffect::Instance(); })
        .Method("Blink", &EyeVisionEffect::Blink)
        .Method("ChangeBlur", &EyeVisionEffect::ChangeBlur)
        .Property("SizeX", &EyeVisionEffect::GetSizeX, &EyeVisionEffect::SetSizeX)
        .Property("SizeY", &EyeVisionEffect::GetSizeY, &EyeVisionEffect::SetSizeY)
        .Property("TargetTransform", &EyeVisionEffect::GetTargetTransform, &EyeVisionEffect::SetTargetTransform)
        .Property("TargetVector", &EyeVisionEffect::GetTargetVector, &EyeVisionEffect::SetTargetVector)
        .Property("m_alpha", &EyeVisionEffect::m_alpha)
        .Property("m_targetTransform", &EyeVisionEffect::m_targetTransform)
        .Property("m_targetVector", &EyeVisionEffect::m_targetVector)
        .Property("m_startTime", &EyeVisionEffect::m_startTime)
        .Property("m_endTime", &EyeVisionEffect::m_endTime)
        .Property("m_changeTime", &EyeVisionEffect::m_changeTime)
        .Property("m_sizeX", &EyeVisionEffect::m_sizeX)
        .Property("m_sizeY", &EyeVisionEffect::m_sizeY)
        .Property("m_blur", &EyeVisionEffect::m_blur)
        .Property("m_camera", &EyeVisionEffect::m_camera);
}

}  // namespace

void RegisterLua(engine::LuaEnv& env) {
    // Tested before anything is registered, so a call with a closed VM ends in a clear exception
    // and changes neither the component registry nor the shaders.
    if (!env.State()) throw std::logic_error("velko::effects::RegisterLua: the Lua VM is closed");
    RegisterPostRenderLua(env);
    RegisterCameraEffectsLua(env);
}

// ---- camera image effects -------------------------------------------------------------------------------------

namespace {

// Has its own flag, apart from the post-render types, so this group can also be registered alone
// through RegisterCameraEffectsLua. The fields named here and the Lua properties further down are
// separate lists: a new setting that both sides need, such as downSample of BgBlurEffect, has to
// be added to each.
void RegisterCameraEffectTypes() {
    static const bool registered = [] {
        using engine::ComponentRegistry;
        ComponentRegistry::Register<BgBlurEffect>("velko.BgBlurEffect")
            .Field("iterations", &BgBlurEffect::iterations)
            .Field("blurSpread", &BgBlurEffect::blurSpread)
            .Field("downSample", &BgBlurEffect::downSample);
        ComponentRegistry::Register<MotionBlurEffect>("velko.MotionBlurEffect")
            .Field("m_blurAmount", &MotionBlurEffect::m_blurAmount)
            .Field("m_duration", &MotionBlurEffect::m_duration);
        ComponentRegistry::Register<ColorInvertEffect>("velko.ColorInvertEffect")
            .Field("m_blurAmount", &ColorInvertEffect::m_blurAmount);
        ComponentRegistry::Register<GrayscaleEffect>("velko.GrayscaleEffect");
        ComponentRegistry::Register<CloseUpEffect>("velko.CloseUpEffect")
            .Field("maskBGColor", &CloseUpEffect::maskBGColor)
            .Field("maskFGColor", &CloseUpEffect::maskFGColor);
        ComponentRegistry::Register<NewCloseUpEffect>("velko.NewCloseUpEffect")
            .Field("maskBGColor", &NewCloseUpEffect::maskBGColor)
            .Field("maskFGColor", &NewCloseUpEffect::maskFGColor)
            .Field("iterations", &NewCloseUpEffect::iterations)
            .Field("blurSpread", &NewCloseUpEffect::blurSpread)
            .Field("downSample", &NewCloseUpEffect::downSample);
        ComponentRegistry::Register<GhostingEffect>("velko.GhostingEffect")
            .Field("m_ghostingLife", &GhostingEffect::m_ghostingLife)
            .Field("m_triggerInterval", &GhostingEffect::m_triggerInterval)
            .Field("m_ghostingEffectTime", &GhostingEffect::m_ghostingEffectTime)
            .Field("m_ignoreTimeScale", &GhostingEffect::m_ignoreTimeScale)
            .Field("m_maxGhosting", &GhostingEffect::m_maxGhosting)
            .Field("m_ghostingColor", &GhostingEffect::m_ghostingColor)
            .Field("m_mat", &GhostingEffect::m_mat);
        ComponentRegistry::Register<Ghosting>("velko.Ghosting");
        ComponentRegistry::Register<MatcapMaker>("velko.MatcapMaker");
        // DepthCamera and Mirror are registered as components but get no class in the Bind
        // functions below.
        ComponentRegistry::Register<DepthCamera>("velko.DepthCamera")
            .Field("m_OpenDepthTexture", &DepthCamera::m_OpenDepthTexture)
            .Field("m_waterRender", &DepthCamera::m_waterRender);
        ComponentRegistry::Register<Mirror>("velko.Mirror")
            .Field("ReflectionSample", &Mirror::ReflectionSample)
            .Field("m_TextureSize", &Mirror::m_TextureSize)
            .Field("m_ClipPlaneOffset", &Mirror::m_ClipPlaneOffset)
            .Field("normalTrans", &Mirror::normalTrans)
            .Field("render", &Mirror::render)
            .Field("cam", &Mirror::cam)
            .Field("m_ReflectLayers", &Mirror::m_ReflectLayers);
        ComponentRegistry::Register<FogWithNoise>("velko.FogWithNoise")
            .Field("fogMaterial", &FogWithNoise::fogMaterial)
            .Field("fogDensity", &FogWithNoise::fogDensity)
            .Field("fogColor", &FogWithNoise::fogColor)
            .Field("fogStart", &FogWithNoise::fogStart)
            .Field("fogEnd", &FogWithNoise::fogEnd)
            .Field("fogXSpeed", &FogWithNoise::fogXSpeed)
            .Field("fogYSpeed", &FogWithNoise::fogYSpeed)
            .Field("noiseAmount", &FogWithNoise::noiseAmount);
        return true;
    }();
    (void)registered;
}

void BindImageEffects(engine::LuaEnv& env) {
    // The two ways in treat the material differently. ApplyEffect copies it, so the script's
    // material stays its own; Init takes over the very object it is given, and the effect later
    // destroys it.
    Class<BgBlurEffect, engine::Behaviour>(env, "velko.BgBlurEffect")
        .Static("ApplyEffect", &BgBlurEffect::ApplyEffect)
        .Static("StopBgBlurEffect", &BgBlurEffect::StopBgBlurEffect)
        .Method("Init", &BgBlurEffect::Init)
        .Property("iterations", &BgBlurEffect::iterations)
        .Property("blurSpread", &BgBlurEffect::blurSpread)
        .Property("downSample", &BgBlurEffect::downSample);
    Class<MotionBlurEffect, engine::Behaviour>(env, "velko.MotionBlurEffect")
        .Static("ApplyEffect", &MotionBlurEffect::ApplyEffect)
        .Static("StopEffect", &MotionBlurEffect::StopEffect)
        .Method("Init", &MotionBlurEffect::Init)
        .Property("m_blurAmount", &MotionBlurEffect::m_blurAmount)
        .Property("m_duration", &MotionBlurEffect::m_duration);
    // This effect and GrayscaleEffect are bound without a stop function, unlike the two before
    // them.
    Class<ColorInvertEffect, engine::Behaviour>(env, "velko.ColorInvertEffect")
        .Static("ApplyEffect", &ColorInvertEffect::ApplyEffect)
        .Method("Init", &ColorInvertEffect::Init)
        .Property("m_blurAmount", &ColorInvertEffect::m_blurAmount);
    Class<GrayscaleEffect, engine::Behaviour>(env, "velko.GrayscaleEffect")
        .Static("ApplyEffect", &GrayscaleEffect::ApplyEffect)
        .Method("Init", &GrayscaleEffect::Init);
}

void BindCloseUp(engine::LuaEnv& env) {
    // Names here differ by the case of one letter: MaskBGColor and MaskFGColor are static
    // properties of the class, maskBGColor and maskFGColor belong to one effect. Lua is
    // case-sensitive, so the spelling decides which colour a script changes.
    Class<CloseUpEffect, PostRenderEffectBase>(env, "velko.CloseUpEffect")
        .Static("ApplyCloseUpEffect", &CloseUpEffect::ApplyCloseUpEffect)
        .Static("StopCloseUpEffect", &CloseUpEffect::StopCloseUpEffect)
        .Static("AdjustBGColor", &CloseUpEffect::AdjustBGColor, Defaults(0.1f))
        .Static("AdjustBGColorComplete", &CloseUpEffect::AdjustBGColorComplete)
        .Static("SetCloseUpEffectColor", &CloseUpEffect::SetCloseUpEffectColor)
        .StaticProperty("MaskBGColor", &CloseUpEffect::MaskBGColor)
        .StaticProperty("MaskFGColor", &CloseUpEffect::MaskFGColor)
        .StaticReadOnly("instance", &CloseUpEffect::GetInstance)
        .Method("RealEffect", &CloseUpEffect::RealEffect)
        .Property("maskBGColor", &CloseUpEffect::maskBGColor)
        .Property("maskFGColor", &CloseUpEffect::maskFGColor);
    // The static names match those of CloseUpEffect, but the base is Behaviour, the instance
    // method is DoEffect instead of RealEffect, and the three blur settings are added.
    Class<NewCloseUpEffect, engine::Behaviour>(env, "velko.NewCloseUpEffect")
        .Static("ApplyCloseUpEffect", &NewCloseUpEffect::ApplyCloseUpEffect)
        .Static("StopCloseUpEffect", &NewCloseUpEffect::StopCloseUpEffect)
        .Static("AdjustBGColor", &NewCloseUpEffect::AdjustBGColor, Defaults(0.1f))
        .Static("AdjustBGColorComplete", &NewCloseUpEffect::AdjustBGColorComplete)
        .Static("SetCloseUpEffectColor", &NewCloseUpEffect::SetCloseUpEffectColor)
        .StaticProperty("MaskBGColor", &NewCloseUpEffect::MaskBGColor)
        .StaticProperty("MaskFGColor", &NewCloseUpEffect::MaskFGColor)
        .StaticReadOnly("instance", &NewCloseUpEffect::GetInstance)
        .Method("DoEffect", &NewCloseUpEffect::DoEffect)
        .Property("maskBGColor", &NewCloseUpEffect::maskBGColor)
        .Property("maskFGColor", &NewCloseUpEffect::maskFGColor)
        .Property("iterations", &NewCloseUpEffect::iterations)
        .Property("blurSpread", &NewCloseUpEffect::blurSpread)
        .Property("downSample", &NewCloseUpEffect::downSample);
}

void BindAfterimages(engine::LuaEnv& env) {
    using Objects = std::vector<engine::Ref<engine::SceneObject>>;
    // Shared by both overloads so that they cannot drift apart. Six arguments are required; a call
    // with seven sets the last float itself and leaves both flags true.
    const auto defaults = Defaults(1000.0f, true, true);
    // ApplyGhostingEffect is overloaded, so its bare address would be ambiguous; each cast picks
    // one version by its exact signature. Both go under one Lua name, the first taking a list of
    // objects and the second a single object. If a signature changes in the class, its cast must
    // change too or the code no longer compiles.
    Class<GhostingEffect, engine::Behaviour>(env, "velko.GhostingEffect")
        .Static("ApplyGhostingEffect",
                static_cast<void (*)(const Objects&, engine::Material*, float, float, int, engine::Color, float, bool,
                                     bool)>(&GhostingEffect::ApplyGhostingEffect),
                defaults)
        .Static("ApplyGhostingEffect",
                static_cast<void (*)(engine::SceneObject*, engine::Material*, float, float, int, engine::Color, float,
                                     bool, bool)>(&GhostingEffect::ApplyGhostingEffect),
                defaults)
        .Method("Pause", &GhostingEffect::Pause)
        .Method("Resume", &GhostingEffect::Resume)
        .Method("Stop", &GhostingEffect::Stop)
        .Method("RemoveGhosting", &GhostingEffect::RemoveGhosting)
        .Property("m_ghostingLife", &GhostingEffect::m_ghostingLife)
        .Property("m_triggerInterval", &GhostingEffect::m_triggerInterval)
        .Property("m_ghostingEffectTime", &GhostingEffect::m_ghostingEffectTime)
        .Property("m_ignoreTimeScale", &GhostingEffect::m_ignoreTimeScale)
        .Property("m_maxGhosting", &GhostingEffect::m_maxGhosting)
        .Property("m_ghostingColor", &GhostingEffect::m_ghostingColor)
        .Property("m_mat", &GhostingEffect::m_mat);
    // Scripts get methods but no properties here. The last argument of CreateGhosting is true when
    // left out.
    Class<Ghosting, engine::Behaviour>(env, "velko.Ghosting")
        .Static("CreateGhosting", &Ghosting::CreateGhosting, Defaults(true))
        .Method("Pause", &Ghosting::Pause)
        .Method("Resume", &Ghosting::Resume)
        .Method("InitGhosting", &Ghosting::InitGhosting)
        .Method("MeshCreate", &Ghosting::MeshCreate);
}

void BindMaterialFeeders(engine::LuaEnv& env) {
    // A call to Prepare without its last two arguments passes 256 and 0.36; giving one of them
    // replaces the 256 and keeps the 0.36.
    Class<MatcapMaker, engine::Behaviour>(env, "velko.MatcapMaker")
        .Method("Prepare", &MatcapMaker::Prepare, Defaults(256, 0.36f));
    // The eight writable properties are the same ones the component registry lists as fields. The
    // camera and its transform come from getters without setters, so a script can read them but
    // not replace them.
    Class<FogWithNoise, engine::Behaviour>(env, "velko.FogWithNoise")
        .Property("fogMaterial", &FogWithNoise::fogMaterial)
        .Property("fogDensity", &FogWithNoise::fogDensity)
        .Property("fogColor", &FogWithNoise::fogColor)
        .Property("fogStart", &FogWithNoise::fogStart)
        .Property("fogEnd", &FogWithNoise::fogEnd)
        .Property("fogXSpeed", &FogWithNoise::fogXSpeed)
        .Property("fogYSpeed", &FogWithNoise::fogYSpeed)
        .Property("noiseAmount", &FogWithNoise::noiseAmount)
        .ReadOnly("thisCamera", &FogWithNoise::GetThisCamera)
        .ReadOnly("cameraTransform", &FogWithNoise::GetCameraTransform);
}

}  // namespace

// Does not test the VM itself; RegisterLua has done that by the time it calls this. The
// post-render group should already be bound in the same environment, because CloseUpEffect names
// PostRenderEffectBase as its base and nothing here binds that class.
void RegisterCameraEffectsLua(engine::LuaEnv& env) {
    RegisterCameraEffectTypes();
    RegisterCameraEffectShaders();
    BindImageEffects(env);
    BindCloseUp(env);
    BindAfterimages(env);
    BindMaterialFeeders(env);
}

}  // namespace velko::effects
