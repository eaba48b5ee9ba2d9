#pragma once
// Assets whose payload is a JSON description kept for the subsystem that interprets it: animator controllers
// (the animation state machine reads them), timeline assets (the director builds its graph from them) and
// generic named objects. A payload of a type code this engine does not know loads as a generic object whose JSON
// is null; its bytes stay readable.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Object.h"

namespace engine {

class JsonAsset : public Object {
public:
    JsonAsset(std::uint8_t typeCode, std::string text, nlohmann::json json);

    const char* TypeName() const override { return "engine.Object"; }

    std::uint8_t GetTypeCode() const { return m_typeCode; }
    const std::string& GetText() const { return m_text; }
    const nlohmann::json& GetJson() const { return m_json; }

private:
    std::uint8_t m_typeCode;
    std::string m_text;
    nlohmann::json m_json;
};

class AnimatorControllerAsset final : public JsonAsset {
public:
    AnimatorControllerAsset(std::string text, nlohmann::json json);
    const char* TypeName() const override { return "engine.RuntimeAnimatorController"; }
};

class TimelineAssetData final : public JsonAsset {
public:
    TimelineAssetData(std::string text, nlohmann::json json);
    const char* TypeName() const override { return "engine.TimelineAsset"; }
};

}  // namespace engine
