/*
 * Publishes the runtime's static facades and wait types to a Lua VM as classes and enums under
 * "engine.". RegisterLua is the way in: it checks the VM, makes sure the base bindings exist, then
 * runs the two helpers. Properties bind to the C++ getters and setters, so a script reads the
 * current value and a setter's range checks apply to scripts as well.
 */
#include "engine/runtime/Bindings.h"

#include <optional>
#include <stdexcept>

#include "engine/lua/Bindings.h"
#include "engine/lua/Class.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/SystemInfo.h"
#include "engine/runtime/Time.h"

namespace engine::runtime {
namespace {

using lua::Class;

// Values bound with StaticReadOnly have no setter for scripts; the frame rate, time scale, fixed
// step and sleep timeout can be written. Application's quit flag and code are not bound, so a
// script can ask to quit but not read the request back.
void BindClocksAndDevice(LuaEnv& env) {
    Class<Time>(env, "engine.Time")
        .StaticReadOnly("deltaTime", &Time::GetDeltaTime)
        .StaticReadOnly("unscaledDeltaTime", &Time::GetUnscaledDeltaTime)
        .StaticProperty("fixedDeltaTime", &Time::GetFixedDeltaTime, &Time::SetFixedDeltaTime)
        .StaticReadOnly("time", &Time::GetTime)
        .StaticReadOnly("unscaledTime", &Time::GetUnscaledTime)
        .StaticReadOnly("fixedTime", &Time::GetFixedTime)
        .StaticReadOnly("realtimeSinceStartup", &Time::GetRealtimeSinceStartup)
        .StaticReadOnly("frameCount", &Time::GetFrameCount)
        .StaticProperty("timeScale", &Time::GetTimeScale, &Time::SetTimeScale)
        .StaticReadOnly("inFixedTimeStep", &Time::InFixedTimeStep);

    lua::Enum<int>(env, "engine.SleepTimeout",
                   {{"NeverSleep", SleepTimeout::NeverSleep}, {"SystemSetting", SleepTimeout::SystemSetting}});
    Class<Screen>(env, "engine.Screen")
        .StaticReadOnly("width", &Screen::Width)
        .StaticReadOnly("height", &Screen::Height)
        .StaticReadOnly("safeArea", &Screen::SafeArea)
        .StaticProperty("sleepTimeout", &Screen::GetSleepTimeout, &Screen::SetSleepTimeout)
        .Static("SetResolution", &Screen::SetResolution);

    lua::Enum<RuntimePlatform>(env, "engine.RuntimePlatform",
                               {{"Android", RuntimePlatform::Android},
                                {"IPhonePlayer", RuntimePlatform::IPhonePlayer},
                                {"LinuxPlayer", RuntimePlatform::LinuxPlayer}});
    // Quit is wrapped because a function pointer does not carry C++ default arguments: the
    // optional lets a script leave the code out, which then means 0. An exit code outside 0..255
    // still throws from Application::Quit.
    Class<Application>(env, "engine.Application")
        .StaticReadOnly("persistentDataPath", &Application::PersistentDataPath)
        .StaticReadOnly("streamingAssetsPath", &Application::StreamingAssetsPath)
        .StaticReadOnly("dataPath", &Application::DataPath)
        .StaticReadOnly("platform", &Application::Platform)
        .StaticReadOnly("isEditor", [] { return Application::IsEditor(); })
        .StaticProperty("targetFrameRate", &Application::TargetFrameRate, &Application::SetTargetFrameRate)
        .Static("Quit", [](std::optional<int> code) { Application::Quit(code.value_or(0)); });

    Class<SystemInfo>(env, "engine.SystemInfo")
        .StaticReadOnly("deviceModel", &SystemInfo::DeviceModel)
        .StaticReadOnly("deviceUniqueIdentifier", &SystemInfo::DeviceUniqueIdentifier);
}

// Routine has no factory here, so scripts receive handles rather than build them, while
// WaitSeconds is a plain value built from a number of seconds. IsDone is bound twice, as a method
// and as the property isDone, and both call the same function.
void BindWaits(LuaEnv& env) {
    Class<Routine>(env, "engine.Routine").Method("IsDone", &Routine::IsDone).ReadOnly("isDone", &Routine::IsDone);
    Class<WaitSeconds>(env, "engine.WaitSeconds", lua::ByValue)
        .Factory([](float seconds) { return WaitSeconds{seconds}; })
        .ReadOnly("seconds", &WaitSeconds::seconds);
}

}  // namespace

void RegisterLua(LuaEnv& env) {
    // A closed VM has no state to register into, so this throws before the lookups below would use
    // it.
    lua_State* L = env.State();
    if (!L) throw std::logic_error("engine::runtime::RegisterLua: the Lua VM is closed");
    // engine.Time stands for the whole set: if it is there, this VM was registered before and
    // nothing is bound a second time.
    if (lua::FindClass(L, "engine.Time")) return;
    if (!lua::FindClass(L, "engine.Object")) lua::RegisterBaseBindings(env);
    BindClocksAndDevice(env);
    BindWaits(env);
}

}  // namespace engine::runtime
