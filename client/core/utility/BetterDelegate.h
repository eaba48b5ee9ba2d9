#pragma once
// Pooled callback wrappers: a DelegateAction holds a callback with zero to three parameters and the arguments to
// call it with, so a deferred call needs no fresh closure. Each wrapper kind (parameter list) keeps up to
// MaxPooled free wrappers; BetterDelegate::Cleanup empties every kind's free list. Native only: Lua cannot build
// these delegates. The pools are thread-safe; a wrapper itself is not.

#include <any>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace CustomDataStruct {

template <class... Args>
class DelegateAction {
    static_assert(sizeof...(Args) <= 3, "DelegateAction takes zero to three parameters");

public:
    std::function<void(Args...)> action;
    std::tuple<Args...> args;

    // Calls the callback with the bound arguments; nothing when it is empty.
    void Invoke() const {
        if (action) std::apply(action, args);
    }
};

class BetterDelegate {
public:
    // Free wrappers kept per kind; one released beyond this is dropped.
    static constexpr std::size_t MaxPooled = 100;

    template <class... Args>
    using ActionPtr = std::shared_ptr<DelegateAction<Args...>>;

    // A wrapper from the kind's pool (or a new one) holding action and args; the kind follows the arguments.
    template <class... Args>
    static ActionPtr<Args...> GetAction(std::type_identity_t<std::function<void(Args...)>> action, Args... args) {
        ActionPtr<Args...> wrapper = Kind<Args...>::Take();
        wrapper->action = std::move(action);
        wrapper->args = std::tuple<Args...>(std::move(args)...);
        return wrapper;
    }

    // The same with loosely typed arguments, as a script bridge hands them over: a count or type that does not
    // fit the callback is logged ("... signature not match!" and "... params are : ...") and answers null.
    template <class... Args>
    static ActionPtr<Args...> GetAction(std::type_identity_t<std::function<void(Args...)>> action,
                                        std::span<const std::any> args) {
        if (args.size() != sizeof...(Args) || !TypesMatch<Args...>(args, std::index_sequence_for<Args...>{})) {
            ReportMismatch(typeid(std::function<void(Args...)>), args);
            return nullptr;
        }
        return BuildFromAny<Args...>(std::move(action), args, std::index_sequence_for<Args...>{});
    }

    // Back to its kind's pool while fewer than MaxPooled are free; the callback and arguments are dropped.
    template <class... Args>
    static void Release(ActionPtr<Args...> wrapper) {
        if (wrapper) Kind<Args...>::Give(std::move(wrapper));
    }

    template <class... Args>
    static std::size_t PooledCount() {
        return Kind<Args...>::Count();
    }

    // Empties the free list of every registered kind and clears the registry.
    static void Cleanup();

private:
    // The registry of kinds: each entry empties one kind's free list.
    static void Register(void (*cleanup)(), bool& registered);
    static void ReportMismatch(const std::type_info& delegateType, std::span<const std::any> args);

    template <class... Args, std::size_t... I>
    static bool TypesMatch(std::span<const std::any> args, std::index_sequence<I...>) {
        return ((args[I].type() == typeid(Args)) && ...);
    }
    template <class... Args, std::size_t... I>
    static ActionPtr<Args...> BuildFromAny(std::function<void(Args...)> action, std::span<const std::any> args,
                                           std::index_sequence<I...>) {
        return GetAction<Args...>(std::move(action), std::any_cast<Args>(args[I])...);
    }

    template <class... Args>
    struct Kind {
        std::mutex mutex;
        std::deque<ActionPtr<Args...>> free;
        // Guarded by the registry's lock.
        bool registered = false;

        static Kind& Get() {
            static Kind kind;
            return kind;
        }
        static ActionPtr<Args...> Take() {
            Kind& k = Get();
            {
                std::lock_guard lock(k.mutex);
                if (!k.free.empty()) {
                    ActionPtr<Args...> w = std::move(k.free.front());
                    k.free.pop_front();
                    return w;
                }
            }
            return std::make_shared<DelegateAction<Args...>>();
        }
        static void Give(ActionPtr<Args...> w) {
            w->action = nullptr;
            w->args = std::tuple<Args...>();
            Kind& k = Get();
            // Registered before the kind's own lock is taken: Cleanup holds the registry lock while it takes
            // each kind's lock, so the two are never taken the other way round.
            Register(&Kind::Clear, k.registered);
            std::lock_guard lock(k.mutex);
            if (k.free.size() < MaxPooled) k.free.push_back(std::move(w));
        }
        static std::size_t Count() {
            Kind& k = Get();
            std::lock_guard lock(k.mutex);
            return k.free.size();
        }
        static void Clear() {
            Kind& k = Get();
            std::lock_guard lock(k.mutex);
            k.free.clear();
            k.registered = false;
        }
    };
};

}  // namespace CustomDataStruct
