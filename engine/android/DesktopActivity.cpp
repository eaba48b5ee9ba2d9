/*
 * Plays the Java side for runs without one: Call records the text, parses it as a JSON request
 * and, for two known method names, posts a JSON answer to the bridge object through the player's
 * message queue.
 */
#include "engine/android/DesktopActivity.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "engine/base/JsonDepth.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Settings.h"

namespace engine {

DesktopActivity::DesktopActivity(std::string subPackageName, std::string deviceId)
    : m_subPackageName(std::move(subPackageName)), m_deviceId(std::move(deviceId)) {}

DesktopActivity::DesktopActivity(const Settings& settings)
    : DesktopActivity(settings.GetString("android.subPackageName"), settings.GetString("android.deviceId")) {}

void DesktopActivity::Call(std::string_view method, std::span<const std::string> args) {
    // A wrong method name or argument count throws before anything is recorded.
    if (method != HandlerMethod) throw AndroidException("the activity has no method " + std::string(method));
    if (args.size() != 1) {
        throw AndroidException(std::string(HandlerMethod) + " takes one text, got " + std::to_string(args.size()) +
                               " arguments");
    }
    // Recorded before parsing, so malformed and unanswered texts also show up in Received.
    m_received.push_back(args[0]);

    if (engine::FindJsonTooDeep(args[0])) return;
    // With exceptions turned off, bad JSON yields a discarded value, which the is_object test
    // rejects.
    const nlohmann::json request = nlohmann::json::parse(args[0], nullptr, false);
    if (!request.is_object()) return;
    const auto name = request.find("methodName");
    if (name == request.end() || !name->is_string()) return;
    // The replace handler in dump below substitutes invalid UTF-8 in a setting instead of
    // throwing.
    nlohmann::json answer;
    if (*name == "GetSubPackageName") {
        answer["SubPackageName"] = m_subPackageName;
    } else if (*name == "GetAppDeviceId") {
        answer["androidId"] = m_deviceId;
    } else {
        return;
    }
    // Posted now, delivered in a later frame's message phase, like a message from the Java side.
    Player::Current().PostMessage(std::string(BridgeObjectName), "SDKCallCS",
                                  answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace engine
