/*
 * Keeps one process-wide list of cleanup functions, one per wrapper kind with pooled wrappers, and
 * logs argument mismatches. A kind registers when a wrapper is released to it; Cleanup runs the
 * list and empties it.
 */
#include "client/core/utility/BetterDelegate.h"

#include "client/core/utility/CustomDataStructHelper.h"
#include "engine/base/Debug.h"
#include "engine/base/Format.h"

namespace CustomDataStruct {

namespace {

struct KindRegistry {
    std::mutex mutex;
    std::vector<void (*)()> cleanups;
};

KindRegistry& Registry() {
    static KindRegistry registry;
    return registry;
}

}  // namespace

void BetterDelegate::Register(void (*cleanup)(), bool& registered) {
    KindRegistry& r = Registry();
    std::lock_guard lock(r.mutex);
    // Tested under the registry lock, so two threads releasing the first wrappers of a kind add
    // its cleanup once.
    if (registered) return;
    r.cleanups.push_back(cleanup);
    registered = true;
}

void BetterDelegate::Cleanup() {
    KindRegistry& r = Registry();
    std::lock_guard lock(r.mutex);
    // Each cleanup also resets its kind's registered flag, which lets that kind register again
    // later.
    for (void (*cleanup)() : r.cleanups) cleanup();
    r.cleanups.clear();
}

void BetterDelegate::ReportMismatch(const std::type_info& delegateType, std::span<const std::any> args) {
    const std::string name = Helper::TypeName(delegateType);
    engine::Debug::LogError(engine::Format("{0} signature not match!", name));
    std::string types;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Arguments holding an int and an empty any are listed as the int's type name, then
        // "null".
        if (i > 0) types += ", ";
        types += args[i].has_value() ? Helper::TypeName(args[i].type()) : std::string("null");
    }
    engine::Debug::LogError(engine::Format("{0} params are : ", name) + types);
}

}  // namespace CustomDataStruct
