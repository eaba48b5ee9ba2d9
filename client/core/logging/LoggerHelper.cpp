#include "client/core/logging/LoggerHelper.h"

#include <mutex>
#include <thread>

#include "client/core/logging/Logger.h"
#include "engine/base/Debug.h"
#include "engine/runtime/Application.h"
#include "engine/scene/ComponentRegistry.h"

namespace velko {

namespace {

// The records waiting for the main thread. A static, not a member: workers append before the component may exist.
struct RecordQueue {
    std::mutex mutex;
    std::vector<LoggerHelper::log_info> logList;
    RecordQueue() { logList.reserve(100); }
};

RecordQueue& Records() {
    static RecordQueue queue;
    return queue;
}

}  // namespace

void LoggerHelper::QueueRecord(int type, std::string msg) {
    RecordQueue& q = Records();
    std::lock_guard lock(q.mutex);
    q.logList.push_back({static_cast<LOG_TYPE>(type), std::move(msg)});
}

std::size_t LoggerHelper::QueuedRecordCount() {
    RecordQueue& q = Records();
    std::lock_guard lock(q.mutex);
    return q.logList.size();
}

void LoggerHelper::Dispose() {
    {
        RecordQueue& q = Records();
        std::lock_guard lock(q.mutex);
        q.logList.clear();
    }
    m_tmpLogList.clear();
    ComponentSingleton<LoggerHelper>::Dispose();
}

void LoggerHelper::CheckReport() { Logger::CheckReportError(); }

void LoggerHelper::RegisterType() {
    static const bool registered = [] {
        engine::ComponentRegistry::Register<LoggerHelper>("velko.LoggerHelper")
            .Method("CheckReport", &LoggerHelper::CheckReport);
        return true;
    }();
    (void)registered;
}

void LoggerHelper::Init() {
    m_tmpLogList.reserve(100);
    if (engine::Application::IsEditor()) return;  // no reports from the editor
    const std::thread::id mainThread = std::this_thread::get_id();
    // Captures nothing of this component: other threads' entries may still be in delivery after it is gone.
    m_hookToken = engine::Debug::Subscribe(
        [mainThread](engine::LogType type, const std::string& condition, const std::string& stackTrace) {
            // The Logger's own failure entries are reported already.
            if (std::this_thread::get_id() != mainThread || Logger::IsWritingToConsole()) return;
            if (type != engine::LogType::Error && type != engine::LogType::Assert &&
                type != engine::LogType::Exception) {
                return;
            }
            // The entry is on the console already: a report line only, so nothing is printed twice.
            Logger::QueueReport(condition + " \n" + stackTrace);
        });
    RegisterType();
    CallRepeating("CheckReport", ReportInterval, ReportInterval);
}

void LoggerHelper::Update() {
    {
        RecordQueue& q = Records();
        std::lock_guard lock(q.mutex);
        if (!q.logList.empty()) {
            m_tmpLogList.clear();
            m_tmpLogList.insert(m_tmpLogList.end(), q.logList.begin(), q.logList.end());
            q.logList.clear();
        }
    }
    // Written outside the lock, so a record that logs again cannot deadlock.
    for (const log_info& record : m_tmpLogList) {
        switch (record.type) {
            case LOG_TYPE::LOG_ERR: Logger::LogError(record.msg, {}); break;
            case LOG_TYPE::LOG: Logger::Log(record.msg, {}); break;
            default: break;
        }
    }
    m_tmpLogList.clear();
}

void LoggerHelper::OnDestroy() {
    if (m_hookToken != 0) engine::Debug::Unsubscribe(m_hookToken);
    m_hookToken = 0;
}

}  // namespace velko
