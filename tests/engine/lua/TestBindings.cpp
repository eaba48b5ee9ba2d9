/*
 * Implements the Counter and World helpers and exposes them to a Lua VM for the binder tests.
 * RegisterTestBindings installs the base bindings, the int(int) delegate and the classes, and then
 * publishes the given World as a global. Scripts go through that object to create, find and
 * destroy nodes, which World owns while handing out plain pointers. RegisterNodeExtensions adds to
 * a class that is already registered, so it has to run afterwards.
 */
#include "tests/engine/lua/TestBindings.h"

#include <algorithm>
#include <stdexcept>

#include "engine/lua/Bindings.h"
#include "engine/lua/Class.h"

namespace luatest {

// Accepts only text that std::stoi consumes whole. "12x" sets out to 12 but returns false, since 2
// of 3 characters were used. Text with no number, or one too large for int, makes stoi throw,
// which gives false and leaves out unchanged.
bool Counter::TryParse(const std::string& text, int& out) {
    try {
        std::size_t used = 0;
        out = std::stoi(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

void Counter::DivMod(int a, int b, int& quotient, int& remainder) {
    // Checked before either output is written, as integer division by zero is undefined. Division
    // truncates toward zero: -7 and 2 give quotient -3 and remainder -1.
    if (b == 0) throw std::invalid_argument("division by zero");
    quotient = a / b;
    remainder = a % b;
}

std::vector<std::uint8_t> Counter::Reverse(const std::vector<std::uint8_t>& bytes) {
    return std::vector<std::uint8_t>(bytes.rbegin(), bytes.rend());
}

// Any kind other than "leaf" or "hidden" gives a plain Node, including the default "node" set in
// the binding. Names are not checked for duplicates.
Node* World::Make(const std::string& name, const std::string& kind) {
    std::unique_ptr<Node> n;
    if (kind == "leaf")
        n = std::make_unique<Leaf>();
    else if (kind == "hidden")
        n = std::make_unique<Hidden>();
    else
        n = std::make_unique<Node>();
    n->SetName(name);
    m_nodes.push_back(std::move(n));
    // The pointer stays valid when the vector grows, because only the unique_ptr elements move. It
    // dangles once the node is destroyed or the World is gone.
    return m_nodes.back().get();
}

// Returns the earliest made node when several share a name, and null when none matches.
Node* World::Find(const std::string& name) const {
    for (const auto& n : m_nodes)
        if (n->GetName() == name) return n.get();
    return nullptr;
}

// Deletes the node at once, whereas MarkDestroyed leaves it in the list and in Count. The match is
// by address, so null or a node of another World removes nothing.
void World::Destroy(Node* node) {
    std::erase_if(m_nodes, [node](const std::unique_ptr<Node>& n) { return n.get() == node; });
}

namespace {

std::string Shout(Node& n) { return n.GetName() + "!"; }

}  // namespace

void RegisterTestBindings(engine::LuaEnv& env, const std::shared_ptr<World>& world) {
    using namespace engine::lua;
    RegisterBaseBindings(env);
    Delegate<int(int)>::Register(env, "Func<int,int>");

    // Describe is overloaded, so each registration needs a cast to pick one function; all four
    // share one Lua name.
    Class<Counter>(env, "velko.Counter")
        .Ctor()
        .Ctor<int>()
        .Method("Add", &Counter::Add)
        .Property("value", &Counter::Value, &Counter::SetValue)
        .ReadOnly("sets", &Counter::Sets)
        .WriteOnly("secret", &Counter::SetSecret)
        .Method("GetSecret", &Counter::Secret)
        .Method("Scale", &Counter::Scale, Defaults(2))
        .Property("mode", &Counter::mode)
        .Property("onChange", &Counter::onChange)
        .Method("Fire", &Counter::Fire)
        .Const("MAX", 99)
        .Const("LABEL", std::string("counter"))
        .Enum<Counter::Mode>(
            "Mode", {{"Off", Counter::Mode::Off}, {"Slow", Counter::Mode::Slow}, {"Fast", Counter::Mode::Fast}})
        .Static("Describe", static_cast<std::string (*)(int)>(&Counter::Describe))
        .Static("Describe", static_cast<std::string (*)(double)>(&Counter::Describe))
        .Static("Describe", static_cast<std::string (*)(const std::string&)>(&Counter::Describe))
        .Static("Describe", static_cast<std::string (*)(int, int)>(&Counter::Describe))
        .Static("TryParse", &Counter::TryParse)
        .Static("DivMod", &Counter::DivMod)
        .Static("Reverse", &Counter::Reverse)
        .Static("Make", &Counter::Make)
        .Static("Same", [](const std::shared_ptr<Counter>& a, const std::shared_ptr<Counter>& b) { return a == b; })
        .Static("Nudge", &Counter::Nudge)
        .Static("Int32", [](std::int32_t v) { return v; })
        .Static("Byte", [](std::uint8_t v) { return v; })
        .Static("Int64", [](std::int64_t v) { return v; })
        .Static("Float", [](float v) { return v; })
        .Static("Bool", [](bool v) { return !v; })
        .Static("Maybe", [](std::optional<int> v) { return v ? std::to_string(*v) : std::string("none"); })
        .Static("Range",
                [](int n) {
                    // Holds 1 to n, so 3 gives 1, 2, 3, and zero or a negative n gives an empty
                    // list.
                    std::vector<int> out;
                    for (int i = 1; i <= n; ++i) out.push_back(i);
                    return out;
                })
        .Static("Total",
                [](const std::vector<int>& v) {
                    int t = 0;
                    for (int x : v) t += x;
                    return t;
                })
        .Static("Sum",
                [](Args a) {
                    // Arguments are read by zero-based index; with none the sum stays 0.
                    double t = 0;
                    for (int i = 0; i < a.Count(); ++i) t += a.Get<double>(i);
                    return t;
                })
        .Static("CountArgs", [](lua_State* L, Args a) { return lua_gettop(L) + 100 * a.Count(); })
        .Static(
            "Raw",
            +[](lua_State* L) -> int {
                // The stack height is read before anything is pushed, so it equals the number of
                // arguments. Returning 2 hands the top two values to Lua: a call with three
                // arguments gives 3 and "raw".
                lua_pushinteger(L, lua_gettop(L));
                lua_pushliteral(L, "raw");
                return 2;
            })
        .Static("Fail", [](const std::string& m) -> int { throw std::runtime_error(m); })
        .Static("CallTwice", [](const engine::LuaFunction<int(int)>& f, int v) { return f(f(v)); })
        .Static("MakeAdder", [](int n) { return std::function<int(int)>([n](int v) { return v + n; }); })
        .Static("Namer", [](const std::function<std::string(int)>& f) { return f ? f(1) : std::string(); })
        .StaticProperty("created", &Counter::created)
        .StaticReadOnly("version", [] { return std::string("1.0"); })
        .Meta("__len", [](const Counter& c) { return c.Value(); });

    // Each class names its base as the second type argument, and Node is registered before Leaf,
    // which builds on it.
    Class<Node, engine::Object>(env, "test.Node").Method("Kind", &Node::Kind).Static("Family", &Node::Family);
    Class<Leaf, Node>(env, "test.Leaf").Method("LeafOnly", &Leaf::LeafOnly).Property("parent", &Leaf::parent);

    Class<World>(env, "test.World")
        .Method("Make", &World::Make, Defaults(std::string("node")))
        .Method("Find", &World::Find)
        .Method("Destroy", &World::Destroy)
        .Method("MarkDestroyed", &World::MarkDestroyed)
        .Method("Count", &World::Count);

    // Reopens World without a name to add a method. The cast is valid because Make creates a Leaf
    // for "leaf"; with a kind that gives a plain Node it would be undefined behaviour.
    Class<World>(env).Method(
        "MakeLeaf", [](World& w, const std::string& name) { return static_cast<Leaf*>(w.Make(name, "leaf")); });

    struct GlobalThing {};
    Class<GlobalThing>(env, "GlobalThing").Static("Hello", [] { return std::string("hello"); });

    env.Set("world", world);
}

// An extension added by another module after the class exists.
void RegisterNodeExtensions(engine::LuaEnv& env) { engine::lua::Class<Node>(env).Method("Shout", &Shout); }

}  // namespace luatest
