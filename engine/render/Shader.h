#pragma once
// Shaders by name. A shader here is the description materials and the renderer agree on: its name, default
// render queue, pass count, sub-shader tags ("RenderType") and declared properties. The programs that draw are
// attached by the renderer. Shaders are registered once by name and found with Find; property names are
// interned as process-wide integer ids (PropertyToID). Global shader values (SetGlobalTexture ...) are read by
// draws that find no value on their material. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Matrix4x4.h"
#include "engine/base/Object.h"
#include "engine/base/Vector4.h"

namespace engine {

class Texture;

// Render queue values shaders commonly declare.
struct RenderQueue {
    static constexpr int Background = 1000;
    static constexpr int Geometry = 2000;
    static constexpr int AlphaTest = 2450;
    static constexpr int Transparent = 3000;
    static constexpr int Overlay = 4000;
};

enum class BlendFactor { Zero, One, SrcColor, OneMinusSrcColor, SrcAlpha, OneMinusSrcAlpha, DstColor, OneMinusDstColor, DstAlpha, OneMinusDstAlpha };
enum class CompareFunction { Never = 1, Less = 2, Equal = 3, LessEqual = 4, Greater = 5, NotEqual = 6, GreaterEqual = 7, Always = 8 };
enum class CullMode { Off = 0, Front = 1, Back = 2 };

// One pass of a shader's program: GLSL ES 3.00 sources and the fixed states it draws with. The vertex source
// may be empty for the standard one (object to clip, passing uv, colour, normal and world position on).
// Uniforms named like material properties ("_Color", "_MainTex") read the material at draw time, then the
// global values; "_MainTex_ST" and "<texture>_TexelSize" follow the texture's scale/offset and size; "u_"
// names are the renderer's own (matrices, time, main light, fog).
struct ShaderPass {
    std::string vertex;
    std::string fragment;
    bool blend = false;
    BlendFactor sourceFactor = BlendFactor::One;
    BlendFactor destinationFactor = BlendFactor::Zero;
    bool writeColor = true;
    bool writeAlpha = true;
    CompareFunction depthTest = CompareFunction::LessEqual;
    bool depthWrite = true;
    CullMode cull = CullMode::Back;
};

enum class ShaderPropertyType { Float = 0, Color = 1, Vector = 2, Texture = 3, Matrix = 4 };

class Shader : public Object {
public:
    struct Property {
        std::string name;
        ShaderPropertyType type = ShaderPropertyType::Float;
        Vector4 defaultValue;  // floats use x; colours and vectors all four
    };

    explicit Shader(std::string name, int renderQueue = RenderQueue::Geometry, int passCount = 1);

    const char* TypeName() const override { return "engine.Shader"; }

    int GetRenderQueue() const { return m_renderQueue; }
    void SetRenderQueue(int queue) { m_renderQueue = queue; }
    // At least 1; std::invalid_argument otherwise.
    int GetPassCount() const { return m_passCount; }
    void SetPassCount(int count);

    // The programs that draw it; setting them also sets the pass count. A shader without programs draws with
    // the renderer's stand-in (unlit: "_MainTex" times "_Color" times the vertex colour) in every pass.
    const std::vector<ShaderPass>& GetPasses() const { return m_passes; }
    void SetPasses(std::vector<ShaderPass> passes);
    // Bumped when the passes change, so the renderer rebuilds its programs.
    std::uint64_t GetProgramVersion() const { return m_programVersion; }

    // Sub-shader tags such as "RenderType"; empty text when unset.
    std::string GetTag(std::string_view tag) const;
    void SetTag(std::string tag, std::string value);

    const std::vector<Property>& GetProperties() const { return m_properties; }
    // Declares (or redeclares) a property.
    void DeclareProperty(Property property);
    const Property* FindProperty(std::string_view name) const;
    int FindPropertyIndex(std::string_view name) const;  // -1 when not declared

    // Registry. Registering a name again replaces the earlier shader (which then reads as destroyed).
    static Shader* Register(std::shared_ptr<Shader> shader);
    // None when no shader of that name is registered.
    static Shader* Find(std::string_view name);
    static void UnregisterAll();  // tests

    // Interned property ids: the same name always gives the same id within the process.
    static int PropertyToID(std::string_view name);
    // Name of an id; std::out_of_range for an id never handed out.
    static const std::string& PropertyName(int id);

    // Global values, read by draws whose material lacks the property.
    static void SetGlobalFloat(std::string_view name, float value);
    static void SetGlobalVector(std::string_view name, Vector4 value);
    static void SetGlobalColor(std::string_view name, Color value) { SetGlobalVector(name, Vector4(value)); }
    static void SetGlobalMatrix(std::string_view name, const Matrix4x4& value);
    static void SetGlobalTexture(std::string_view name, Texture* texture);
    static void SetGlobalTexture(int id, Texture* texture);
    static std::optional<float> FindGlobalFloat(int id);
    static std::optional<Vector4> FindGlobalVector(int id);
    static std::optional<Matrix4x4> FindGlobalMatrix(int id);
    static float GetGlobalFloat(std::string_view name);   // 0 when unset
    static Vector4 GetGlobalVector(std::string_view name);  // zero when unset
    static Color GetGlobalColor(std::string_view name) { return Color(GetGlobalVector(name)); }
    static Texture* GetGlobalTexture(std::string_view name);  // none when unset or destroyed
    static Texture* GetGlobalTexture(int id);
    static void ClearGlobals();  // tests

private:
    int m_renderQueue;
    int m_passCount;
    std::map<std::string, std::string, std::less<>> m_tags;
    std::vector<Property> m_properties;
    std::vector<ShaderPass> m_passes;
    std::uint64_t m_programVersion = 1;
};

}  // namespace engine
