#pragma once
// A shader-variant collection: the shaders a bundle wants compiled ahead of use. Headless there is nothing to
// compile, so WarmUp only resolves the names against the registered shaders and counts the call (the asset
// layer's warm-up is observable through the counts).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Object.h"

namespace engine {

class ShaderVariantCollection final : public Object {
public:
    explicit ShaderVariantCollection(std::vector<std::string> shaderNames = {});

    const char* TypeName() const override { return "engine.ShaderVariantCollection"; }

    const std::vector<std::string>& GetShaderNames() const { return m_shaderNames; }
    int GetShaderCount() const { return static_cast<int>(m_shaderNames.size()); }
    int GetVariantCount() const { return GetShaderCount(); }

    // Marks the collection warmed up; returns how many of its shaders are registered.
    int WarmUp();
    bool IsWarmedUp() const { return m_warmUps > 0; }
    int GetWarmUpCount() const { return m_warmUps; }
    // WarmUp calls of every collection in the process.
    static std::int64_t GetTotalWarmUpCount();

private:
    std::vector<std::string> m_shaderNames;
    int m_warmUps = 0;
};

}  // namespace engine
