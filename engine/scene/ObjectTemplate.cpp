/*
 * Turns JSON text into a tree of plain specs, then builds live scene objects from it as often as
 * asked. The parse half throws TemplateError when the document itself is unusable, logs smaller
 * faults and drops the part concerned, and swaps declared ids for slot numbers. The build half
 * makes two passes: it creates objects and components and notes them by slot, then sets field
 * values, turning slots into references to the new objects. Building leaves the specs unchanged.
 * The asset resolver is shared by the whole process and consulted while fields are set, not during
 * the parse.
 */
#include "engine/scene/ObjectTemplate.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/base/Debug.h"
#include "engine/base/JsonDepth.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

using Json = nlohmann::ordered_json;

// Declared in the header but defined only here, so other source files cannot make a Key and call
// the constructor, which has to be public for std::make_shared.
struct ObjectTemplate::Key {};

namespace {

ObjectTemplate::AssetResolver& Resolver() {
    static ObjectTemplate::AssetResolver resolver;
    return resolver;
}

// The results carry their article so that they fit straight after "got ", as in "got a list".
// Signed and unsigned share one text because the library stores a parsed 5 as unsigned and -5 as
// signed.
const char* JsonKind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a text";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        default: return "an unsupported value";
    }
}

// Location prefix for thrown and logged messages, with empty parts left out: "ui", "Root/Panel"
// and "layer" give template 'ui', node 'Root/Panel', key 'layer'.
std::string Where(const std::string& templ, const std::string& node, const std::string& key) {
    std::string s = "template '" + templ + "'";
    if (!node.empty()) s += ", node '" + node + "'";
    if (!key.empty()) s += ", key '" + key + "'";
    return s;
}

// The rect keys in the order they are applied (anchors and pivot before the position that depends on them).
constexpr const char* kRectKeys[7] = {"anchorMin", "anchorMax", "pivot", "sizeDelta", "offsetMin", "offsetMax",
                                      "anchoredPosition"};

// ParseComponent refuses both types in a component list, because BuildNode gets the transform with
// the object it creates and the node's "transform" decides its kind.
bool JsonIsTransformComponent(const ComponentType& type) {
    return type.GetName() == "engine.Transform" || type.GetName() == "engine.RectTransform";
}

}  // namespace

ObjectTemplate::ObjectTemplate(const Key&, std::string name) { SetName(std::move(name)); }

const std::string& ObjectTemplate::GetRootName(int index) const {
    if (index < 0 || index >= GetRootCount()) throw std::out_of_range("template root index out of range");
    return m_roots[static_cast<std::size_t>(index)].name;
}

void ObjectTemplate::SetAssetResolver(AssetResolver resolver) { Resolver() = std::move(resolver); }
bool ObjectTemplate::HasAssetResolver() { return static_cast<bool>(Resolver()); }

// ---------------------------------------------------------------------------------------------------------------
// Parsing

class ObjectTemplate::Parser {
public:
    explicit Parser(ObjectTemplate& t) : m_t(t), m_name(t.GetName()) {}

    // Checks run from the outside in: nesting depth, syntax, format, then the choice of root or
    // roots. Whatever is thrown here leaves through Parse, so the caller does not receive a
    // half-filled template.
    void Run(std::string_view text) {
        // The node walks below recurse once per level; the bound keeps them inside the stack.
        if (const auto deep = FindJsonTooDeep(text))
            throw TemplateError(Where(m_name, "", "") + ": not valid JSON: " + JsonTooDeepText(*deep));
        Json doc;
        try {
            doc = Json::parse(text.begin(), text.end());
        } catch (const Json::exception& e) {
            throw TemplateError(Where(m_name, "", "") + ": not valid JSON: " + e.what());
        }
        if (!doc.is_object()) throw TemplateError(Where(m_name, "", "") + ": the document must be a JSON object");

        auto format = doc.find("format");
        if (format == doc.end()) throw TemplateError(Where(m_name, "", "format") + ": missing (expected 1)");
        // A format written as 1.0 is stored as a float and fails the integer test.
        if (!format->is_number_integer() || format->get<std::int64_t>() != 1)
            throw TemplateError(Where(m_name, "", "format") + ": unsupported format " + format->dump() + " (expected 1)");

        const auto root = doc.find("root");
        const auto roots = doc.find("roots");
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            if (it.key() != "format" && it.key() != "root" && it.key() != "roots") Error("", it.key(), "unknown key, ignored");
        }
        if (root != doc.end() && roots != doc.end())
            throw TemplateError(Where(m_name, "", "root") + ": give either \"root\" or \"roots\", not both");
        if (root != doc.end()) {
            if (!root->is_object()) throw TemplateError(Where(m_name, "", "root") + ": expected a node object, got " + JsonKind(*root));
            m_t.m_roots.push_back(ParseRootNode(*root, "root"));
        } else if (roots != doc.end()) {
            // An empty list is refused, so a template that Parse returns has at least one root.
            if (!roots->is_array() || roots->empty())
                throw TemplateError(Where(m_name, "", "roots") + ": expected a non-empty list of nodes");
            for (std::size_t i = 0; i < roots->size(); ++i) {
                const Json& n = (*roots)[i];
                const std::string key = "roots[" + std::to_string(i) + "]";
                if (!n.is_object()) throw TemplateError(Where(m_name, "", key) + ": expected a node object, got " + JsonKind(n));
                m_t.m_roots.push_back(ParseRootNode(n, key));
            }
        } else {
            throw TemplateError(Where(m_name, "", "root") + ": missing");
        }

        // All roots are parsed before this runs, so a field in roots[0] can refer to an id
        // declared in roots[2].
        for (Node& n : m_t.m_roots) ResolveRefs(n);
        // Slots are handed out from 0 without gaps, so the next free number is also the count: ids
        // 10, 7 and 40, declared in that order, take slots 0, 1 and 2, and the count is 3.
        m_t.m_slotCount = m_nextSlot;
    }

private:
    // Path for faults that parsing survives. Only these raise the count; faults logged during a
    // build do not touch it.
    void Error(const std::string& node, const std::string& key, const std::string& message) {
        ++m_t.m_parseErrors;
        Debug::LogError(Where(m_name, node, key) + ": " + message);
    }

    // A nameless child is skipped by ParseNode, but the same fault in a root throws. The key reads
    // "root.name" or, for the third list entry, "roots[2].name".
    Node ParseRootNode(const Json& j, const std::string& key) {
        auto name = j.find("name");
        if (name == j.end() || !name->is_string() || name->get<std::string>().empty())
            throw TemplateError(Where(m_name, "", key + ".name") + ": a root node needs a non-empty text name");
        Node n;
        ParseNode(j, "", n);
        return n;
    }

    // Nodes and components draw from the same id map and slot sequence, so an id must be unique
    // across both. When the id is absent, not an integer or a repeat, `slot` keeps its -1.
    void DeclareId(const Json& j, const std::string& node, const std::string& key, int& slot) {
        auto id = j.find("id");
        if (id == j.end()) return;
        if (!id->is_number_integer()) {
            Error(node, key, std::string("an id must be an integer, got ") + JsonKind(*id));
            return;
        }
        const std::int64_t v = id->get<std::int64_t>();
        // emplace leaves the map alone when the id exists, so the first declaration wins;
        // m_nextSlot advances only after success, which keeps the numbering free of gaps.
        if (!m_ids.emplace(v, m_nextSlot).second) {
            Error(node, key, "id " + std::to_string(v) + " is already declared; this one is ignored");
            return;
        }
        slot = m_nextSlot++;
    }

    // Fills `n` from a node object that has a valid name; child faults are logged and skip that child.
    void ParseNode(const Json& j, const std::string& parentPath, Node& n) {
        n.name = j.at("name").get<std::string>();
        n.path = parentPath.empty() ? n.name : parentPath + "/" + n.name;
        const std::string& at = n.path;
        DeclareId(j, at, "id", n.slot);

        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            const Json& v = it.value();
            if (k == "name" || k == "id") continue;
            if (k == "active") {
                if (v.is_boolean()) n.active = v.get<bool>();
                else Error(at, k, std::string("expected a boolean, got ") + JsonKind(v));
            } else if (k == "layer") {
                // The range is tested on 64 bits before narrowing to int, so 4294967296 is logged
                // instead of becoming layer 0 unnoticed.
                if (v.is_number_integer() && v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() <= 31) n.layer = v.get<int>();
                else Error(at, k, "expected an integer 0-31, got " + v.dump());
            } else if (k == "tag") {
                if (v.is_string()) n.tag = v.get<std::string>();
                else Error(at, k, std::string("expected a text, got ") + JsonKind(v));
            } else if (k == "transform") {
                ParseTransform(v, at, n.transform);
            } else if (k != "components" && k != "children") {
                Error(at, k, "unknown node key, ignored");
            }
        }

        // Read after the loop so that components come before children wherever the document puts
        // them. Slots therefore go to the node first, then its components, then each child's
        // subtree.
        if (auto comps = j.find("components"); comps != j.end()) {
            if (!comps->is_array()) {
                Error(at, "components", std::string("expected a list, got ") + JsonKind(*comps));
            } else {
                for (std::size_t i = 0; i < comps->size(); ++i) ParseComponent((*comps)[i], at, i, n);
            }
        }
        if (auto children = j.find("children"); children != j.end()) {
            if (!children->is_array()) {
                Error(at, "children", std::string("expected a list, got ") + JsonKind(*children));
                return;
            }
            for (std::size_t i = 0; i < children->size(); ++i) {
                const Json& c = (*children)[i];
                const std::string key = "children[" + std::to_string(i) + "]";
                if (!c.is_object()) {
                    Error(at, key, std::string("expected a node object, got ") + JsonKind(c) + "; skipped");
                    continue;
                }
                // Checked before the call because ParseNode relies on the name. A skipped subtree
                // declares no ids, so references to anything inside it are later reported as
                // unknown.
                auto name = c.find("name");
                if (name == c.end() || !name->is_string() || name->get<std::string>().empty()) {
                    Error(at, key + ".name", "a node needs a non-empty text name; the node and its children are skipped");
                    continue;
                }
                Node child;
                ParseNode(c, n.path, child);
                n.children.push_back(std::move(child));
            }
        }
    }

    void ParseTransform(const Json& j, const std::string& at, TransformSpec& t) {
        if (!j.is_object()) {
            Error(at, "transform", std::string("expected an object, got ") + JsonKind(j));
            return;
        }
        // The type is looked up first because rect keys are accepted only once t.rect is set;
        // "anchorMin" may thus stand before "type". An unknown type is logged and the node stays a
        // plain Transform, so its rect keys are rejected as well.
        if (auto type = j.find("type"); type != j.end()) {
            if (type->is_string() && type->get<std::string>() == "RectTransform") t.rect = true;
            else if (!(type->is_string() && type->get<std::string>() == "Transform"))
                Error(at, "transform.type", "expected \"Transform\" or \"RectTransform\", got " + type->dump());
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            const std::string key = "transform." + k;
            if (k == "type") continue;
            try {
                const FieldValue v = PlainValue(it.value());
                if (k == "localPosition") {
                    // The flag is set after the conversion, so when From throws, the position
                    // counts as not given and ApplyTransform leaves it alone. The other keys keep
                    // the same order.
                    t.localPosition = FieldTraits<Vector3>::From(v);
                    t.hasPosition = true;
                } else if (k == "localRotation" || k == "localEulerAngles") {
                    // Three numbers are Euler degrees; four a quaternion (localRotation only).
                    if (k == "localRotation" && v.GetKind() == FieldValue::Kind::List && v.AsList().size() == 4)
                        t.localRotation = FieldTraits<Quaternion>::From(v).normalized();
                    else
                        t.localRotation = Quaternion::Euler(FieldTraits<Vector3>::From(v));
                    // Both spellings write the same member, so if a node gives localRotation and
                    // localEulerAngles, the later one that converts wins. Under localRotation, [0,
                    // 90, 0] goes through Euler while [0, 0, 0, 1] is read as a quaternion.
                    t.hasRotation = true;
                } else if (k == "localScale") {
                    t.localScale = FieldTraits<Vector3>::From(v);
                    t.hasScale = true;
                } else {
                    // The position in kRectKeys doubles as the index into rectValues and hasRect,
                    // so "pivot" lands in entry 2. Values are only stored here, which makes their
                    // order in the document irrelevant.
                    int index = -1;
                    for (int i = 0; i < 7; ++i)
                        if (k == kRectKeys[i]) index = i;
                    if (index < 0) {
                        Error(at, key, "unknown transform key, ignored");
                    } else if (!t.rect) {
                        Error(at, key, "only a RectTransform has this key, ignored");
                    } else {
                        t.rectValues[index] = FieldTraits<Vector2>::From(v);
                        t.hasRect[index] = true;
                    }
                }
            } catch (const std::exception& e) {
                Error(at, key, e.what());
            }
        }
    }

    // The checks run before DeclareId, so a skipped component declares no id and references to it
    // are dropped as unknown. Once they pass, a bad id, key or field costs only that item and the
    // component is kept.
    void ParseComponent(const Json& j, const std::string& at, std::size_t index, Node& n) {
        const std::string key = "components[" + std::to_string(index) + "]";
        if (!j.is_object()) {
            Error(at, key, std::string("expected a component object, got ") + JsonKind(j) + "; skipped");
            return;
        }
        auto type = j.find("type");
        if (type == j.end() || !type->is_string()) {
            Error(at, key + ".type", "a component needs a text type; skipped");
            return;
        }
        const std::string typeName = type->get<std::string>();
        const ComponentType* ct = ComponentRegistry::Find(typeName);
        if (!ct) {
            Error(at, key + ".type", "unknown component type '" + typeName + "'; skipped");
            return;
        }
        if (JsonIsTransformComponent(*ct)) {
            Error(at, key + ".type", "the transform is given by the node's \"transform\"; skipped");
            return;
        }
        if (!ct->CanCreate()) {
            Error(at, key + ".type", "component type '" + typeName + "' cannot be added by a template; skipped");
            return;
        }
        ComponentSpec spec;
        // The type and, below, its field descriptions are held by raw pointer, so they must stay
        // in place for as long as the template is instantiated.
        spec.type = ct;
        spec.key = key;
        DeclareId(j, at, key + ".id", spec.slot);
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() != "type" && it.key() != "id" && it.key() != "fields")
                Error(at, key + "." + it.key(), "unknown component key, ignored");
        }
        if (auto fields = j.find("fields"); fields != j.end()) {
            if (!fields->is_object()) {
                Error(at, key + ".fields", std::string("expected an object, got ") + JsonKind(*fields));
            } else {
                for (auto it = fields->begin(); it != fields->end(); ++it) {
                    const std::string fkey = typeName + "." + it.key();
                    const ComponentType::Field* f = ct->FindField(it.key());
                    if (!f) {
                        Error(at, fkey, "unknown field; skipped");
                        continue;
                    }
                    try {
                        spec.fields.push_back({f, fkey, ParseValue(it.value())});
                    } catch (const std::exception& e) {
                        Error(at, fkey, std::string(e.what()) + "; skipped");
                    }
                }
            }
        }
        n.components.push_back(std::move(spec));
    }

    // Objects end in the default case and throw. ParseTransform calls this directly, so a
    // transform value cannot hold a ref or an asset.
    static FieldValue PlainValue(const Json& j) {
        switch (j.type()) {
            case Json::value_t::null: return {};
            case Json::value_t::boolean: return j.get<bool>();
            case Json::value_t::number_integer: return j.get<long long>();
            case Json::value_t::number_unsigned: {
                const auto u = j.get<std::uint64_t>();
                // Integers are carried as long long: 9223372036854775807 still fits, while
                // 9223372036854775808 throws instead of turning negative.
                if (u > static_cast<std::uint64_t>(INT64_MAX)) throw FieldError("integer " + j.dump() + " is too large");
                return static_cast<long long>(u);
            }
            case Json::value_t::number_float: return j.get<double>();
            case Json::value_t::string: return j.get<std::string>();
            case Json::value_t::array: {
                FieldValue::List list;
                list.reserve(j.size());
                for (const Json& e : j) list.push_back(PlainValue(e));
                return list;
            }
            default: throw FieldError(std::string("expected a plain value, got ") + JsonKind(j));
        }
    }

    // A wrapper object must have exactly one key, so {"ref": 3, "x": 1} throws. Since lists
    // recurse, refs and assets may stand at any list depth.
    static Value ParseValue(const Json& j) {
        Value v;
        if (j.is_object()) {
            if (j.size() == 1 && j.contains("ref")) {
                const Json& id = j.at("ref");
                if (!id.is_number_integer()) throw FieldError(std::string("a ref needs an integer id, got ") + JsonKind(id));
                v.kind = Value::Kind::Ref;
                v.id = id.get<std::int64_t>();
                return v;
            }
            if (j.size() == 1 && j.contains("asset")) {
                const Json& path = j.at("asset");
                if (!path.is_string() || path.get<std::string>().empty())
                    throw FieldError("an asset needs a non-empty text path");
                v.kind = Value::Kind::Asset;
                v.asset = path.get<std::string>();
                return v;
            }
            throw FieldError("an object value must be {\"ref\": ID} or {\"asset\": PATH}");
        }
        if (j.is_array()) {
            std::vector<Value> items;
            bool plain = true;
            for (const Json& e : j) {
                items.push_back(ParseValue(e));
                plain = plain && items.back().kind == Value::Kind::Plain;
            }
            // A list of plain items folds into one plain value: [1, 2] becomes a single Plain,
            // while [1, {"ref": 4}] stays a List whose items are materialised one by one. Inner
            // lists fold first, so [[1, 2], [3]] is plain too, as is an empty list.
            if (plain) {
                FieldValue::List list;
                list.reserve(items.size());
                for (Value& i : items) list.push_back(std::move(i.plain));
                v.plain = std::move(list);
                return v;
            }
            v.kind = Value::Kind::List;
            v.items = std::move(items);
            return v;
        }
        v.plain = PlainValue(j);
        return v;
    }

    // Ids may be declared after their use, so references resolve once the whole file is read.
    bool Resolve(Value& v, std::string& unknown) {
        if (v.kind == Value::Kind::Ref) {
            auto it = m_ids.find(v.id);
            if (it == m_ids.end()) {
                unknown = std::to_string(v.id);
                return false;
            }
            v.slot = it->second;
        } else if (v.kind == Value::Kind::List) {
            // The first unknown id ends the search and fails the whole list, so only that id
            // appears in the message.
            for (Value& i : v.items)
                if (!Resolve(i, unknown)) return false;
        }
        return true;
    }

    void ResolveRefs(Node& n) {
        for (ComponentSpec& c : n.components) {
            // A field goes as a whole, even if other items of its list resolved. Materialise
            // depends on this: it indexes the slot table without a check, and an unresolved value
            // would still have slot -1.
            std::erase_if(c.fields, [&](FieldSpec& f) {
                std::string unknown;
                if (Resolve(f.value, unknown)) return false;
                Error(n.path, f.key, "no node or component declares id " + unknown + "; skipped");
                return true;
            });
        }
        for (Node& child : n.children) ResolveRefs(child);
    }

    ObjectTemplate& m_t;
    const std::string& m_name;
    std::map<std::int64_t, int> m_ids;
    int m_nextSlot = 0;
};

std::shared_ptr<ObjectTemplate> ObjectTemplate::Parse(std::string_view json, std::string name) {
    auto t = std::make_shared<ObjectTemplate>(Key{}, std::move(name));
    Parser(*t).Run(json);
    return t;
}

std::shared_ptr<ObjectTemplate> ObjectTemplate::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw TemplateError("template file '" + file.string() + "' cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw TemplateError("template file '" + file.string() + "' cannot be read");
    // An empty file arrives as empty text, which Parse rejects as invalid JSON, so that case is a
    // TemplateError too.
    return Parse(text.str(), file.filename().string());
}

// ---------------------------------------------------------------------------------------------------------------
// Instantiation

class ObjectTemplate::Builder {
public:
    // One Builder serves one instantiation, so each instance gets its own slot table. It starts
    // out null and is as long as the parse's slot count, which makes every parsed slot a valid
    // index.
    explicit Builder(const ObjectTemplate& t) : m_t(t), m_slots(static_cast<std::size_t>(t.m_slotCount), nullptr) {}

    SceneObject* BuildRoot(const Node& n, Transform* parent, std::string name) {
        SceneObject* o = BuildNode(n, parent, std::move(name));
        return o;
    }

    // Fields go in after the whole tree exists, so references can point anywhere in it.
    void SetFields() {
        for (const auto& [spec, component, node] : m_built) {
            for (const FieldSpec& f : spec->fields) {
                // The header keeps this pointer as const void*; ParseComponent stored a
                // ComponentType::Field there, and the cast must name that same type.
                const auto* field = static_cast<const ComponentType::Field*>(f.field);
                try {
                    field->set(*component, Materialise(f.value, *node, f.key));
                } catch (const std::exception& e) {
                    Debug::LogError(Where(m_t.GetName(), node->path, f.key) + ": " + e.what() + "; skipped");
                }
            }
        }
    }

private:
    // Builds the node, its components and then its children under the node's transform. The parent
    // is attached before ApplyTransform, so the written pose is set on a transform already in its
    // hierarchy. `name` is passed apart from n.name so that Instantiate can add "(Clone)" to the
    // root alone.
    SceneObject* BuildNode(const Node& n, Transform* parent, std::string name) {
        SceneObject* o = n.transform.rect ? SceneObject::CreateUI(std::move(name)) : SceneObject::Create(std::move(name));
        Transform* t = o->GetTransform();
        if (parent) t->SetParent(parent, false);
        o->SetLayer(n.layer);
        o->SetTag(n.tag);
        ApplyTransform(n.transform, *t);
        if (!n.active) o->SetActive(false);
        if (n.slot >= 0) m_slots[static_cast<std::size_t>(n.slot)] = o;
        for (const ComponentSpec& c : n.components) {
            Component* added = nullptr;
            try {
                added = o->AddComponent(*c.type);
            } catch (const std::exception& e) {
                Debug::LogError(Where(m_t.GetName(), n.path, c.key) + ": cannot add " + c.type->GetName() + ": " + e.what());
                // The object is kept without this component. Its slot stays null, so references to
                // it come out null, and with no m_built entry its fields are not set.
                continue;
            }
            if (c.slot >= 0) m_slots[static_cast<std::size_t>(c.slot)] = added;
            // Stores addresses inside the template's own specs; they hold because a build does not
            // alter m_roots, and the template must outlive the Builder.
            m_built.push_back({&c, added, &n});
        }
        for (const Node& child : n.children) BuildNode(child, t, child.name);
        return o;
    }

    // The indices must match the order of kRectKeys. Properties without a has-flag are not
    // touched, and for a plain Transform the cast gives null and the rect part is left out.
    static void ApplyTransform(const TransformSpec& s, Transform& t) {
        if (s.hasPosition) t.SetLocalPosition(s.localPosition);
        if (s.hasRotation) t.SetLocalRotation(s.localRotation);
        if (s.hasScale) t.SetLocalScale(s.localScale);
        auto* rt = dynamic_cast<RectTransform*>(&t);
        if (!rt) return;
        if (s.hasRect[0]) rt->SetAnchorMin(s.rectValues[0]);
        if (s.hasRect[1]) rt->SetAnchorMax(s.rectValues[1]);
        if (s.hasRect[2]) rt->SetPivot(s.rectValues[2]);
        if (s.hasRect[3]) rt->SetSizeDelta(s.rectValues[3]);
        if (s.hasRect[4]) rt->SetOffsetMin(s.rectValues[4]);
        if (s.hasRect[5]) rt->SetOffsetMax(s.rectValues[5]);
        if (s.hasRect[6]) rt->SetAnchoredPosition(s.rectValues[6]);
    }

    // Makes the value a field setter receives. A Ref reads the slot table, so this must run after
    // the nodes of all roots are built; called earlier, it would give null for objects still to
    // come.
    FieldValue Materialise(const Value& v, const Node& node, const std::string& key) const {
        switch (v.kind) {
            case Value::Kind::Plain: return v.plain;
            case Value::Kind::Ref: return Ref<Object>(m_slots[static_cast<std::size_t>(v.slot)]);
            case Value::Kind::Asset: {
                Ref<Object> asset;
                // Tested first because calling an empty std::function throws
                // std::bad_function_call. With no resolver or no asset, the field is still set, to
                // an empty reference.
                if (const auto& resolve = Resolver()) asset = resolve(v.asset);
                if (!asset) Debug::LogWarning(Where(m_t.GetName(), node.path, key) + ": asset '" + v.asset + "' is not loaded");
                return asset;
            }
            case Value::Kind::List: {
                FieldValue::List list;
                list.reserve(v.items.size());
                for (const Value& i : v.items) list.push_back(Materialise(i, node, key));
                return list;
            }
        }
        return {};
    }

    struct Built {
        const ComponentSpec* spec;
        Component* component;
        const Node* node;
    };
    const ObjectTemplate& m_t;
    std::vector<Object*> m_slots;
    std::vector<Built> m_built;
};

SceneObject* ObjectTemplate::Instantiate(Transform* parent) const {
    if (m_roots.size() != 1)
        throw std::logic_error("template '" + GetName() + "' has " + std::to_string(m_roots.size()) +
                               " roots; instantiate it with InstantiateRoots");
    // Opened before the first object is created and finished after SetFields. Finishing earlier
    // would run OnCreate on components whose fields are not yet set.
    CreationBatch batch;
    Builder b(*this);
    SceneObject* root = b.BuildRoot(m_roots.front(), parent, m_roots.front().name + "(Clone)");
    b.SetFields();
    batch.Finish();
    return root;
}

std::vector<SceneObject*> ObjectTemplate::InstantiateRoots() const {
    CreationBatch batch;
    // One Builder spans all roots and SetFields runs once after the last, so references between
    // roots work whichever is built first.
    Builder b(*this);
    std::vector<SceneObject*> roots;
    roots.reserve(m_roots.size());
    for (const Node& n : m_roots) roots.push_back(b.BuildRoot(n, nullptr, n.name));
    b.SetFields();
    batch.Finish();
    return roots;
}

}  // namespace engine
