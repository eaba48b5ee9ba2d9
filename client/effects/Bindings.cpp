#include "client/effects/Bindings.h"

#include "client/effects/BgBlurEffect.h"
#include "client/effects/ColorInvertEffect.h"
#include "client/effects/GrayscaleEffect.h"
#include "client/effects/MotionBlurEffect.h"
#include "engine/lua/Class.h"
#include "engine/ui/Bindings.h"

namespace velko {

void RegisterEffectsLua(engine::LuaEnv& env) {
    engine::RegisterEngineLua(env);
    RegisterCameraEffectsLua(env);
}

// ---- Camera effects: close-ups, image filters, afterimages, matcap and fog ----

namespace {

using engine::lua::Class;

void BindImageEffects(engine::LuaEnv& env) {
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
    Class<ColorInvertEffect, engine::Behaviour>(env, "velko.ColorInvertEffect")
        .Static("ApplyEffect", &ColorInvertEffect::ApplyEffect)
        .Method("Init", &ColorInvertEffect::Init)
        .Property("m_blurAmount", &ColorInvertEffect::m_blurAmount);
    Class<GrayscaleEffect, engine::Behaviour>(env, "velko.GrayscaleEffect")
        .Static("ApplyEffect", &GrayscaleEffect::ApplyEffect)
        .Method("Init", &GrayscaleEffect::Init);
}

}  // namespace

void RegisterCameraEffectsLua(engine::LuaEnv& env) {
    engine::RegisterEngineLua(env);
    BindImageEffects(env);
}

}  // namespace velko
