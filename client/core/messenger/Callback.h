#pragma once
// The messenger's listener types: Callback<> (no payload), Callback<T>, Callback<T,U>, Callback<T,U,V>.
//
// A Callback is a function plus an identity: copies share the identity, so the copy handed to AddListener is the
// one RemoveListener finds again. Every listener is stored type-erased (AnyCallback: signature, identity and an
// invoker over an array of argument pointers), so a listener built elsewhere - a Lua function wrapped by the
// binding layer - goes through the same signature check as a C++ one.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

// Listener signature: the payload types in order, the delegate family and the printed type name
// ("Callback<int,string>"). An Action<int> and a Callback<int> are different delegate types.
struct CallbackSignature {
    std::vector<std::type_index> argTypes;
    std::string name;
    bool action = false;  // an Action type (only Lua makes these listeners)

    bool operator==(const CallbackSignature& other) const {
        return argTypes == other.argTypes && action == other.action;
    }
};

// How a payload type is printed in signature names. Classes give their own name through a static
// `CallbackTypeName` constant.
template <class T>
struct CallbackArgName {
    static std::string Get() { return T::CallbackTypeName; }
};
template <> struct CallbackArgName<int> { static std::string Get() { return "int"; } };
template <> struct CallbackArgName<std::int64_t> { static std::string Get() { return "long"; } };
template <> struct CallbackArgName<float> { static std::string Get() { return "float"; } };
template <> struct CallbackArgName<double> { static std::string Get() { return "double"; } };
template <> struct CallbackArgName<bool> { static std::string Get() { return "bool"; } };
template <> struct CallbackArgName<std::string> { static std::string Get() { return "string"; } };

// The one signature object of Callback<Args...>.
template <class... Args>
const std::shared_ptr<const CallbackSignature>& CallbackSignatureOf() {
    static const std::shared_ptr<const CallbackSignature> signature = [] {
        auto s = std::make_shared<CallbackSignature>();
        s->argTypes = {std::type_index(typeid(Args))...};
        s->name = "Callback";
        if constexpr (sizeof...(Args) > 0) {
            std::string names;
            ((names += (names.empty() ? "" : ",") + CallbackArgName<Args>::Get()), ...);
            s->name += "<" + names + ">";
        }
        return std::shared_ptr<const CallbackSignature>(std::move(s));
    }();
    return signature;
}

// Identity of a listener for removal. The default compares by object; a Lua listener compares its function.
class CallbackIdentity {
public:
    virtual ~CallbackIdentity() = default;
    virtual bool Equals(const CallbackIdentity& other) const { return this == &other; }
};

// A listener of any signature. Empty when it has no invoker (a null delegate).
class AnyCallback {
public:
    // Receives one pointer per payload value, each pointing at a value of the signature's type at that position.
    using Invoker = std::function<void(const void* const* args)>;

    AnyCallback() = default;
    AnyCallback(std::shared_ptr<const CallbackSignature> signature, std::shared_ptr<const CallbackIdentity> identity,
                Invoker invoker)
        : m_signature(std::move(signature)), m_identity(std::move(identity)), m_invoker(std::move(invoker)) {}

    const std::shared_ptr<const CallbackSignature>& Signature() const { return m_signature; }
    bool IsEmpty() const { return !m_invoker; }
    void Invoke(const void* const* args) const { m_invoker(args); }

    // Same listener: same identity (two empty callbacks are the same).
    bool SameAs(const AnyCallback& other) const {
        if (!m_identity || !other.m_identity) return m_identity == other.m_identity;
        return m_identity->Equals(*other.m_identity);
    }

private:
    std::shared_ptr<const CallbackSignature> m_signature;
    std::shared_ptr<const CallbackIdentity> m_identity;
    Invoker m_invoker;
};

template <class... Args>
class Callback {
public:
    using Function = std::function<void(Args...)>;

    Callback() = default;
    Callback(std::nullptr_t) {}
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, Callback> && std::is_invocable_v<F&, Args...>)
    Callback(F&& f) : Callback(Function(std::forward<F>(f)), std::make_shared<CallbackIdentity>()) {}
    // For listeners whose identity is not the object itself (a wrapped Lua function).
    Callback(Function f, std::shared_ptr<const CallbackIdentity> identity)
        : m_function(f ? std::make_shared<const Function>(std::move(f)) : nullptr),
          m_identity(!m_function ? nullptr : identity ? std::move(identity) : std::make_shared<CallbackIdentity>()) {}

    explicit operator bool() const { return m_function != nullptr; }
    void operator()(Args... args) const { (*m_function)(std::forward<Args>(args)...); }
    bool operator==(const Callback& other) const { return Erase().SameAs(other.Erase()); }

    static const CallbackSignature& Signature() { return *CallbackSignatureOf<Args...>(); }

    AnyCallback Erase() const {
        if (!m_function) return AnyCallback(CallbackSignatureOf<Args...>(), nullptr, nullptr);
        return AnyCallback(CallbackSignatureOf<Args...>(), m_identity,
                           [f = m_function](const void* const* args) { Call(*f, args, std::index_sequence_for<Args...>()); });
    }

private:
    template <std::size_t... I>
    static void Call(const Function& f, [[maybe_unused]] const void* const* args, std::index_sequence<I...>) {
        f(*static_cast<const std::remove_cvref_t<Args>*>(args[I])...);
    }

    std::shared_ptr<const Function> m_function;
    std::shared_ptr<const CallbackIdentity> m_identity;
};
