#pragma once
// Object templates: a JSON description of scene-object trees with their components and field values, parsed
// once and instantiated any number of times (scenes, and templates kept in bundles).
//
//   { "format": 1,
//     "root": { "name": "UIRoot", "active": true, "layer": 5, "tag": "Untagged", "id": 1,
//               "transform": { "type": "RectTransform", "anchorMin": [0, 0], "sizeDelta": [0, 0] },
//               "components": [ { "type": "engine.Camera", "id": 7, "fields": { "depth": 1,
//                                 "targetTexture": { "asset": "Assets/AssetsPackage/rt.renderTexture" } } } ],
//               "children": [ ... ] } }
//
// A scene file may give "roots": [ node, ... ] instead of one "root"; each becomes a root of the scene.
// `{"ref": ID}` refers to the node (scene object) or component that declares that "id" in the same file;
// `{"asset": PATH}` is looked up through the asset resolver when the template is instantiated (none, with one
// warning, when nothing answers).
//
// Faults that leave nothing sensible to build (bad JSON, unknown format, no root, a root without a name) throw
// TemplateError. Every other fault - an unknown component type, field or node key, a value of the wrong kind,
// an unknown reference - is one error line on the engine console naming the template, the node and the key;
// that part is left out and the rest loads.
//
// Instantiation builds the whole tree, sets every field (references point into the new tree), then runs
// OnCreate of every component depth first in document order, then OnEnable of the enabled components on
// active objects. Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/scene/FieldValue.h"

namespace engine {

class SceneObject;
class Transform;
class ComponentType;

class TemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ObjectTemplate final : public Object {
public:
    // Answers an asset path with the loaded asset, or none.
    using AssetResolver = std::function<Ref<Object>(const std::string& path)>;

    // `name` stands for the template in messages (an asset path, a file name).
    static std::shared_ptr<ObjectTemplate> Parse(std::string_view json, std::string name);
    // Reads and parses a file; the template is named after the file name. An unreadable file is a TemplateError.
    static std::shared_ptr<ObjectTemplate> Load(const std::filesystem::path& file);

    const char* TypeName() const override { return "engine.ObjectTemplate"; }

    int GetRootCount() const { return static_cast<int>(m_roots.size()); }
    // The root node's name as written.
    const std::string& GetRootName(int index = 0) const;
    // Error lines the parse logged (0 for a clean template).
    int GetParseErrorCount() const { return m_parseErrors; }

    // Builds the tree of a one-root template, named "<root name>(Clone)". With a parent the root takes the
    // written pose as its local pose under it; without one it becomes a root of the active scene.
    // A template with several roots throws std::logic_error (use InstantiateRoots).
    SceneObject* Instantiate(Transform* parent = nullptr) const;
    // Builds every root, named as written, as roots of the active scene (how scenes are built).
    std::vector<SceneObject*> InstantiateRoots() const;

    // The process-wide resolver the asset layer plugs in; an empty function removes it.
    static void SetAssetResolver(AssetResolver resolver);
    static bool HasAssetResolver();

    // Use Parse or Load.
    struct Key;
    ObjectTemplate(const Key&, std::string name);

private:
    class Parser;
    class Builder;

    // Parsed form, kept for instantiation.
    struct Value {
        enum class Kind { Plain, Ref, Asset, List };
        Kind kind = Kind::Plain;
        FieldValue plain;
        std::int64_t id = 0;  // Ref: the declared id; resolved to `slot` after the parse
        int slot = -1;
        std::string asset;
        std::vector<Value> items;
    };
    struct FieldSpec {
        const void* field = nullptr;  // the ComponentType::Field (its header stays out of this one)
        std::string key;
        Value value;
    };
    struct ComponentSpec {
        const ComponentType* type = nullptr;
        std::string key;  // "components[i]"
        int slot = -1;
        std::vector<FieldSpec> fields;
    };
    struct TransformSpec {
        bool rect = false;
        bool hasPosition = false, hasRotation = false, hasScale = false;
        Vector3 localPosition;
        Quaternion localRotation;
        Vector3 localScale{1.0f, 1.0f, 1.0f};
        // Rect values in the order they apply: anchorMin, anchorMax, pivot, sizeDelta, offsetMin, offsetMax,
        // anchoredPosition.
        bool hasRect[7] = {};
        Vector2 rectValues[7];
    };
    struct Node {
        std::string name;
        std::string path;  // "Root/Child" from the template root, for messages
        bool active = true;
        int layer = 0;
        std::string tag = "Untagged";
        int slot = -1;
        TransformSpec transform;
        std::vector<ComponentSpec> components;
        std::vector<Node> children;
    };

    std::vector<Node> m_roots;
    int m_slotCount = 0;
    int m_parseErrors = 0;
};

}  // namespace engine
