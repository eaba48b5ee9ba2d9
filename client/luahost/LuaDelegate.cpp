/*
 * Calls reach the invoker by two paths. Invoke takes Lua values and converts them to the parameter
 * types, while ToCallback wraps the invoker for the messenger and builds the values from native
 * argument pointers. Both take the parameter list from the delegate type.
 */
#include "client/luahost/LuaDelegate.h"

#include <stdexcept>

namespace velko {

namespace {

bool SameRef(const engine::LuaRef& a, const engine::LuaRef& b) {
    return (a.IsEmpty() && b.IsEmpty()) || a.RawEquals(b);
}

}  // namespace

// An identity of another class fails the cast and is unequal. The type takes part too, so one
// function wrapped as two different delegate types gives two distinct identities.
bool LuaDelegate::Identity::Equals(const CallbackIdentity& other) const {
    const auto* o = dynamic_cast<const Identity*>(&other);
    return o && SameType(type, o->type) && method == o->method && SameRef(function, o->function) &&
           SameRef(target, o->target);
}

LuaDelegate::LuaDelegate(LuaTypePtr type, Invoker invoker, std::shared_ptr<const Identity> identity)
    : m_type(std::move(type)), m_invoker(std::move(invoker)), m_identity(std::move(identity)) {
    // Tests the members because the parameters have already been moved from.
    if (!m_type || !m_type->IsDelegate()) {
        throw std::invalid_argument((m_type ? m_type->Name() : std::string("nil")) + " is not a delegate type");
    }
    if (!m_invoker || !m_identity) throw std::invalid_argument("a delegate needs something to call");
}

void LuaDelegate::Invoke(const std::vector<LuaValue>& args) const {
    const auto& params = m_type->GenericArguments();
    if (args.size() != params.size()) {
        throw InvalidCastError(m_type->Name() + ": parameter count mismatch, " + std::to_string(params.size()) +
                               " expected, got " + std::to_string(args.size()));
    }
    // All arguments are converted before the call, so a mismatch in the last one means that
    // nothing has run.
    std::vector<LuaValue> stored;
    stored.reserve(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) stored.push_back(StoreAs(*params[i], args[i]));
    m_invoker(stored);
}

std::shared_ptr<const CallbackSignature> LuaDelegate::SignatureOf(const LuaType& delegateType) {
    if (!delegateType.IsDelegate()) throw std::invalid_argument(delegateType.Name() + " is not a delegate type");
    auto signature = std::make_shared<CallbackSignature>();
    signature->action = delegateType.GetKind() == LuaType::Kind::Action;
    for (const LuaTypePtr& p : delegateType.GenericArguments()) signature->argTypes.push_back(p->NativeType());
    signature->name = delegateType.Name();
    return signature;
}

AnyCallback LuaDelegate::ToCallback() const {
    std::shared_ptr<const CallbackSignature> signature = SignatureOf(*m_type);
    // Copied out before the signature is moved into the callback below.
    std::vector<std::type_index> types = signature->argTypes;
    return AnyCallback(std::move(signature), m_identity,
                       [types = std::move(types), invoker = m_invoker](const void* const* args) {
                           std::vector<LuaValue> values;
                           values.reserve(types.size());
                           for (std::size_t i = 0; i < types.size(); ++i) values.push_back(FromNative(types[i], args[i]));
                           invoker(values);
                       });
}

}  // namespace velko
