/*
 * Describes each scene script to the component registry: the name that scenes and templates use,
 * its base, the fields they can set and the methods that can be called by name. All of it happens
 * in one pass on the first call of RegisterSceneComponentTypes. The field lists hold the settings,
 * while values a script computes for itself, such as start poses and timers, are mostly left out.
 * A script's new setting has to be added here as well as in its class before a scene can fill it.
 */
#include "client/components/scene/SceneComponentTypes.h"

#include <charconv>
#include <string>

#include "client/components/scene/AnimationScrollTexture.h"
#include "client/components/scene/AnimationSpriteMove.h"
#include "client/components/scene/AnimationSpriteSheet.h"
#include "client/components/scene/BoatRandomMove.h"
#include "client/components/scene/ButterFlyController.h"
#include "client/components/scene/FaceToCamara.h"
#include "client/components/scene/FixRotateX.h"
#include "client/components/scene/GetForward.h"
#include "client/components/scene/JiaoDuFaShe.h"
#include "client/components/scene/KeyFrameReceiver.h"
#include "client/components/scene/ResScriptBase.h"
#include "client/components/scene/RotateThis.h"
#include "client/components/scene/RotateY.h"
#include "client/components/scene/TriggerVolume.h"
#include "engine/scene/ComponentRegistry.h"

namespace velko {

namespace {

using engine::ComponentRegistry;

// The argument an animation event passes as text; anything but an integer counts as 0.
int EventInt(const std::string& text) {
    // Starts at 0 because from_chars leaves the value alone when it finds no number or one too
    // large for int. It accepts a minus sign but no leading blank or plus: "-7" gives -7 and " 7"
    // gives 0. Digits ahead of other text count, so "12ab" gives 12.
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Registers one scroll direction; T only fixes the axis through its constructor. The fields are
// declared in AnimationScrollTexture, so &T::Speed is a pointer to a member of that base and not
// of T. delayTime and startTime are left out, since OnEnable overwrites both.
template <class T>
void RegisterScroll(const char* name) {
    ComponentRegistry::Register<T>(name)
        .template Inherits<ResScriptBase>()
        .template Field<float>("Speed", &T::Speed)
        .template Field<float>("tmpTime", &T::tmpTime);
}

}  // namespace

void RegisterSceneComponentTypes() {
    // The static makes repeated calls cheap and runs the block once, even with several threads.
    static const bool registered = [] {
        // The engine's own types go first, as the entries below name engine::Behaviour as their
        // base.
        ComponentRegistry::RegisterSceneTypes();
        // Registered ahead of the scripts that inherit from it. Pause and Resume are listed here
        // once, on the base, and not again for each derived script.
        ComponentRegistry::Register<ResScriptBase>("ResScriptBase")
            .Inherits<engine::Behaviour>()
            .Method("Pause", &ResScriptBase::Pause)
            .Method("Resume", &ResScriptBase::Resume);
        RegisterScroll<AnimationScrollTextureX>("AnimationScrollTextureX");
        RegisterScroll<AnimationScrollTextureY>("AnimationScrollTextureY");
        // The two time counters are not fields: they belong to the running animation and start at
        // 0 in each new component.
        ComponentRegistry::Register<AnimationSpriteSheet>("AnimationSpriteSheet")
            .Inherits<ResScriptBase>()
            .Field("uvX", &AnimationSpriteSheet::uvX)
            .Field("uvY", &AnimationSpriteSheet::uvY)
            .Field("fps", &AnimationSpriteSheet::fps)
            .Field("delay", &AnimationSpriteSheet::delay);
        // orgPos and realDistance are missing because OnStart computes them. Setting speed has no
        // effect on the movement; distance sets both the length and the duration of a run.
        ComponentRegistry::Register<AnimationSpriteMove>("AnimationSpriteMove")
            .Inherits<engine::Behaviour>()
            .Field("isLocal", &AnimationSpriteMove::isLocal)
            .Field("fadeIn", &AnimationSpriteMove::fadeIn)
            .Field("fadeOut", &AnimationSpriteMove::fadeOut)
            .Field("direction", &AnimationSpriteMove::direction)
            .Field("speed", &AnimationSpriteMove::speed)
            .Field("distance", &AnimationSpriteMove::distance);
        // The recorded start pose and passedTime stay out, as OnStart and Update maintain them.
        ComponentRegistry::Register<BoatRandomMove>("BoatRandomMove")
            .Inherits<engine::Behaviour>()
            .Field("waveSpeed", &BoatRandomMove::waveSpeed)
            .Field("moveDis", &BoatRandomMove::moveDis)
            .Field("moveAngle", &BoatRandomMove::moveAngle)
            .Field("moveDisX", &BoatRandomMove::moveDisX)
            .Field("moveDisZ", &BoatRandomMove::moveDisZ)
            .Field("moveLoopDisX", &BoatRandomMove::moveLoopDisX);
        // Left empty, _camera is filled with the main camera in OnStart.
        ComponentRegistry::Register<FaceToCamara>("FaceToCamara")
            .Inherits<ResScriptBase>()
            .Field("_camera", &FaceToCamara::_camera);
        ComponentRegistry::Register<FixRotateX>("FixRotateX").Inherits<engine::Behaviour>();
        // An output more than a setting: inside the editor Update overwrites it on each frame.
        ComponentRegistry::Register<GetForward>("GetForward")
            .Inherits<engine::Behaviour>()
            .Field("forward", &GetForward::forward);
        ComponentRegistry::Register<RotateThis>("RotateThis")
            .Inherits<ResScriptBase>()
            .Field("rotationSpeedX", &RotateThis::rotationSpeedX)
            .Field("rotationSpeedY", &RotateThis::rotationSpeedY)
            .Field("rotationSpeedZ", &RotateThis::rotationSpeedZ)
            .Field("delay", &RotateThis::delay)
            .Field("local", &RotateThis::local);
        // An animator given here takes the place of the search among the parents until the
        // component is first disabled. m_tran can be filled but changes nothing.
        ComponentRegistry::Register<RotateY>("RotateY")
            .Inherits<engine::Behaviour>()
            .Field("m_tran", &RotateY::m_tran)
            .Field("m_animator", &RotateY::m_animator)
            .Field("isPause", &RotateY::isPause)
            .Field("rotationSpeedZ", &RotateY::rotationSpeedZ)
            .Field("dir", &RotateY::dir);
        // The event argument arrives as text while the method takes an int, so a lambda converts
        // it; OnPrepareDone has no argument and is bound directly.
        ComponentRegistry::Register<KeyFrameReceiver>("KeyFrameReceiver")
            .Inherits<engine::Behaviour>()
            .Method("OnSkillKeyFrame",
                    [](KeyFrameReceiver& k, const std::string& animID) { k.OnSkillKeyFrame(EventInt(animID)); })
            .Method("OnPrepareDone", &KeyFrameReceiver::OnPrepareDone);
        // An object set as effectRoot becomes the parent of the clones and is destroyed with them
        // when the fan ends, so it should hold nothing that has to outlive the fan.
        ComponentRegistry::Register<JiaoDuFaShe>("JiaoDuFaShe")
            .Inherits<engine::Behaviour>()
            .Field("DirectionWay", &JiaoDuFaShe::DirectionWay)
            .Field("WayChild", &JiaoDuFaShe::WayChild)
            .Field("UseSpreadDirection", &JiaoDuFaShe::UseSpreadDirection)
            .Field("SpreadAngle", &JiaoDuFaShe::SpreadAngle)
            .Field("StopEffectsTime", &JiaoDuFaShe::StopEffectsTime)
            .Field("effectRoot", &JiaoDuFaShe::effectRoot);
        // DestroyMySelf has to keep this name, because OnStart schedules it by that text.
        // Controllers that ButterFlyTrigger adds at run time keep the class defaults of 20 seconds
        // and 2 units per second.
        ComponentRegistry::Register<ButterFlyController>("velko.ButterFlyController")
            .Inherits<engine::Behaviour>()
            .Field("destroyTime", &ButterFlyController::destroyTime)
            .Field("speed", &ButterFlyController::speed)
            .Method("DestroyMySelf", &ButterFlyController::DestroyMySelf);
        // The three triggers name engine::Behaviour as their base here, although in C++ they
        // derive from TriggerVolume, which has no entry of its own in this list.
        ComponentRegistry::Register<ButterFlyTrigger>("velko.ButterFlyTrigger")
            .Inherits<engine::Behaviour>()
            .Field("butterFly", &ButterFlyTrigger::butterFly);
        ComponentRegistry::Register<HideTrigger>("velko.HideTrigger")
            .Inherits<engine::Behaviour>()
            .Field("hideTargetList", &HideTrigger::hideTargetList);
        ComponentRegistry::Register<ShowTrigger>("velko.ShowTrigger")
            .Inherits<engine::Behaviour>()
            .Field("showTargetList", &ShowTrigger::showTargetList);
        // The value carries no meaning; it gives the static something to be initialised with.
        return true;
    }();
    (void)registered;
}

}  // namespace velko
