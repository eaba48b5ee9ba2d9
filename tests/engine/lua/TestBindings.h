#pragma once
// Small C++ types bound for the binder tests (tests/lua/binder_*.lua), covering each kind of member.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Vector3.h"
#include "engine/lua/LuaEnv.h"

namespace luatest {

// A plain class, held by shared ownership in Lua.
class Counter {
public:
    enum class Mode { Off = 0, Slow = 1, Fast = 5 };

    Counter() = default;
    explicit Counter(int start) : m_value(start) {}

    int Add(int n) { return m_value += n; }
    int Value() const { return m_value; }
    void SetValue(int v) {
        m_value = v;
        ++m_sets;
    }
    int Sets() const { return m_sets; }
    void SetSecret(std::string s) { m_secret = std::move(s); }
    const std::string& Secret() const { return m_secret; }
    int Scale(int x, int factor) const { return x * factor; }
    int Fire(int v) const { return onChange ? onChange(v) : -1; }

    static std::string Describe(int) { return "integer"; }
    static std::string Describe(double) { return "float"; }
    static std::string Describe(const std::string&) { return "string"; }
    static std::string Describe(int, int) { return "two"; }
    static bool TryParse(const std::string& text, int& out);
    static void DivMod(int a, int b, int& quotient, int& remainder);
    static std::vector<std::uint8_t> Reverse(const std::vector<std::uint8_t>& bytes);
    static std::shared_ptr<Counter> Make(int start) { return std::make_shared<Counter>(start); }
    static void Nudge(engine::Vector3& v) { v.x += 1.0f; }

    static inline int created = 0;

    Mode mode = Mode::Off;
    std::function<int(int)> onChange;

private:
    int m_value = 0;
    int m_sets = 0;
    std::string m_secret;
};

// Engine objects: Node <- Leaf <- Hidden (Hidden is not registered, so it shows as a Leaf).
class Node : public engine::Object {
public:
    virtual std::string Kind() const { return "node"; }
    static std::string Family() { return "nodes"; }
    const char* TypeName() const override { return "test.Node"; }
};

class Leaf : public Node {
public:
    std::string Kind() const override { return "leaf"; }
    std::string LeafOnly() const { return "leaf " + GetName(); }
    engine::Ref<Node> parent;
};

class Hidden : public Leaf {
public:
    std::string Kind() const override { return "hidden"; }
};

// Owns the nodes the scripts make and destroy.
class World {
public:
    Node* Make(const std::string& name, const std::string& kind);
    Node* Find(const std::string& name) const;
    void Destroy(Node* node);
    void MarkDestroyed(Node* node) { node->MarkDestroyed(); }
    std::size_t Count() const { return m_nodes.size(); }

private:
    std::vector<std::unique_ptr<Node>> m_nodes;
};

// velko.Counter, test.Node, test.Leaf, test.World, GlobalThing, the delegate int(int), engine base bindings;
// world is reachable as the global "world".
void RegisterTestBindings(engine::LuaEnv& env, const std::shared_ptr<World>& world);
// Adds Node:Shout() to the already registered test.Node, as another module would.
void RegisterNodeExtensions(engine::LuaEnv& env);

}  // namespace luatest
