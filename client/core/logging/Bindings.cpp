/*
 * Exposes logging to Lua by registering two classes on the given environment. Calls that take a
 * format gather their trailing Lua values with FormatValues, view them as a LogArgs span and pass
 * both to the Logger. The loop over ReportFieldNames turns each report context string into a
 * readable and writable static property, so scripts can fill in what report lines carry. The
 * second class binds the component that replays main-thread records and runs the report timer.
 */
#include "client/core/logging/Bindings.h"

#include <string>
#include <string_view>
#include <utility>

#include "client/core/LuaValues.h"
#include "client/core/logging/Logger.h"
#include "client/core/logging/LoggerHelper.h"
#include "engine/lua/Class.h"
#include "engine/scene/Component.h"

namespace velko {

using engine::lua::Args;
using engine::lua::Class;

void RegisterLoggingLua(engine::LuaEnv& env) {
    Class<Logger> c(env, "velko.Logger");
    // One argument is the plain form (no time, no formatting); any value after the format, even a single nil,
    // makes it the (format, args) form, which is time-prefixed.
    c.Static("Log",
             [](std::string_view format, Args args) {
                 if (args.Count() == 0) {
                     Logger::Log(format);
                     return;
                 }
                 // LogArgs is a span that owns nothing, so values must stay a named local until
                 // the call returns. The main-thread bindings below can do the same because the
                 // Logger finishes the text before returning.
                 const auto values = FormatValues(args);
                 Logger::Log(format, LogArgs(values));
             })
        .Static("LogError",
                [](std::string_view format, Args args) {
                    // No zero-argument branch is needed: an empty span leaves the format text
                    // untouched, braces included, and errors get no time prefix.
                    const auto values = FormatValues(args);
                    Logger::LogError(format, LogArgs(values));
                })
        .Static("LogToMainThread",
                [](std::string_view format, Args args) {
                    const auto values = FormatValues(args);
                    Logger::LogToMainThread(format, LogArgs(values));
                })
        .Static("LogErrorToMainThread",
                [](std::string_view format, Args args) {
                    const auto values = FormatValues(args);
                    Logger::LogErrorToMainThread(format, LogArgs(values));
                })
        .Static("Assert",
                [](bool condition, std::string_view format, Args args) {
                    const auto values = FormatValues(args);
                    Logger::Assert(condition, format, LogArgs(values));
                })
        .Static("LogStackTrace", [](std::string_view msg) { Logger::LogStackTrace(msg); })
        .Static("Watch", &Logger::Watch)
        .Static("LogWithTime", [](std::string_view msg, float startTime) { Logger::LogWithTime(msg, startTime); })
        .Static("GetUseTime", &Logger::GetUseTime)
        .Static("GetUseMemory", &Logger::GetUseMemory)
        .Static("CheckReportError", &Logger::CheckReportError);
    for (const ReportFieldName& f : ReportFieldNames) {
        // Captured by value, since both accessors run after this loop has ended.
        const ReportField field = f.field;
        c.StaticProperty(
            f.name, [field] { return Logger::Get(field); },
            [field](std::string value) { Logger::Set(field, std::move(value)); });
    }

    // Keeps the timer's "CheckReport" target registered with the component type.
    LoggerHelper::RegisterType();
    using LOG_TYPE = LoggerHelper::LOG_TYPE;
    // The type arrives as a plain int: 0 and 1 replay as LOG and LOG_ERR, while another value, say
    // 7, is queued but skipped at replay.
    Class<LoggerHelper, engine::Behaviour>(env, "velko.LoggerHelper")
        .StaticReadOnly("Instance", [] { return LoggerHelper::Instance(); })
        .Method("Startup", [](LoggerHelper& h) { h.Startup(); })
        .Method("LogToMainThread",
                [](LoggerHelper& h, int type, std::string msg) { h.LogToMainThread(type, std::move(msg)); })
        .Method("Dispose", [](LoggerHelper& h) { h.Dispose(); })
        .Method("DestroySelf", [](LoggerHelper& h) { h.DestroySelf(); })
        .Enum<LOG_TYPE>("LOG_TYPE", {{"LOG", LOG_TYPE::LOG}, {"LOG_ERR", LOG_TYPE::LOG_ERR}});
}

}  // namespace velko
