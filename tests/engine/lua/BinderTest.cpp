// The binder's C++ side: registration rules, the member queries helpers use, ownership of objects made in Lua.

#include <gtest/gtest.h>

#include "engine/base/Debug.h"
#include "engine/lua/Class.h"
#include "engine/lua/LuaEnv.h"
#include "tests/engine/lua/TestBindings.h"

namespace {

using engine::LuaEnv;
using engine::LuaError;
namespace lua = engine::lua;

// Gives each test a fresh VM with the test bindings registered. Members are destroyed in reverse
// order, so this handle to world is released before env goes away.
struct Fixture {
    LuaEnv env;
    std::shared_ptr<luatest::World> world = std::make_shared<luatest::World>();
    Fixture() { luatest::RegisterTestBindings(env, world); }
    // Returns an empty string when the chunk raises nothing, so a find() on the result fails the
    // test if an expected error does not come.
    std::string ErrorOf(const std::string& chunk) {
        try {
            env.DoString(chunk);
        } catch (const LuaError& e) {
            return e.Message();
        }
        return "";
    }
};

struct Helper {};

TEST(Binder, MemberQueriesFindOnlyRegisteredMembers) {
    Fixture f;
    lua_State* L = f.env.State();
    const lua::ClassInfo* counter = lua::FindClass(L, "velko.Counter");
    const lua::ClassInfo* leaf = lua::FindClass(L, "test.Leaf");
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(lua::FindClass(L, "velko.Nothing"), nullptr);

    struct Case {
        const lua::ClassInfo* cls;
        const char* name;
        bool isStatic;
        bool isMethod;
    };
    // Rows with both flags false are names that must answer neither query. Shout is one of them at
    // first, because its extension is registered only after the loop.
    const Case cases[] = {
        {counter, "Describe", true, false}, {counter, "Add", false, true},     {counter, "MAX", false, false},
        {counter, "value", false, false},   {leaf, "Family", true, false},     {leaf, "Kind", false, true},
        {leaf, "Shout", false, false},      {counter, "Secret", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lua::HasStatic(*c.cls, c.name), c.isStatic) << c.name;
        EXPECT_EQ(lua::HasMethod(*c.cls, c.name), c.isMethod) << c.name;
    }
    // leaf is not looked up again, so a ClassInfo pointer obtained earlier has to reflect members
    // registered later.
    luatest::RegisterNodeExtensions(f.env);
    EXPECT_TRUE(lua::HasMethod(*leaf, "Shout")) << "an extension on the base shows on the derived class";
}

TEST(Binder, CallStaticByNameWithLuaValues) {
    Fixture f;
    // The script passes neither the lua_State nor a count: L is supplied by the binder and
    // lua::Args takes whatever follows the two strings. For Describe with 2.5 args.Count() is 1,
    // for Family it is 0.
    lua::Class<Helper>(f.env, "Helper")
        .Static("Call", [](lua_State* L, const std::string& cls, const std::string& name, lua::Args args) {
            const lua::ClassInfo* c = lua::FindClass(L, cls);
            // The C++ exception crosses into Lua as an error, and its text is what ErrorOf finds
            // further down.
            if (!c || !lua::HasStatic(*c, name)) throw std::invalid_argument("no static " + cls + "." + name);
            // CallStatic takes its arguments from the top of the stack, so they are copied there
            // in order. Its result is then read at index -1.
            for (int i = 0; i < args.Count(); ++i) lua_pushvalue(L, args.Index(i));
            lua::CallStatic(L, *c, name, args.Count());
            return lua::Check<std::string>(L, -1);
        });
    f.env.DoString("a = Helper.Call('velko.Counter', 'Describe', 2.5) b = Helper.Call('test.Leaf', 'Family')");
    EXPECT_EQ(f.env.Get<std::string>("a"), "float");
    EXPECT_EQ(f.env.Get<std::string>("b"), "nodes");
    // Add is registered as a method, so HasStatic rejects it before any call is made.
    EXPECT_NE(f.ErrorOf("Helper.Call('velko.Counter', 'Add', 1)").find("no static velko.Counter.Add"),
              std::string::npos);
    // Describe passes the HasStatic check, but no overload accepts a boolean, so this error comes
    // from the call itself.
    EXPECT_NE(f.ErrorOf("Helper.Call('velko.Counter', 'Describe', true)").find("no overload"), std::string::npos);
}

TEST(Binder, ClassOfObjectsAndClassTables) {
    Fixture f;
    lua_State* L = f.env.State();
    f.env.DoString("n = world:Make('x', 'leaf')");
    lua_getglobal(L, "n");
    lua_getglobal(L, "velko");
    lua_getfield(L, -1, "Counter");
    // The stack holds n, velko and Counter from bottom to top, so -3 is an object, -1 a class
    // table and -2 a plain namespace table, which has no class.
    EXPECT_EQ(lua::ClassOf(L, -3)->name, "test.Leaf");
    EXPECT_EQ(lua::ClassOf(L, -1)->name, "velko.Counter");
    EXPECT_EQ(lua::ClassOf(L, -2), nullptr);
    lua_settop(L, 0);
}

TEST(Binder, RegistrationMistakesThrow) {
    Fixture f;
    struct Other {};
    // Counter is already registered as velko.Counter, and a C++ type may have only one Lua name.
    EXPECT_THROW(lua::Class<luatest::Counter>(f.env, "velko.Counter2"), std::logic_error);
    // The reverse also holds: a name in use cannot be given to a second type.
    EXPECT_THROW(lua::Class<Other>(f.env, "velko.Counter"), std::logic_error);
    // Without a name the class can only be reopened, and Other was never registered.
    EXPECT_THROW(lua::Class<Other>{f.env}, std::logic_error);
    // The unary plus turns the lambda into a raw function pointer. Adding a typed function under
    // the same name "R" is refused instead of becoming an overload.
    EXPECT_THROW(lua::Class<Helper>(f.env, "H")
                     .Static(
                         "R", +[](lua_State*) -> int { return 0; })
                     .Static("R", [] {}),
                 std::logic_error);
    // Reopening under the same name adds to the class.
    lua::Class<luatest::Counter>(f.env, "velko.Counter").Static("Extra", [] { return 1; });
    f.env.DoString("x = velko.Counter.Extra()");
    EXPECT_EQ(f.env.Get<int>("x"), 1);
}

struct Plain {
    int v = 3;
};

TEST(Binder, PlainObjectsCrossByValueOrSharedPointerOnly) {
    Fixture f;
    static Plain kept;
    lua::Class<Plain>(f.env, "Plain")
        .Property("v", &Plain::v)
        .Static("ByPointer", [] { return &kept; })
        .Static("ByValue", [] { return Plain{}; });
    // ByValue gives Lua its own object, so writing 4 to it leaves kept.v at 3.
    f.env.DoString("p = Plain.ByValue() p.v = 4");
    EXPECT_EQ(f.env.Get<int>("p.v"), 4);
    EXPECT_EQ(kept.v, 3);
    // Registering ByPointer is accepted; the raw pointer is refused only when the function is
    // called.
    EXPECT_NE(f.ErrorOf("Plain.ByPointer()").find("Plain is held by shared ownership"), std::string::npos);
}

struct Made : engine::Object {
    explicit Made(std::string n) { SetName(std::move(n)); }
};

TEST(Binder, EngineObjectsMadeInLuaAreSharedAndStillReadDestroyed) {
    Fixture f;
    std::shared_ptr<Made> kept;
    lua::Class<Made, engine::Object>(f.env, "test.Made")
        .Ctor<std::string>()
        .Static("Keep", [&](std::shared_ptr<Made> m) { kept = std::move(m); });
    f.env.DoString("m = test.Made('made') test.Made.Keep(m)");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetName(), "made");
    // The memory stays valid through kept and m. Only the destroyed state changes, and that is
    // enough for IsNull to be true and for member access to raise.
    kept->MarkDestroyed();
    f.env.DoString("gone = engine.IsNull(m)");
    EXPECT_TRUE(f.env.Get<bool>("gone"));
    EXPECT_NE(f.ErrorOf("return m.name").find("object destroyed"), std::string::npos);
}

TEST(Binder, PushingFromCppKeepsIdentity) {
    Fixture f;
    luatest::Node* n = f.world->Make("same", "node");
    // A raw pointer and a Ref to the same node must give the same Lua value. rawequal is used so
    // that an __eq metamethod cannot hide two separate wrappers.
    f.env.Set("a", n);
    f.env.Set("b", engine::Ref<luatest::Node>(n));
    f.env.DoString("same = rawequal(a, b) and a == world:Find('same')");
    EXPECT_TRUE(f.env.Get<bool>("same"));
    EXPECT_EQ(f.env.Get<luatest::Node*>("a"), n);
    f.world->Destroy(n);
    // After Destroy a Ref reads back as null, while asking for a raw pointer throws.
    EXPECT_EQ(f.env.Get<engine::Ref<luatest::Node>>("a"), nullptr);
    EXPECT_THROW(f.env.Get<luatest::Node*>("a"), LuaError);
}

struct Outer {
    struct Inner {
        static int Seven() { return 7; }
    };
    static int One() { return 1; }
};

TEST(Binder, NestedClassesInEitherOrder) {
    Fixture f;
    // Inner and Mode are registered before Outer, so velko.Outer has to exist as a table first and
    // keep both entries when it becomes a class.
    lua::Class<Outer::Inner>(f.env, "velko.Outer.Inner").Static("Seven", &Outer::Inner::Seven);
    lua::Enum<luatest::Counter::Mode>(f.env, "velko.Outer.Mode", {{"Fast", luatest::Counter::Mode::Fast}});
    lua::Class<Outer>(f.env, "velko.Outer").Static("One", &Outer::One);
    // One gives 1 and Seven gives 7, so the enum value Fast has to arrive as the number 5 to reach
    // 13.
    f.env.DoString("r = velko.Outer.One() + velko.Outer.Inner.Seven() + velko.Outer.Mode.Fast");
    EXPECT_EQ(f.env.Get<int>("r"), 13);
}

TEST(Binder, DebugConsoleFromLua) {
    // The capture is created before the fixture, so it is in place before the script logs.
    engine::LogCapture log;
    Fixture f;
    f.env.DoString("engine.Debug.Log('hello', 1) engine.Debug.LogWarning(2.5) engine.Debug.LogError(nil)");
    EXPECT_EQ(log.Count(engine::LogType::Log, "hello"), 1u);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "2.5"), 1u);
    EXPECT_EQ(log.Count(engine::LogType::Error, "nil"), 1u);
}

}  // namespace
