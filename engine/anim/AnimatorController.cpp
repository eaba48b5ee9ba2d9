/*
 * Turns a controller's JSON payload into the shared clip list and layers of states. FromAsset
 * hands over to FromJson, which reads the clips first because the states look their clips up by
 * name, then each layer with its states, their events and last its default state. Values go
 * through a small reader that supplies fallbacks and throws at the first breach of the schema, so
 * a caller gets a complete controller or an exception. States are matched by hash, for which
 * StringToHash is the single source.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/JsonAsset.h"
#include "engine/base/Debug.h"

namespace engine {

namespace {

using nlohmann::json;

// Typed access to optional members of a JSON object. A missing key gives the fallback, but a key
// that is present with the wrong type throws, and a JSON null counts as a wrong type.
class Reader {
public:
    explicit Reader(const std::string& controller) : m_controller(controller) {}

    // Never returns, so callers go on after a failed check without an else. A message reads like:
    // animator controller 'hero': clip 0: needs a "name".
    [[noreturn]] void Fail(const std::string& where, const std::string& why) const {
        throw AnimatorControllerError("animator controller '" + m_controller + "': " + where + ": " + why);
    }

    float Number(const json& node, const char* key, float fallback, const std::string& where) const {
        const auto it = node.find(key);
        if (it == node.end()) return fallback;
        if (!it->is_number()) Fail(where, std::string("\"") + key + "\" must be a number");
        const double v = it->get<double>();
        if (!std::isfinite(v)) Fail(where, std::string("\"") + key + "\" must be finite");
        return static_cast<float>(v);
    }

    // A missing key and an empty string give the same result, so callers that require a name only
    // test for empty.
    std::string Text(const json& node, const char* key, const std::string& where) const {
        const auto it = node.find(key);
        if (it == node.end()) return {};
        if (!it->is_string()) Fail(where, std::string("\"") + key + "\" must be a string");
        return it->get<std::string>();
    }

    bool Flag(const json& node, const char* key, bool fallback, const std::string& where) const {
        const auto it = node.find(key);
        if (it == node.end()) return fallback;
        if (!it->is_boolean()) Fail(where, std::string("\"") + key + "\" must be true or false");
        return it->get<bool>();
    }

private:
    // A reference, not a copy: the string must outlive the reader. FromJson passes the new
    // controller's own name for this.
    const std::string& m_controller;
};

// Strings pass without quotes, other values as their JSON text: 3 gives 3 and true gives true.
std::string ArgumentText(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    return v.dump();
}

AnimatorController::Event ReadEvent(const Reader& r, const json& node, const std::string& where) {
    if (!node.is_object()) r.Fail(where, "an event must be an object");
    AnimatorController::Event e;
    e.time = r.Number(node, "time", 0.0f, where);
    if (e.time < 0.0f) r.Fail(where, "\"time\" must be at least 0");
    e.function = r.Text(node, "function", where);
    if (e.function.empty()) r.Fail(where, "an event needs a \"function\" name");
    // A null argument counts as none, unlike the reader's other keys.
    if (const auto it = node.find("argument"); it != node.end() && !it->is_null()) {
        if (!it->is_string() && !it->is_number() && !it->is_boolean())
            r.Fail(where, "\"argument\" must be a number, a string or a flag");
        e.argument = ArgumentText(*it);
    }
    return e;
}

}  // namespace

// Linear search; the first state matching by either hash wins.
int AnimatorController::Layer::FindState(std::int32_t hash) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].shortNameHash == hash || states[i].fullPathHash == hash) return static_cast<int>(i);
    }
    return -1;
}

std::int32_t AnimatorController::StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (const char c : name) {
        // Without the cast, bytes above 127 would be sign-extended where char is signed and the
        // hash would differ between platforms.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    if (h == 0) h = 1;
    return static_cast<std::int32_t>(h);
}

// The pointer goes into m_clips, so it holds only while that list does not grow.
const AnimatorController::Clip* AnimatorController::FindClip(std::string_view name) const {
    for (const Clip& c : m_clips)
        if (c.name == name) return &c;
    return nullptr;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromAsset(const AnimatorControllerAsset& asset) {
    return FromJson(asset.GetJson(), asset.GetName());
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const json& doc, std::string name) {
    auto c = std::make_shared<AnimatorController>();
    c->m_name = std::move(name);
    // The name must be moved in before this, since the reader refers to it for its messages.
    const Reader r(c->m_name);
    if (!doc.is_object()) r.Fail("payload", "must be a JSON object");

    if (const auto it = doc.find("clips"); it != doc.end()) {
        if (!it->is_array()) r.Fail("clips", "must be a list");
        for (const json& node : *it) {
            const std::string where = "clip " + std::to_string(c->m_clips.size());
            if (!node.is_object()) r.Fail(where, "must be an object");
            // A missing length falls back to 0 and is then rejected below, which makes the length
            // mandatory.
            Clip clip{r.Text(node, "name", where), r.Number(node, "length", 0.0f, where)};
            if (clip.name.empty()) r.Fail(where, "needs a \"name\"");
            if (clip.length <= 0.0f) r.Fail("clip '" + clip.name + "'", "needs a \"length\" above 0");
            if (c->FindClip(clip.name)) r.Fail("clip '" + clip.name + "'", "is listed twice");
            c->m_clips.push_back(std::move(clip));
        }
    }

    // "layers" wins when the payload has both forms. With neither, the controller is valid and has
    // no layers.
    json layers;
    if (const auto it = doc.find("layers"); it != doc.end()) {
        if (!it->is_array()) r.Fail("layers", "must be a list");
        layers = *it;
    } else if (doc.contains("states")) {
        // Shorthand: one base layer.
        layers = json::array({json{{"states", doc["states"]}}});
    } else {
        layers = json::array();
    }

    for (const json& node : layers) {
        const std::size_t index = c->m_layers.size();
        std::string where = "layer " + std::to_string(index);
        if (!node.is_object()) r.Fail(where, "must be an object");
        Layer layer;
        layer.name = r.Text(node, "name", where);
        // The generated name also enters the full-path hashes: the third unnamed layer is "Layer
        // 2", its idle state "Layer 2.idle".
        if (layer.name.empty()) layer.name = index == 0 ? "Base Layer" : "Layer " + std::to_string(index);
        where = "layer '" + layer.name + "'";
        // The first layer has full weight and its "weight" is not even read; for others 1.5
        // becomes 1.
        layer.weight = index == 0 ? 1.0f : std::clamp(r.Number(node, "weight", 1.0f, where), 0.0f, 1.0f);
        const auto states = node.find("states");
        if (states == node.end() || !states->is_array() || states->empty()) r.Fail(where, "needs a list of states");
        for (const json& s : *states) {
            State state;
            const std::string at = where + " state " + std::to_string(layer.states.size());
            // A bare string is shorthand for an object with just that name, so both forms share
            // the code below.
            const json spec = s.is_string() ? json{{"name", s}} : s;
            if (!spec.is_object()) r.Fail(at, "must be a name or an object");
            state.name = r.Text(spec, "name", at);
            if (state.name.empty()) r.Fail(at, "needs a \"name\"");
            const std::string sw = where + " state '" + state.name + "'";
            state.shortNameHash = StringToHash(state.name);
            state.fullPathHash = StringToHash(layer.name + "." + state.name);
            // Must run before the state is added, or it would find itself. FindState compares full
            // paths too, so after "idle" in "Base Layer" a state named "Base Layer.idle" is also
            // refused.
            if (layer.FindState(state.shortNameHash) >= 0) r.Fail(sw, "is listed twice");
            state.speed = r.Number(spec, "speed", 1.0f, sw);
            state.loop = r.Flag(spec, "loop", false, sw);
            const float ownLength = r.Number(spec, "length", 1.0f, sw);
            // Checked even when a clip's length replaces it below.
            if (ownLength <= 0.0f) r.Fail(sw, "\"length\" must be above 0");
            state.length = ownLength;
            // An explicit "clip" takes precedence, and an empty one keeps the state without motion
            // even if a clip shares its name.
            if (spec.contains("clip")) {
                state.clip = r.Text(spec, "clip", sw);
            } else if (c->FindClip(state.name)) {
                state.clip = state.name;
            }
            if (!state.clip.empty()) {
                // A clip the list does not name is a fault of the payload, but the other states still work: this
                // one keeps its own length and moves nothing.
                if (const Clip* clip = c->FindClip(state.clip)) {
                    // The listed length overrides the state's own: with "length" 2 and a clip of
                    // 0.5 seconds, the state gets 0.5.
                    state.length = clip->length;
                } else {
                    Debug::LogWarning("animator controller '" + c->m_name + "': " + sw + " names clip '" +
                                      state.clip + "' that the controller does not list; it moves nothing");
                    // Keeps the rule that a non-empty clip name is in the clip list. The warning
                    // comes first because it prints the name.
                    state.clip.clear();
                }
            }
            if (const auto ev = spec.find("events"); ev != spec.end()) {
                if (!ev->is_array()) r.Fail(sw, "\"events\" must be a list");
                for (const json& e : *ev) state.events.push_back(ReadEvent(r, e, sw + " event"));
                // Stable, so events at the same time keep their payload order.
                std::stable_sort(state.events.begin(), state.events.end(),
                                 [](const Event& a, const Event& b) { return a.time < b.time; });
            }
            layer.states.push_back(std::move(state));
        }
        const std::string def = r.Text(node, "defaultState", where);
        if (!def.empty()) {
            // Needs the full state list. Either "idle" or "Base Layer.idle" matches; without the
            // key the index stays 0, the first state.
            layer.defaultState = layer.FindState(StringToHash(def));
            if (layer.defaultState < 0) r.Fail(where, "default state '" + def + "' is not one of its states");
        }
        c->m_layers.push_back(std::move(layer));
    }
    return c;
}

}  // namespace engine
