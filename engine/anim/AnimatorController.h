#pragma once
// An animator controller: the clip list and the layers of states, read from a controller payload (JSON, schema
// in docs/design.md). Immutable once parsed; animators share it.
//
//   auto controller = engine::AnimatorController::FromJson(asset.GetJson(), asset.GetName());
//   const auto* layer = &controller->Layers()[0];            // "Base Layer"
//   int idle = layer->FindState(engine::AnimatorController::StringToHash("idle"));

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class AnimatorControllerAsset;

// A controller payload that cannot be used; the message names the controller and the offending entry.
class AnimatorControllerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AnimatorController {
public:
    struct Clip {
        std::string name;
        float length = 0.0f;  // seconds
    };
    struct Event {
        float time = 0.0f;  // seconds into the state's clip
        std::string function;
        std::string argument;  // what the receiving method gets; empty without one
    };
    struct State {
        std::string name;
        std::int32_t shortNameHash = 0;
        std::int32_t fullPathHash = 0;
        std::string clip;      // name in the clip list; empty for a state without motion
        float length = 1.0f;   // seconds of the clip (the clip's length, or the state's own "length")
        float speed = 1.0f;
        bool loop = false;
        std::vector<Event> events;  // by time
    };
    struct Layer {
        std::string name;
        float weight = 1.0f;
        int defaultState = 0;
        std::vector<State> states;
        // Index of the state with this short-name or full-path hash; -1 when there is none.
        int FindState(std::int32_t hash) const;
    };

    // Throws AnimatorControllerError for a payload that does not follow the schema.
    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& json, std::string name);
    static std::shared_ptr<const AnimatorController> FromAsset(const AnimatorControllerAsset& asset);

    // The one hash of state names, paths and Lua faces: FNV-1a of the UTF-8 bytes as a signed 32-bit value;
    // a name hashing to 0 gives 1, because 0 means "no state".
    static std::int32_t StringToHash(std::string_view name);

    const std::string& GetName() const { return m_name; }
    const std::vector<Clip>& Clips() const { return m_clips; }
    const std::vector<Layer>& Layers() const { return m_layers; }
    // Null when the list has no clip of that name.
    const Clip* FindClip(std::string_view name) const;

private:
    std::string m_name;
    std::vector<Clip> m_clips;
    std::vector<Layer> m_layers;
};

}  // namespace engine
