#pragma once
// The clean-up side of the pooled containers: Helper::Cleanup empties the caches of BetterDelegate,
// BetterStringBuilder, ValueObject and the object pools' list; CustomDataStructHelper runs it after every scene
// load once Helper::Startup has created it.

#include <string>
#include <string_view>
#include <typeinfo>

#include "client/core/utility/ComponentSingleton.h"

namespace CustomDataStruct {

// Kept across scene loads; cleans the pooled containers after each load. Its creation step only keeps the
// object, so Init never runs.
class CustomDataStructHelper : public ComponentSingleton<CustomDataStructHelper> {
public:
    static constexpr const char* ClassName = "CustomDataStructHelper";

    void OnCreate() override;
    void OnSceneLoaded(const engine::Scene& scene) override;
};

class Helper {
public:
    Helper() = delete;

    // Creates the kept CustomDataStructHelper (once).
    static void Startup();
    // BetterDelegate, BetterStringBuilder, ValueObject, then ObjPoolBase, in this order.
    static void Cleanup();
    // An assembly-qualified type name without its assembly, version, culture and key parts:
    // "A.B[[C.D, Asm, Version=1.0, Culture=neutral, PublicKeyToken=null]], Asm" -> "A.B[[C.D]]".
    static std::string HandleTypeFullName(std::string_view name);
    // A readable (demangled) name of a native type, for log lines.
    static std::string TypeName(const std::type_info& type);
};

}  // namespace CustomDataStruct
