#pragma once
// The player: owns the scenes, the objects, the clocks and the frame loop.
//
// How to use
//   engine::Player player;                            // becomes Player::Current(), the engine's one context
//   player.LoadSceneNow("Main", [](engine::Scene&) { engine::SceneObject::Create("Boot"); });
//   int h = player.AddHook(engine::Phase::Routines, [&] { web.Pump(); });   // other engine folders plug in
//   player.PostMessage("SDKHelper", "SDKCallCS", "{...}");                 // from any thread
//   player.Step(0.02);                                // one frame with this delta (tests drive frames)
//   player.RemoveHook(h);
//
// One frame, in this order:
//   1. fixed steps (0.02 s each by default, at most 8 per frame, time beyond that dropped): FixedUpdate of the
//      enabled components, then Phase::FixedStep hooks (fixed tweens, physics) by order;
//   2. engine messages queued before this phase, in arrival order; then Phase::Input hooks (input, UI events);
//   3. OnStart of components not started yet, then Update, both in global component creation order; a component
//      created during this phase starts in the next frame;
//   4. Phase::Routines hooks (the HTTP pump), then waiting routines in start order, then due timed calls;
//   5. Phase::Animation hooks (directors, animators, particle systems, normal tweens), LateUpdate, Phase::Late
//      hooks (late tweens);
//   6. Phase::Render hooks (cameras, then the debug GUI);
//   7. Phase::EndOfFrame hooks, deferred destroys, a requested scene load, then the frame counter advances.
// An exception escaping a callback or a hook is logged with Debug::LogException and the frame goes on.
//
// There is one current player at a time (a second one throws std::logic_error): like a game engine's static
// Time and Screen, engine code reaches it through Player::Current(). Main thread only, except PostMessage.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"

namespace engine {

class SceneObject;
class Component;
class ComponentType;
class Transform;
namespace detail {
struct Cloner;

// Runs an engine callback: an escaping exception is logged with Debug::LogException, never propagated.
void LogCallbackException() noexcept;
template <class F>
void Guarded(F&& f) noexcept {
    try {
        f();
    } catch (...) {
        LogCallbackException();
    }
}
}  // namespace detail

enum class Phase { FixedStep, Input, Routines, Animation, Late, Render, EndOfFrame };

// Suggested hook orders inside a phase (lower runs first).
namespace HookOrder {
inline constexpr int Timeline = 100;   // Animation: directors evaluate
inline constexpr int Animator = 200;   // Animation: animators advance
inline constexpr int Particles = 250;  // Animation: particle systems simulate (after the animators move emitters)
inline constexpr int Tween = 300;      // Animation / Late / FixedStep: tweens of that update type
inline constexpr int Physics = 400;    // FixedStep: after fixed tweens
inline constexpr int Trails = 50;      // Render: trail renderers record where their objects went
inline constexpr int Cameras = 100;    // Render
inline constexpr int DebugGui = 200;   // Render
inline constexpr int WebPump = 100;    // Routines
inline constexpr int InputState = 0;   // Input: injected pointer actions become this frame's input
inline constexpr int UIEvents = 100;   // Input: the UI event system dispatches the frame's pointers
}  // namespace HookOrder

class Player {
public:
    // Injectable clocks: real time in seconds (monotonic; the origin is the player's start), local date-time,
    // Unix time in milliseconds. An empty function keeps the system clock.
    struct Clocks {
        std::function<double()> realtime;
        std::function<DateTime()> localNow;
        std::function<std::int64_t()> unixTimeMilliseconds;
    };

    using SceneBuilder = std::function<void(Scene& scene)>;
    using SceneLoader = std::function<void(const std::string& name, Scene& scene)>;

    Player();
    explicit Player(Clocks clocks);
    // Destroys every object (OnDisable, OnDestroy) and stops every routine.
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The current player; std::logic_error when there is none.
    static Player& Current();
    static Player* TryCurrent();

    // Runs one frame: adds dt (seconds, at least 0) to the clocks, then the phases above.
    // Calling Step from inside a frame throws std::logic_error.
    void Step(double dt);
    bool InFrame() const { return m_inFrame; }

    // Hooks run in (order, registration) order; the token removes one, also from inside a hook.
    int AddHook(Phase phase, std::function<void()> hook, int order = 0);
    void RemoveHook(int token);

    // Clocks and time.
    void SetClocks(Clocks clocks);
    float GetTimeScale() const { return m_timeScale; }
    void SetTimeScale(float scale);
    float GetFixedDeltaTime() const { return m_fixedDeltaTime; }
    void SetFixedDeltaTime(float seconds);
    int GetMaxFixedStepsPerFrame() const { return m_maxFixedSteps; }
    void SetMaxFixedStepsPerFrame(int steps);  // at least 1
    std::int64_t GetFrameCount() const { return m_frameCount; }
    double GetTime() const;
    double GetUnscaledTime() const { return m_unscaledTime; }
    double GetFixedTime() const { return m_fixedTime; }
    double GetDeltaTime() const;
    double GetUnscaledDeltaTime() const { return m_unscaledDeltaTime; }
    double GetRealtimeSinceStartup() const;
    bool InFixedTimeStep() const { return m_inFixedStep; }
    DateTime Now() const;
    std::int64_t UnixTimeMilliseconds() const;

    // Scenes. LoadScene takes effect at the end of the frame (at the end of the next frame when called between
    // frames): objects not kept across loads are destroyed, a new active scene is made and built (by the builder,
    // or by the scene loader for a load by name), then the "scene loaded" notifications run: OnSceneLoaded of
    // the components that have it, then the listeners. A builder or loader that throws is logged; the scene
    // stays as far as it was built. LoadSceneNow does it at once and throws std::logic_error inside a frame.
    void LoadScene(std::string name);
    void LoadScene(std::string name, SceneBuilder builder);
    void LoadSceneNow(std::string name, SceneBuilder builder = {});
    void SetSceneLoader(SceneLoader loader) { m_sceneLoader = std::move(loader); }
    bool IsSceneLoadPending() const { return m_pendingLoad != nullptr; }
    Scene& GetActiveScene() const { return *m_activeScene; }
    Scene& GetPersistentScene() const { return *m_persistentScene; }
    int AddSceneLoadedListener(std::function<void(const Scene&)> listener);
    void RemoveSceneLoadedListener(int token);

    // Engine messages, from any thread: delivered in phase 2 of a later frame, in arrival order, to every
    // component (with a handler registered for the method) of the first active root object of that name -
    // or, when no root has the name, of the first active object of that name anywhere.
    void PostMessage(std::string objectName, std::string method, std::string text);

    // Application events for the components that have them, in creation order.
    void SetApplicationPause(bool paused);
    bool IsApplicationPaused() const { return m_paused; }
    // OnApplicationQuit once; later calls do nothing.
    void ApplicationQuit();
    bool IsQuitting() const { return m_quitting; }

    // Counts of live objects and components (pending ones included), for tests and tools.
    std::size_t GetObjectCount() const;
    std::size_t GetComponentCount() const;
    std::size_t GetRoutineCount() const;

private:
    friend class SceneObject;
    friend class Component;
    friend class Behaviour;
    friend class Transform;
    friend class CreationBatch;
    friend struct detail::Cloner;
    friend void detail::BeginWait(detail::RoutineHot&, detail::WaitKind, double, std::function<bool()>);
    friend bool detail::BeginWaitForRoutine(detail::RoutineHot&, const std::shared_ptr<detail::RoutineState>&);
    friend void Destroy(Object*, float);
    friend void DestroyNow(Object*);
    friend void DontDestroyOnLoad(Object*);

    struct Hook {
        int token;
        Phase phase;
        int order;
        std::uint64_t serial;
        std::function<void()> fn;
        bool removed = false;
    };
    struct Message {
        std::string objectName, method, text;
    };
    struct TimedCall {
        Component* host;
        std::string method;
        double due;
        double rate;  // 0 for a single call
        bool cancelled = false;
    };
    struct DelayedDestroy {
        Ref<Object> object;
        double due;
    };
    struct PendingLoad {
        std::string name;
        SceneBuilder builder;
    };

    // Memory of objects destroyed while the engine dispatches is freed when the outermost dispatch ends.
    struct DispatchScope {
        explicit DispatchScope(Player& p) : player(p) { ++p.m_dispatchDepth; }
        ~DispatchScope() {
            if (--player.m_dispatchDepth == 0) player.FreeDetached();
        }
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;
        Player& player;
    };

    // Objects and components.
    SceneObject* NewObject(std::string name, bool rect);
    void Register(Component& c);
    void Unlist(Component& c);
    void ListFor(Component& c, int list);
    void Compact();
    static bool CanEnable(const Component& c);
    static bool Runnable(const Component& c);
    void Refresh(Component& c);
    void ActivationChanged(SceneObject& moved, bool wasActive);
    void NotifyEnabled(Component& c);
    void NotifyDisabled(Component& c);
    void StartLifecycle(Component& c);
    void MarkPending(SceneObject& o);
    void MarkPending(Component& c);
    static void CollectTree(SceneObject& o, std::vector<Ref<Component>>& out);
    void DestroyObjectNow(SceneObject& o);
    void DestroyComponentNow(Component& c);
    void Release(SceneObject& o);
    void FreeDetached();
    void StopRoutinesOf(const Component& c);
    void RequestDestroy(Object& object, float delay);
    void KeepAcrossLoads(SceneObject& o);
    void CancelCallsOf(const Component& c, std::string_view* method);
    SceneObject* FindMessageTarget(const std::string& name) const;
    template <class F>
    void Broadcast(std::uint32_t callback, F&& call);

    // Phases.
    void RunHooks(Phase phase);
    void MergeHooks();
    void FixedSteps();
    void DeliverMessages();
    void StartAndUpdate();
    void RunRoutines();
    void RunTimedCalls();
    void LateUpdatePhase();
    void EndOfFrame();
    void DoSceneLoad(std::string name, SceneBuilder builder);

    // Routines.
    void StartState(const std::shared_ptr<detail::RoutineState>& s, Component* host, std::string name);
    void Resume(std::size_t slot);
    void ResumeInScope(std::size_t slot);
    void Finish(detail::RoutineState& s);
    void Stop(detail::RoutineState& s);
    void MarkDone(detail::RoutineState& s);
    bool WaitOver(std::size_t slot);
    std::int64_t CurrentFrameForWaits() const { return m_inFrame ? m_frameCount : m_frameCount - 1; }

    static std::atomic<Player*> s_current;

    Clocks m_clocks;
    double m_realtimeOrigin = 0;

    // Time.
    float m_timeScale = 1.0f;
    float m_fixedDeltaTime = 0.02f;
    int m_maxFixedSteps = 8;
    double m_time = 0, m_unscaledTime = 0, m_fixedTime = 0;
    double m_deltaTime = 0, m_unscaledDeltaTime = 0;
    double m_fixedAccumulator = 0;
    std::int64_t m_frameCount = 0;
    bool m_inFrame = false;
    bool m_inFixedStep = false;
    bool m_inRoutinePhase = false;
    bool m_paused = false;
    bool m_quitting = false;

    // Scenes and objects.
    std::unique_ptr<Scene> m_activeScene;
    std::unique_ptr<Scene> m_persistentScene;
    int m_nextSceneHandle = 1;
    std::vector<std::unique_ptr<SceneObject>> m_objects;
    std::vector<std::unique_ptr<SceneObject>> m_detachedObjects;
    std::vector<std::unique_ptr<Component>> m_detachedComponents;
    std::vector<Component*> m_lists[5];  // by Component::List, in creation order; null for removed ones
    // Beside each list: whether the frame callback may run now (started, enabled, active, not pending), so the
    // frame loop reads one byte per component instead of chasing its object.
    std::vector<std::uint8_t> m_ready[5];
    std::size_t m_listHoles = 0;
    std::size_t m_componentCount = 0;
    int m_dispatchDepth = 0;
    int m_batchDepth = 0;
    std::vector<Ref<Component>> m_batch;
    std::vector<Ref<Object>> m_pendingDestroys;
    std::vector<DelayedDestroy> m_delayedDestroys;
    std::unique_ptr<PendingLoad> m_pendingLoad;
    SceneLoader m_sceneLoader;
    std::vector<std::pair<int, std::function<void(const Scene&)>>> m_sceneListeners;
    int m_nextListenerToken = 1;

    // Hooks: m_hooks sorted by (phase, order, registration); hooks added while hooks run wait in m_newHooks.
    std::vector<Hook> m_hooks;
    std::vector<Hook> m_newHooks;
    bool m_hooksDirty = false;  // hooks were added or removed since the last merge
    int m_hookRunDepth = 0;
    int m_nextHookToken = 1;
    std::uint64_t m_nextHookSerial = 0;

    // Messages.
    std::mutex m_messageMutex;
    std::vector<Message> m_messages;

    // Routines and timed calls.
    std::vector<std::shared_ptr<detail::RoutineState>> m_routines;  // in start order
    std::vector<detail::RoutineHot*> m_routineHot;                   // beside it; null once a routine ended
    std::vector<std::uint32_t> m_routineResumed;                     // serial of the phase that last resumed it
    std::uint64_t m_nextRoutineOrder = 1;
    std::uint64_t m_routinePhaseSerial = 0;
    std::size_t m_routinesEnded = 0;  // since the list was last swept
    std::vector<TimedCall> m_timedCalls;
};

}  // namespace engine
