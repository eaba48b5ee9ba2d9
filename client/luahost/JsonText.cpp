/*
 * Turns one JSON value into text by switching on its stored type, keeping signed and unsigned
 * integers apart so that large unsigned values are not squeezed through a signed type.
 */
#include "client/luahost/JsonText.h"

#include "engine/base/Format.h"

namespace velko {

std::string JsonText(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::string: return value.get<std::string>();
        case nlohmann::json::value_t::boolean: return value.get<bool>() ? "True" : "False";
        case nlohmann::json::value_t::number_integer: return std::to_string(value.get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned: return std::to_string(value.get<std::uint64_t>());
        case nlohmann::json::value_t::number_float: return engine::Format("{0}", value.get<double>());
        case nlohmann::json::value_t::null:
        case nlohmann::json::value_t::discarded: return "";
        // Only arrays and objects get here; the replace handler substitutes invalid UTF-8, where
        // the default one would throw.
        default: return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

}  // namespace velko
