#include "engine/web/WebCore.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/base/ScopeExit.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Settings.h"
#include "engine/web/HttpTransfer.h"

namespace engine {

namespace detail {

std::shared_ptr<Core> Core::Get() {
    static const std::shared_ptr<Core> core = std::make_shared<Core>();
    return core;
}

Core::Core() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_multi = curl_multi_init();
    if (!m_multi) throw std::runtime_error("cannot start the web core");
}

Core::~Core() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        WakeLocked();
    }
    m_news.notify_all();
    if (m_thread.joinable()) m_thread.join();
    for (auto& [easy, job] : m_running) Drop(*job);
    m_running.clear();
    curl_multi_cleanup(m_multi);
}

void Core::WakeLocked() {
    if (m_thread.joinable()) curl_multi_wakeup(m_multi);
}

namespace {

// The player whose routine phase pumps the core. The hook owns an Attachment, so when the player (and with it
// the hook) goes, the slot empties and the next player gets its own hook.
Player* g_attachedPlayer = nullptr;

struct Attachment {
    Player* player;
    ~Attachment() {
        if (g_attachedPlayer == player) g_attachedPlayer = nullptr;
    }
};

}  // namespace

std::uint64_t Core::Add(HttpTransfer& transfer, std::shared_ptr<Job> job) {
    if (Player* player = Player::TryCurrent()) WebCore::AttachTo(*player);
    const std::uint64_t serial = m_nextSerial++;
    {
        std::lock_guard lock(m_mutex);
        m_toAdd.push_back(job);
        if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
        WakeLocked();
    }
    m_transfers.emplace(serial, Entry{&transfer, std::move(job)});
    return serial;
}

void Core::Remove(std::uint64_t serial) {
    auto it = m_transfers.find(serial);
    if (it == m_transfers.end()) return;
    {
        std::lock_guard lock(m_mutex);
        it->second.job->cancelled = true;
        if (!it->second.job->done) m_toRemove.push_back(it->second.job);
        WakeLocked();
    }
    m_news.notify_all();  // a handshake waiting for the main thread gives up
    m_transfers.erase(it);
}

void Core::Pump() {
    if (m_pumping || m_transfers.empty()) return;  // a callback that pumps again is ignored
    m_pumping = true;
    const ScopeExit reset([this] { m_pumping = false; });

    // Over a snapshot: a callback may start, abort or destroy any transfer.
    std::vector<std::uint64_t> serials;
    serials.reserve(m_transfers.size());
    for (const auto& [serial, entry] : m_transfers) serials.push_back(serial);
    for (const std::uint64_t serial : serials) {
        auto it = m_transfers.find(serial);
        if (it == m_transfers.end()) continue;
        try {
            it->second.transfer->Deliver();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogError("web core: a completion callback failed");
        }
    }
}

bool Core::Wait(int timeoutMs) {
    if (m_transfers.empty()) return false;
    std::unique_lock lock(m_mutex);
    return m_news.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] {
        for (const auto& [serial, entry] : m_transfers) {
            const Job& job = *entry.job;
            if (job.done || (job.verifyAsked && !job.verifyAnswered)) return true;
        }
        return false;
    });
}

bool Core::CloseIdleConnections() {
    if (m_pumping || !m_transfers.empty()) return false;
    std::unique_lock lock(m_mutex);
    if (!m_thread.joinable()) {
        CURLM* fresh = curl_multi_init();
        if (!fresh) return false;
        curl_multi_cleanup(m_multi);  // the connection pool and the session cache live in the multi handle
        m_multi = fresh;
        return true;
    }
    m_closeIdle = true;
    WakeLocked();
    m_commands.wait(lock, [this] { return !m_closeIdle; });
    return true;
}

bool Core::AskCertificate(Job& job, std::vector<std::uint8_t> chain, std::string host) {
    std::unique_lock lock(m_mutex);
    job.verifyChain = std::move(chain);
    job.verifyHost = std::move(host);
    job.verifyAsked = true;
    job.verifyAnswered = false;
    m_news.notify_all();
    m_news.wait(lock, [&] { return job.verifyAnswered || job.cancelled || m_stopping; });
    job.verifyAsked = false;
    return job.verifyAnswered && job.verifyAccepted;
}

void Core::AnswerCertificate(Job& job, bool accepted) {
    {
        std::lock_guard lock(m_mutex);
        job.verifyAccepted = accepted;
        job.verifyAnswered = true;
    }
    m_news.notify_all();
}

void Core::ApplyCommands(std::unique_lock<std::mutex>& lock) {
    // libcurl may call back into a job while it adds or drops it, and the callbacks take the mutex.
    std::vector<std::shared_ptr<Job>> toRemove = std::move(m_toRemove);
    std::vector<std::shared_ptr<Job>> toAdd = std::move(m_toAdd);
    m_toRemove.clear();
    m_toAdd.clear();
    const bool closeIdle = m_closeIdle;
    lock.unlock();
    std::vector<std::pair<std::shared_ptr<Job>, CURLMcode>> failed;
    for (auto& job : toAdd) {
        const CURLMcode code = curl_multi_add_handle(m_multi, job->easy);
        if (code == CURLM_OK) {
            m_running.emplace(job->easy, std::move(job));
        } else {
            failed.emplace_back(std::move(job), code);
        }
    }
    // After the additions: a job may be added and aborted within one batch.
    for (auto& job : toRemove) {
        auto it = m_running.find(job->easy);
        if (it == m_running.end()) continue;  // failed to start, or already ended
        m_running.erase(it);
        Drop(*job);
    }
    CURLM* fresh = closeIdle && m_running.empty() ? curl_multi_init() : nullptr;
    toRemove.clear();
    toAdd.clear();
    lock.lock();
    for (auto& [job, code] : failed) {
        job->result.outcome = TransferOutcome::TransportError;
        job->result.error = std::string("cannot start a web transfer: ") + curl_multi_strerror(code);
        job->done = true;
        m_news.notify_all();
    }
    if (closeIdle) {
        if (fresh) {
            curl_multi_cleanup(m_multi);  // the connection pool and the session cache live in the multi handle
            m_multi = fresh;
        }
        m_closeIdle = false;
        m_commands.notify_all();
    }
}

void Core::Drop(Job& job) {
    // Here rather than wherever the job happens to go: the handle belonged to this thread's multi handle.
    curl_multi_remove_handle(m_multi, job.easy);
    curl_easy_cleanup(job.easy);
    job.easy = nullptr;
}

void Core::Finished(CURL* easy, CURLcode code) {
    auto it = m_running.find(easy);
    if (it == m_running.end()) return;
    std::shared_ptr<Job> job = std::move(it->second);
    m_running.erase(it);
    TransferResult result = job->Conclude(code);
    Drop(*job);
    std::lock_guard lock(m_mutex);
    job->result = std::move(result);
    job->finalHeaders = job->headers;
    job->done = true;
    m_news.notify_all();
}

void Core::Run() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        ApplyCommands(lock);
        CURLM* multi = m_multi;
        lock.unlock();
        int running = 0;
        const CURLMcode code = curl_multi_perform(multi, &running);
        if (code != CURLM_OK) Debug::LogError(std::string("web core: ") + curl_multi_strerror(code));
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg == CURLMSG_DONE) Finished(msg->easy_handle, msg->data.result);
        }
        // Woken early by curl_multi_wakeup for new, aborted or closing work.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        lock.lock();
    }
}

}  // namespace detail

void WebCore::Pump() { detail::Core::Get()->Pump(); }

bool WebCore::Wait(int timeoutMs) { return detail::Core::Get()->Wait(timeoutMs); }

std::size_t WebCore::ActiveCount() { return detail::Core::Get()->ActiveCount(); }

bool WebCore::CloseIdleConnections() { return detail::Core::Get()->CloseIdleConnections(); }

void WebCore::SetCaFile(std::string path) { detail::Core::Get()->caFile = std::move(path); }

const std::string& WebCore::CaFile() { return detail::Core::Get()->caFile; }

void WebCore::SetStallSeconds(long seconds) { detail::Core::Get()->stallSeconds = seconds > 0 ? seconds : 1; }

long WebCore::StallSeconds() { return detail::Core::Get()->stallSeconds; }

void WebCore::Configure(const Settings& settings) { SetCaFile(settings.GetString("http.caFile")); }

void WebCore::TrustCaFile(void* curlEasy, const std::string& caFile) {
    if (!curlEasy || caFile.empty()) return;
    CURL* easy = static_cast<CURL*>(curlEasy);
    const curl_ssl_ctx_callback addCa = [](CURL*, void* sslContext, void* file) {
        return detail::AddCaFile(sslContext, *static_cast<const std::string*>(file)) ? CURLE_OK
                                                                                     : CURLE_SSL_CACERT_BADFILE;
    };
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, addCa);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, const_cast<std::string*>(&caFile));
    detail::IsolateExtraTrust(easy);
}

void WebCore::AttachTo(Player& player) {
    if (detail::g_attachedPlayer == &player) return;
    auto attachment = std::make_shared<detail::Attachment>();
    attachment->player = &player;
    player.AddHook(Phase::Routines, [attachment] { Pump(); }, HookOrder::WebPump);
    detail::g_attachedPlayer = &player;
}

}  // namespace engine
