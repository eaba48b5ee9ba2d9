#pragma once
// A component that writes every callback it receives to a shared log, for exact sequence checks.

#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/Player.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

namespace scenetest {

using Lines = std::vector<std::string>;

// The log every Recorder writes to; each test clears it.
inline Lines& TheLog() {
    static Lines lines;
    return lines;
}

class Recorder : public engine::Behaviour {
public:
    Recorder() = default;
    explicit Recorder(std::string label) : label(std::move(label)) {}

    void OnCreate() override { Note("OnCreate"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnStart() override { Note("OnStart"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void OnSceneLoaded(const engine::Scene& scene) override { Note(("SceneLoaded(" + scene.GetName() + ")").c_str()); }
    void Ping(const std::string& text) { Note(("Ping(" + text + ")").c_str()); }
    void Tick() { Note("Tick"); }

    // Runs after the note of each callback, with the callback's name.
    std::function<void(Recorder&, const std::string&)> action;
    std::string label;

private:
    void Note(const char* what) {
        TheLog().push_back(label + "." + what);
        if (action) action(*this, what);
    }
};

inline void RegisterRecorder() {
    engine::ComponentRegistry::Register<Recorder>("test.Recorder")
        .Inherits<engine::Behaviour>()
        .Field("label", &Recorder::label)
        .Method("Ping", &Recorder::Ping)
        .Method("Tick", &Recorder::Tick);
}

// Only the entries that start with the prefix.
inline Lines Only(const Lines& lines, const std::string& prefix) {
    Lines out;
    for (const auto& l : lines)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

}  // namespace scenetest
