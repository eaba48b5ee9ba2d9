/*
 * Empties the shared caches of the container classes on each scene load, and turns type names into
 * short or readable text. Helper::Startup creates the component whose OnSceneLoaded calls
 * Helper::Cleanup; scripts can call Cleanup directly too.
 */
#include "client/core/utility/CustomDataStructHelper.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "client/core/utility/BetterDelegate.h"
#include "client/core/utility/BetterStringBuilder.h"
#include "client/core/utility/ObjPool.h"
#include "client/core/utility/ValueObject.h"

namespace CustomDataStruct {

// Replaces the base creation step, so mInstance is not set and Init is not run here; Instance()
// fills the slot.
void CustomDataStructHelper::OnCreate() { engine::DontDestroyOnLoad(GetSceneObject()); }

void CustomDataStructHelper::OnSceneLoaded(const engine::Scene& /*scene*/) { Helper::Cleanup(); }

void Helper::Startup() { CustomDataStructHelper::Instance()->Startup(); }

void Helper::Cleanup() {
    BetterDelegate::Cleanup();
    BetterStringBuilder::Cleanup();
    ValueObject::Cleanup();
    ObjPoolBase::Cleanup();
}

// Splits at commas, drops assembly details and joins the rest without commas: "A[[B, mscorlib,
// Version=4, PublicKeyToken=x]]" gives "A[[B]]".
std::string Helper::HandleTypeFullName(std::string_view name) {
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = name.find(',', start);
        const std::string_view part =
            name.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        const auto has = [&](std::string_view word) { return part.find(word) != std::string_view::npos; };
        if (!(has("Assembly") || has("mscorlib") || has("Version") || has("Culture"))) {
            if (has("PublicKeyToken")) {
                // Only the closing brackets of a nested name survive.
                const std::size_t bracket = part.find(']');
                if (bracket != std::string_view::npos) out += part.substr(bracket);
            } else {
                out += part;
            }
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

std::string Helper::TypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns malloc memory, hence std::free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     &std::free);
    // Falls back to the raw name if demangling fails.
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace CustomDataStruct
