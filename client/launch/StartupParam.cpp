#include "client/launch/StartupParam.h"

#include "client/luahost/JsonText.h"

namespace qirn {

void StartupParam::CacheParams(const nlohmann::json& dic) {
    if (!dic.is_object()) return;
    if (!paramCaches) paramCaches = Table{};
    for (const auto& [key, value] : dic.items()) (*paramCaches)[key] = value;
}

void StartupParam::CacheParams(const Table& dic) {
    if (!paramCaches) paramCaches = Table{};
    for (const auto& [key, value] : dic) (*paramCaches)[key] = value;
}

std::string StartupParam::GetParam(std::string_view k) {
    if (!paramCaches) return "";
    const auto it = paramCaches->find(k);
    if (it == paramCaches->end() || it->second.is_null()) return "";
    return velko::JsonText(it->second);
}

void StartupParam::RemoveParam(std::string_view k) {
    if (!paramCaches) return;
    const auto it = paramCaches->find(k);
    if (it != paramCaches->end()) paramCaches->erase(it);
}

void StartupParam::AddParam(const std::string& k, const std::string& v) {
    if (!paramCaches) paramCaches = Table{};
    (*paramCaches)[k] = v;
}

}  // namespace qirn
