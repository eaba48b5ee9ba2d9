/*
 * Writes log text to the engine console and turns errors into report lines that are uploaded in
 * batches. An error message gets the cached context prefix in BuildLine and enters a bounded queue
 * through AddError. The timer calls CheckReportError, which lets Flush join the queued lines into
 * one body and hand it to a worker thread for a blocking POST. One static ReportState holds the
 * queue, the context and the worker; canTakeError is false from the flush until the worker has
 * finished, so uploads never overlap.
 */
#include "client/core/logging/Logger.h"

#include <curl/curl.h>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <malloc.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "client/core/logging/LoggerHelper.h"
#include "client/core/utility/Setting.h"
#include "engine/base/Debug.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/SystemInfo.h"
#include "engine/runtime/Time.h"
#include "engine/web/WebCore.h"

namespace velko {

namespace {

// The context array is indexed by the enum value, so ReportFieldNames needs one entry per
// ReportField: a field added without a name would index past the end.
constexpr std::size_t ContextSize = ReportFieldNames.size();

// The other fields start empty, errorReportUri among them, so a flush before it is set discards
// its lines without an upload.
std::array<std::string, ContextSize> DefaultContext() {
    std::array<std::string, ContextSize> c;
    c[static_cast<std::size_t>(ReportField::sceneName)] = "Launch";
    c[static_cast<std::size_t>(ReportField::DEBUG_BUILD_VER)] = "PEL_ALPHA_1";
    c[static_cast<std::size_t>(ReportField::platChannel)] = "outnet";
    return c;
}

// Everything the report path shares between the callers of LogError (any thread), the main thread's timer and the
// upload worker. The lines, the drop count, the context and the body builder sit under one lock; the in-flight
// flag and the tick counter are atomics.
struct ReportState {
    std::mutex mutex;
    std::deque<std::string> errorList;
    std::size_t dropped = 0;
    std::array<std::string, ContextSize> context = DefaultContext();
    std::optional<std::string> device;  // model + "/" + id, read once
    // Everything of a report line before the message, rebuilt when the context changes; shared so that callers
    // build their lines outside the lock.
    std::shared_ptr<const std::string> linePrefix;
    std::string sb;

    std::atomic<bool> canTakeError{true};
    std::atomic<bool> isInit{false};
    std::atomic<int> counter{0};

    // The upload worker: started and joined on the main thread only.
    std::thread upload;
    std::atomic<bool> abortUpload{false};

    // Destroying a std::thread that is still joinable terminates the process, so the worker is
    // joined before the members go away.
    ~ReportState() { StopUpload(); }

    void JoinUpload() {
        if (upload.joinable()) upload.join();
    }
    void StopUpload() {
        // The order matters: the flag stays up until the worker has ended, so its progress
        // callback can see it, and is lowered afterwards because the next upload would otherwise
        // abort at once.
        abortUpload = true;
        JoinUpload();
        abortUpload = false;
    }
};

ReportState& State() {
    static ReportState state;
    return state;
}

// The frame clock (scaled seconds since start) and the local date-time as "YYYY-MM-DD HH:MM:SS".
float FrameTime() { return engine::Player::TryCurrent() ? engine::Time::GetTime() : 0.0f; }
std::string LocalNowText() {
    const engine::DateTime t = engine::Time::Now();
    return engine::Format("{0:D4}-{1:D2}-{2:D2} {3:D2}:{4:D2}:{5:D2}", t.year, t.month, t.day, t.hour, t.minute,
                          t.second);
}

std::string& ContextRef(ReportState& s, ReportField field) { return s.context[static_cast<std::size_t>(field)]; }

std::string FormatMessage(std::string_view format, LogArgs args) {
    // Without arguments the text is not parsed, so a message such as "bad {0}" comes out with its
    // braces intact.
    if (args.empty()) return std::string(format);
    return engine::FormatArgs(format, args);
}

// One blocking POST of the body as plain text; the outcome is not looked at (a failed upload only loses its lines).
// The upload trusts the web core's extra CA file too.
void PostReport(const std::string& uri, const std::string& body, const std::string& caFile,
                const std::atomic<bool>& abort) {
    CURL* curl = curl_easy_init();
    if (curl) {
        engine::WebCore::TrustCaFile(curl, caFile);
        curl_slist* headers = curl_slist_append(nullptr, "Content-Type: text/plain; charset=utf-8");
        // A header name with nothing after the colon removes the header curl would add itself;
        // larger posts then don't wait for a "100 Continue" answer.
        headers = curl_slist_append(headers, "Expect:");
        curl_easy_setopt(curl, CURLOPT_URL, uri.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // curl keeps this pointer without copying the data, so body must outlive
        // curl_easy_perform. The explicit size below keeps a zero byte in a message from cutting
        // the post short.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, Logger::UploadTimeoutSeconds);
        // Keeps curl from using signals for its time-outs, which is needed because this runs on a
        // worker thread.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION,
                         +[](char*, std::size_t size, std::size_t n, void*) -> std::size_t { return size * n; });
        // Lets Shutdown abort a hanging upload instead of waiting for the time-out.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&abort));
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION,
                         +[](void* p, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
                             // A non-zero return makes curl abort the transfer, so
                             // curl_easy_perform returns early and the worker can be joined.
                             return static_cast<std::atomic<bool>*>(p)->load() ? 1 : 0;
                         });
        curl_easy_perform(curl);
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
    }
}

// The in-flight flag is re-armed whatever happens, also when no upload can start.
void StartUpload(ReportState& s, std::string uri, std::string body) {
    // Assigning a new thread to one that is still joinable would terminate the process, so even a
    // finished worker has to be joined here.
    s.JoinUpload();  // the previous worker has re-armed the flag and is ending
    if (body.empty() || uri.empty()) {
        s.canTakeError = true;
        return;
    }
    static std::once_flag curlInit;
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    s.isInit = true;
    try {
        // The closure owns the address and the body while the worker runs. The CA file path is
        // read here, on the calling thread, and s outlives the worker because its destructor
        // joins.
        s.upload = std::thread([&s, uri = std::move(uri), body = std::move(body), caFile = engine::WebCore::CaFile()] {
            PostReport(uri, body, caFile, s.abortUpload);
            s.canTakeError = true;
        });
    } catch (const std::system_error&) {
        s.canTakeError = true;  // no thread: counts as a finished upload
    }
}

void Flush(ReportState& s) {
    std::string uri;
    std::string body;
    {
        std::lock_guard lock(s.mutex);
        // Returning here leaves the flag and the counter alone. No drop count can be left behind,
        // since AddError pushes a line right after each drop.
        if (s.errorList.empty()) return;
        s.canTakeError = false;
        s.counter = 0;
        s.sb.clear();
        // If 1200 lines arrive between two flushes, the body opens with a note of 200 dropped
        // lines, followed by the newest 1000.
        if (s.dropped > 0) {
            s.sb += engine::Format("report queue full: {0} older lines dropped | \n", s.dropped);
            s.dropped = 0;
        }
        for (const std::string& line : s.errorList) {
            s.sb += line;
            s.sb += " | \n";
        }
        s.errorList.clear();
        body = s.sb;
        uri = ContextRef(s, ReportField::errorReportUri);
    }
    // Called after the lock is released, so threads that log errors aren't held up while a worker
    // is joined and the next one started.
    StartUpload(s, std::move(uri), std::move(body));
}

void AddError(ReportState& s, std::string line) {
    if (line.empty()) return;
    std::lock_guard lock(s.mutex);
    if (s.errorList.size() >= Logger::MaxQueuedLines) {
        s.errorList.pop_front();
        ++s.dropped;
    }
    s.errorList.push_back(std::move(line));
}

// The caller must hold the lock. The returned reference is good until device is reset.
const std::string& DeviceText(ReportState& s) {
    if (!s.device) s.device = engine::SystemInfo::DeviceModel() + "/" + engine::SystemInfo::DeviceUniqueIdentifier();
    return *s.device;
}

// Caller holds the lock.
std::shared_ptr<const std::string> LinePrefixLocked(ReportState& s) {
    // A null pointer means the prefix is stale. A change drops the old string and a new one is
    // built, never edited in place, so a thread still copying the old prefix keeps valid text.
    if (!s.linePrefix) {
        auto at = [&](ReportField f) -> const std::string& { return s.context[static_cast<std::size_t>(f)]; };
        s.linePrefix = std::make_shared<const std::string>(engine::Format(
            "clientversion:{0} uid: {1} device:{2} ip:{3} platname:{4} platChannel:{5} scenename:{6} "
            "debug_build_ver:{7} \n ",
            at(ReportField::clientVerstion), at(ReportField::loginUid), DeviceText(s), at(ReportField::localIP),
            at(ReportField::platName), at(ReportField::platChannel), at(ReportField::sceneName),
            at(ReportField::DEBUG_BUILD_VER)));
    }
    return s.linePrefix;
}

// The report line: the context part, the message, a blank.
std::string BuildLine(ReportState& s, std::string_view message) {
    std::shared_ptr<const std::string> prefix;
    {
        std::lock_guard lock(s.mutex);
        prefix = LinePrefixLocked(s);
    }
    std::string line;
    line.reserve(prefix->size() + message.size() + 1);
    line += *prefix;
    line += message;
    line += ' ';
    return line;
}

// Per thread, so an exception being written on one thread doesn't hide entries that another thread
// logs at the same moment.
thread_local bool t_writingToConsole = false;

// Marks the Logger's own console writes for the engine-log hook.
class ConsoleWrite {
public:
    ConsoleWrite() { t_writingToConsole = true; }
    ~ConsoleWrite() { t_writingToConsole = false; }
    ConsoleWrite(const ConsoleWrite&) = delete;
    ConsoleWrite& operator=(const ConsoleWrite&) = delete;
};

void QueueLine(const std::string& msg) {
    ReportState& s = State();
    // BuildLine takes and releases the mutex before AddError locks it again; the mutex is not
    // recursive, so the two must not nest.
    AddError(s, BuildLine(s, msg));
}

void LogErrorMessage(const std::string& msg) {
    // Printed before the line is queued and outside the lock: the engine-log hook queues its own line for it.
    if (Setting::isWhiteList || engine::Application::IsEditor()) engine::Debug::LogError(msg);
    QueueLine(msg);
}

std::string FrameText(void* address) {
    Dl_info info{};
    std::string module = "?";
    std::string method;
    if (dladdr(address, &info) != 0) {
        if (info.dli_fname) module = std::filesystem::path(info.dli_fname).filename().string();
        if (info.dli_sname) {
            int status = 0;
            std::unique_ptr<char, decltype(&std::free)> demangled(
                abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status), &std::free);
            method = (status == 0 && demangled) ? demangled.get() : info.dli_sname;
        }
    }
    // Without a symbol name the offset into the module is shown: base 0x7000 and address 0x7a10
    // give "+0xa10". If dladdr found no module, the base is null and the full address appears
    // after "?".
    if (method.empty()) {
        const auto base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
        const auto at = reinterpret_cast<std::uintptr_t>(address);
        method = engine::Format("+0x{0:x}", static_cast<std::uint64_t>(at - base));
    }
    return engine::Format("{0} {1}\r\n", module, method);
}

}  // namespace

void Logger::Log(std::string_view msg) { engine::Debug::Log(msg); }

void Logger::Log(std::string_view format, LogArgs args) {
    engine::Debug::Log(LocalNowText() + " -- " + FormatMessage(format, args));
}

void Logger::LogError(std::string_view msg) { LogErrorMessage(std::string(msg)); }

void Logger::LogError(std::string_view format, LogArgs args) { LogErrorMessage(FormatMessage(format, args)); }

void Logger::LogException(std::string_view message, std::string_view stackTrace) {
    {
        // The scope ends before the line is queued. While the mark is set, the engine-log hook
        // skips the entry, which would otherwise be reported twice.
        const ConsoleWrite writing;
        engine::Debug::LogException(message, stackTrace);
    }
    std::string line(message);
    line.append("\n").append(stackTrace);
    QueueLine(line);
}

void Logger::QueueReport(std::string_view msg) { QueueLine(std::string(msg)); }

bool Logger::IsWritingToConsole() { return t_writingToConsole; }

void Logger::LogToMainThread(std::string_view format, LogArgs args) {
    // Formatted now because args only views the caller's values. The replay passes no arguments,
    // so braces in the finished text are not parsed again.
    LoggerHelper::QueueRecord(static_cast<int>(LoggerHelper::LOG_TYPE::LOG), FormatMessage(format, args));
}

void Logger::LogErrorToMainThread(std::string_view format, LogArgs args) {
    LoggerHelper::QueueRecord(static_cast<int>(LoggerHelper::LOG_TYPE::LOG_ERR), FormatMessage(format, args));
}

void Logger::Assert(bool condition, std::string_view format, LogArgs args) {
    if (condition) return;
    LogError("Assert failed! Message:\n" + std::string(format), args);
}

void Logger::LogStackTrace(std::string_view msg) {
    void* frames[64];
    const int n = backtrace(frames, 64);
    std::string text(msg);
    text += "\r\n";
    for (int i = 0; i < n; ++i) text += FrameText(frames[i]);
    // The one-argument form matters: demangled names can contain braces, as in "{lambda()#1}",
    // which must not be read as placeholders.
    LogError(text);
}

float Logger::Watch() { return FrameTime(); }

void Logger::LogWithTime(std::string_view msg, float startTime) {
    const double elapsedMs = (static_cast<double>(Watch()) - static_cast<double>(startTime)) * 1000.0;
    // Converting NaN or infinity to an integer is undefined, so those give 0. Otherwise the
    // fraction is cut: 2.0 to 2.0625 seconds is 62.5 and prints 62ms.
    const auto wholeMs = std::isfinite(elapsedMs) ? static_cast<std::int64_t>(elapsedMs) : std::int64_t{0};
    engine::Debug::Log(std::string(msg) + ", use " + std::to_string(wholeMs) + "ms");
}

std::string Logger::GetUseMemory() {
    const struct mallinfo2 info = mallinfo2();
    const std::size_t used = info.uordblks + info.hblkhd;
    // Integer division rounds down, so 5.5 MiB in use reads "5 mb".
    return std::to_string(used / 1048576) + " mb";
}

void Logger::CheckReportError() {
    ReportState& s = State();
    const int tick = ++s.counter;
    // An upload that ends at tick 7 lets the next flush run at tick 10. A flush that takes lines
    // restarts the count at 0, so the reset below serves long idle stretches: 1005 is the first
    // multiple of five above 1000.
    if (tick % 5 != 0 || !s.canTakeError) return;
    Flush(s);
    if (s.counter > 1000) s.counter = 0;
}

std::string Logger::Get(ReportField field) {
    ReportState& s = State();
    std::lock_guard lock(s.mutex);
    return ContextRef(s, field);
}

void Logger::Set(ReportField field, std::string value) {
    ReportState& s = State();
    std::lock_guard lock(s.mutex);
    ContextRef(s, field) = std::move(value);
    // The next line built picks up the new value; lines already queued keep the context they were
    // built with.
    s.linePrefix.reset();
}

std::string Logger::DefaultReportUri(std::string_view reportServer) {
    if (reportServer.empty()) return {};
    std::string base(reportServer);
    while (!base.empty() && base.back() == '/') base.pop_back();
    // ReportPath brings its own leading slash, so "srv//" becomes "srv/logs/default/report".
    return base + ReportPath;
}

std::vector<std::string> Logger::QueuedLines() {
    ReportState& s = State();
    std::lock_guard lock(s.mutex);
    return {s.errorList.begin(), s.errorList.end()};
}

std::size_t Logger::DroppedLineCount() {
    ReportState& s = State();
    std::lock_guard lock(s.mutex);
    return s.dropped;
}

bool Logger::CanTakeError() { return State().canTakeError; }

int Logger::Counter() { return State().counter; }

void Logger::WaitForUpload() { State().JoinUpload(); }

void Logger::Shutdown() { State().StopUpload(); }

void Logger::ReadDeviceFacts() {
    ReportState& s = State();
    std::lock_guard lock(s.mutex);
    s.device.reset();
    // The prefix embeds the device text, so clearing device alone would leave the old one in new
    // lines. Reading it right away also spares a later LogError on another thread from querying
    // SystemInfo.
    s.linePrefix.reset();
    DeviceText(s);
}

void Logger::Reset() {
    ReportState& s = State();
    // Stopped before the lock is taken, so the wait blocks no logging thread and no worker is left
    // to touch the state being cleared.
    s.StopUpload();
    std::lock_guard lock(s.mutex);
    s.errorList.clear();
    s.dropped = 0;
    s.context = DefaultContext();
    s.device.reset();
    s.linePrefix.reset();
    s.sb.clear();
    s.canTakeError = true;
    s.isInit = false;
    s.counter = 0;
}

std::string Logger::BuildReportLine(std::string_view message) {
    return BuildLine(State(), message);
}

}  // namespace velko
