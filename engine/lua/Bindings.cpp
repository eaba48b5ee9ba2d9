/*
 * Exposes the engine's basic types to Lua: the null test, objects, logging and the math values.
 * RegisterBaseBindings is the entry point and calls one Bind function per math type; the three
 * vector types first pass through BindVector for the members they have in common. Math types are
 * registered by value, Object and Debug without that flag. Lambdas stand where an overload must be
 * chosen, a constant read or a result reshaped.
 */
#include "engine/lua/Bindings.h"

#include "engine/base/Debug.h"
#include "engine/base/Maths.h"
#include "engine/base/Object.h"
#include "engine/lua/Class.h"

namespace engine::lua {

namespace {

// Lets scripts test for an object that is gone. Lua never finds a userdata equal to nil, so a
// plain comparison would miss a box whose object is no longer alive.
int IsNull(lua_State* L) {
    bool none = true;
    // Lua numbers an absent argument -1 and nil 0, so one comparison catches both and leaves none
    // at true.
    if (lua_type(L, 1) > LUA_TNIL) {
        const detail::Box* box = detail::ToBox(L, 1);
        // A value without a box, such as a number or a plain table, is not null; a box counts as
        // null once its object is not alive.
        none = box && !box->Alive();
    }
    lua_pushboolean(L, none ? 1 : 0);
    // Tells Lua that one result, the boolean, is on the stack.
    return 1;
}

// Any Lua value as console text, as tostring gives it.
std::string Text(const Args& args) {
    // Needed because the code below reads the first argument. Further arguments are ignored, so
    // Log("a", "b") prints only a.
    if (args.Count() == 0) return "";
    lua_State* L = args.State();
    std::size_t n = 0;
    // Pushes the converted string and honours __tostring, so bound vectors print through their own
    // ToString.
    const char* s = luaL_tolstring(L, args.Index(0), &n);
    // Copied before the pop, after which Lua may collect the string. Passing the length keeps
    // embedded zero bytes.
    std::string out(s, n);
    lua_pop(L, 1);
    return out;
}

// Members every vector type shares.
template <class V>
void BindVector(Class<V>& c) {
    // Each V must offer all of these members under the same names. Vector3 has both a member and a
    // static Normalize and Scale, so the lambdas say which one is meant. __mul is bound twice
    // because Lua may have the number on either side: v * 2 and 2 * v both work.
    c.Ctor()
        .ReadOnly("magnitude", &V::magnitude)
        .ReadOnly("sqrMagnitude", &V::sqrMagnitude)
        .ReadOnly("normalized", [](const V& v) { return v.normalized(); })
        .Method("Normalize", [](V& v) { v.Normalize(); })
        .Static("Dot", [](V a, V b) { return V::Dot(a, b); })
        .Static("Distance", [](V a, V b) { return V::Distance(a, b); })
        .Static("Lerp", [](V a, V b, float t) { return V::Lerp(a, b, t); })
        .Static("LerpUnclamped", [](V a, V b, float t) { return V::LerpUnclamped(a, b, t); })
        .Static("MoveTowards", [](V a, V b, float d) { return V::MoveTowards(a, b, d); })
        .Static("Scale", [](V a, V b) { return V::Scale(a, b); })
        .Static("Min", [](V a, V b) { return V::Min(a, b); })
        .Static("Max", [](V a, V b) { return V::Max(a, b); })
        .StaticReadOnly("zero", [] { return V::zero; })
        .StaticReadOnly("one", [] { return V::one; })
        .Meta("__add", [](V a, V b) { return a + b; })
        .Meta("__sub", [](V a, V b) { return a - b; })
        .Meta("__mul", [](V a, float s) { return a * s; })
        .Meta("__mul", [](float s, V a) { return s * a; })
        .Meta("__div", [](V a, float s) { return a / s; })
        .Meta("__unm", [](V a) { return -a; })
        .Equality()
        .ToString([](const V& v) { return v.ToString(); })
        .Method("ToString", [](const V& v) { return v.ToString(); })
        .Method("ToString", [](const V& v, const std::string& spec) { return v.ToString(spec.c_str()); });
}

void BindVector2(LuaEnv& env) {
    // The registration is held in a named variable because BindVector and the chain below add to
    // the same class.
    Class<Vector2> c(env, "engine.Vector2", ByValue);
    BindVector(c);
    // Adds to the empty constructor from BindVector. Both components are required, as no defaults
    // are given. The extra __mul and __div overloads take two vectors, beside the shared ones that
    // take a number.
    c.Ctor<float, float>()
        .Property("x", &Vector2::x)
        .Property("y", &Vector2::y)
        .Method("Set", &Vector2::Set)
        .Static("Angle", &Vector2::Angle)
        .Static("SignedAngle", &Vector2::SignedAngle)
        .Static("ClampMagnitude", &Vector2::ClampMagnitude)
        .Static("Perpendicular", [](Vector2 v) { return Vector2::Perpendicular(v); })
        .Static("Reflect", &Vector2::Reflect)
        .StaticReadOnly("up", [] { return Vector2::up; })
        .StaticReadOnly("down", [] { return Vector2::down; })
        .StaticReadOnly("left", [] { return Vector2::left; })
        .StaticReadOnly("right", [] { return Vector2::right; })
        .Meta("__mul", [](Vector2 a, Vector2 b) { return a * b; })
        .Meta("__div", [](Vector2 a, Vector2 b) { return a / b; });
}

// Adds what only three dimensions have, such as Cross, the spherical interpolations and the
// projections, to the shared vector members.
void BindVector3(LuaEnv& env) {
    Class<Vector3> c(env, "engine.Vector3", ByValue);
    BindVector(c);
    // Defaults fill parameters from the end, so engine.Vector3(1, 2) gets z = 0. In SmoothDamp
    // they stand for maxSpeed and deltaTime: infinity switches the speed limit off, and a script
    // that leaves out deltaTime gets a fixed step of 0.02 whatever the real frame time, so it
    // should pass its own when frames vary.
    c.Ctor<float, float, float>(Defaults(0.0f))
        .Property("x", &Vector3::x)
        .Property("y", &Vector3::y)
        .Property("z", &Vector3::z)
        .Method("Set", &Vector3::Set)
        .Static("Cross", [](Vector3 a, Vector3 b) { return Vector3::Cross(a, b); })
        .Static("Slerp", &Vector3::Slerp)
        .Static("SlerpUnclamped", &Vector3::SlerpUnclamped)
        // currentVelocity is a Vector3 the call updates in place.
        .Static("SmoothDamp", &Vector3::SmoothDamp, Defaults(Mathf::Infinity, 0.02f))
        .Static("Project", &Vector3::Project)
        .Static("ProjectOnPlane", &Vector3::ProjectOnPlane)
        .Static("Reflect", [](Vector3 d, Vector3 n) { return Vector3::Reflect(d, n); })
        .Static("Angle", &Vector3::Angle)
        .Static("SignedAngle", &Vector3::SignedAngle)
        .Static("ClampMagnitude", &Vector3::ClampMagnitude)
        .StaticReadOnly("up", [] { return Vector3::up; })
        .StaticReadOnly("down", [] { return Vector3::down; })
        .StaticReadOnly("left", [] { return Vector3::left; })
        .StaticReadOnly("right", [] { return Vector3::right; })
        .StaticReadOnly("forward", [] { return Vector3::forward; })
        .StaticReadOnly("back", [] { return Vector3::back; })
        .StaticReadOnly("positiveInfinity", [] { return Vector3::positiveInfinity; })
        .StaticReadOnly("negativeInfinity", [] { return Vector3::negativeInfinity; });
}

// Beyond the shared members, a Vector4 needs only its components, its constructor and Set.
void BindVector4(LuaEnv& env) {
    Class<Vector4> c(env, "engine.Vector4", ByValue);
    BindVector(c);
    // Two defaults cover z and w: engine.Vector4(1, 2) is (1, 2, 0, 0), while x and y must be
    // given.
    c.Ctor<float, float, float, float>(Defaults(0.0f, 0.0f))
        .Property("x", &Vector4::x)
        .Property("y", &Vector4::y)
        .Property("z", &Vector4::z)
        .Property("w", &Vector4::w)
        .Method("Set", &Vector4::Set);
}

void BindQuaternion(LuaEnv& env) {
    // Does not go through BindVector, as a quaternion lacks the vector arithmetic and constants
    // bound there. __mul has two overloads, picked by the right operand: another quaternion
    // combines the rotations, a Vector3 is rotated. Where an up vector is left out, Vector3::up is
    // used.
    Class<Quaternion>(env, "engine.Quaternion", ByValue)
        .Ctor()
        .Ctor<float, float, float, float>()
        .Property("x", &Quaternion::x)
        .Property("y", &Quaternion::y)
        .Property("z", &Quaternion::z)
        .Property("w", &Quaternion::w)
        .Property("eulerAngles", &Quaternion::eulerAngles, &Quaternion::SetEulerAngles)
        .ReadOnly("normalized", &Quaternion::normalized)
        .Method("Normalize", [](Quaternion& q) { q.Normalize(); })
        .Method("Set", [](Quaternion& q, float x, float y, float z, float w) { q = Quaternion(x, y, z, w); })
        .Method("SetLookRotation", &Quaternion::SetLookRotation, Defaults(Vector3::up))
        .Method("SetFromToRotation", &Quaternion::SetFromToRotation)
        .Method("ToAngleAxis",
                [](const Quaternion& q) {
                    // The C++ method writes its results through reference arguments, so these
                    // locals receive them.
                    float angle = 0;
                    Vector3 axis;
                    q.ToAngleAxis(angle, axis);
                    // The order is what scripts see: the angle first, then the axis.
                    return std::tuple(angle, axis);
                })
        .StaticReadOnly("identity", [] { return Quaternion::identity; })
        .Static("Euler", [](float x, float y, float z) { return Quaternion::Euler(x, y, z); })
        .Static("Euler", [](Vector3 v) { return Quaternion::Euler(v); })
        .Static("AngleAxis", &Quaternion::AngleAxis)
        .Static("LookRotation", &Quaternion::LookRotation, Defaults(Vector3::up))
        .Static("FromToRotation", &Quaternion::FromToRotation)
        .Static("Slerp", &Quaternion::Slerp)
        .Static("SlerpUnclamped", &Quaternion::SlerpUnclamped)
        .Static("Lerp", &Quaternion::Lerp)
        .Static("LerpUnclamped", &Quaternion::LerpUnclamped)
        .Static("RotateTowards", &Quaternion::RotateTowards)
        .Static("Inverse", &Quaternion::Inverse)
        .Static("Dot", [](Quaternion a, Quaternion b) { return Quaternion::Dot(a, b); })
        .Static("Angle", &Quaternion::Angle)
        .Static("Normalize", [](Quaternion q) { return Quaternion::Normalize(q); })
        .Meta("__mul", [](Quaternion a, Quaternion b) { return a * b; })
        .Meta("__mul", [](Quaternion q, Vector3 v) { return q * v; })
        .Equality()
        .ToString([](const Quaternion& q) { return q.ToString(); });
}

void BindColor(LuaEnv& env) {
    // The single default is alpha, so engine.Color(1, 0, 0) is opaque red. Both spellings, gray
    // and grey, are bound. __mul accepts another colour or a number on either side, whereas __div
    // takes only a number on the right.
    Class<Color>(env, "engine.Color", ByValue)
        .Ctor()
        .Ctor<float, float, float, float>(Defaults(1.0f))
        .Property("r", &Color::r)
        .Property("g", &Color::g)
        .Property("b", &Color::b)
        .Property("a", &Color::a)
        .ReadOnly("grayscale", &Color::grayscale)
        .ReadOnly("maxColorComponent", &Color::maxColorComponent)
        .ReadOnly("linear", &Color::linear)
        .ReadOnly("gamma", &Color::gamma)
        .StaticReadOnly("red", [] { return Color::red; })
        .StaticReadOnly("green", [] { return Color::green; })
        .StaticReadOnly("blue", [] { return Color::blue; })
        .StaticReadOnly("white", [] { return Color::white; })
        .StaticReadOnly("black", [] { return Color::black; })
        .StaticReadOnly("yellow", [] { return Color::yellow; })
        .StaticReadOnly("cyan", [] { return Color::cyan; })
        .StaticReadOnly("magenta", [] { return Color::magenta; })
        .StaticReadOnly("gray", [] { return Color::gray; })
        .StaticReadOnly("grey", [] { return Color::grey; })
        .StaticReadOnly("clear", [] { return Color::clear; })
        .Static("Lerp", [](Color a, Color b, float t) { return Color::Lerp(a, b, t); })
        .Static("LerpUnclamped", [](Color a, Color b, float t) { return Color::LerpUnclamped(a, b, t); })
        .Static("HSVToRGB", &Color::HSVToRGB)
        .Static("RGBToHSV", &Color::RGBToHSV)  // h, s, v as results
        .Meta("__add", [](Color a, Color b) { return a + b; })
        .Meta("__sub", [](Color a, Color b) { return a - b; })
        .Meta("__mul", [](Color a, Color b) { return a * b; })
        .Meta("__mul", [](Color a, float s) { return a * s; })
        .Meta("__mul", [](float s, Color a) { return s * a; })
        .Meta("__div", [](Color a, float s) { return a / s; })
        .Equality()
        .ToString([](const Color& c) { return c.ToString(); });
}

void BindRect(LuaEnv& env) {
    // Has three constructors: empty, four numbers, or two Vector2 values. The edges, position,
    // size and center are getter and setter pairs rather than stored fields; min and max have only
    // a getter. Contains and Overlaps may omit their last argument, which is then false.
    Class<Rect>(env, "engine.Rect", ByValue)
        .Ctor()
        .Ctor<float, float, float, float>()
        .Ctor<Vector2, Vector2>()
        .Property("x", &Rect::x)
        .Property("y", &Rect::y)
        .Property("width", &Rect::width)
        .Property("height", &Rect::height)
        .Property("xMin", &Rect::xMin, &Rect::SetXMin)
        .Property("xMax", &Rect::xMax, &Rect::SetXMax)
        .Property("yMin", &Rect::yMin, &Rect::SetYMin)
        .Property("yMax", &Rect::yMax, &Rect::SetYMax)
        .Property("position", &Rect::position, &Rect::SetPosition)
        .Property("size", &Rect::size, &Rect::SetSize)
        .Property("center", &Rect::center, &Rect::SetCenter)
        .ReadOnly("min", &Rect::min)
        .ReadOnly("max", &Rect::max)
        .Method("Set", &Rect::Set)
        .Method("Contains", &Rect::Contains, Defaults(false))
        .Method("Overlaps", &Rect::Overlaps, Defaults(false))
        .StaticReadOnly("zero", [] { return Rect::zero; })
        .Static("MinMaxRect", [](float a, float b, float c, float d) { return Rect::MinMaxRect(a, b, c, d); })
        .Static("NormalizedToPoint", &Rect::NormalizedToPoint)
        .Static("PointToNormalized", &Rect::PointToNormalized)
        .Equality()
        .ToString([](const Rect& r) { return r.ToString(); });
}

}  // namespace

// Binds everything here to one VM, which must be open. The vectors are registered ahead of
// Quaternion and Rect, whose functions take and return them.
void RegisterBaseBindings(LuaEnv& env) {
    lua_State* L = env.State();
    // Checked first, since each step below would otherwise work on a null state.
    if (!L) throw std::logic_error("RegisterBaseBindings: the Lua VM is closed");

    // Leaves the engine table on the stack. Pushing the function puts the table at -2, and
    // lua_setfield removes the function again, so a single pop restores the stack.
    detail::PushPath(L, "engine");
    lua_pushcfunction(L, &IsNull);
    lua_setfield(L, -2, "IsNull");
    lua_pop(L, 1);

    // name goes through GetName and SetName, so a script's assignment takes the same path as C++
    // code. No constructor is bound here.
    Class<Object>(env, "engine.Object")
        .Property(
            "name", [](const Object& o) { return o.GetName(); }, [](Object& o, std::string n) { o.SetName(n); })
        .Method("GetInstanceID", &Object::GetInstanceID);

    // The VM itself, as LuaManager hands it out: opaque to scripts.
    Class<LuaEnv>(env, "engine.LuaEnv");

    // Each function takes the raw arguments instead of a string, so that a script can log a
    // number, nil or a bound value without converting it first.
    Class<Debug>(env, "engine.Debug")
        .Static("Log", [](Args a) { Debug::Log(Text(a)); })
        .Static("LogWarning", [](Args a) { Debug::LogWarning(Text(a)); })
        .Static("LogError", [](Args a) { Debug::LogError(Text(a)); });

    BindVector2(env);
    BindVector3(env);
    BindVector4(env);
    BindQuaternion(env);
    BindColor(env);
    BindRect(env);
}

}  // namespace engine::lua
