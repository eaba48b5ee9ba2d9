#include "engine/web/WebCore.h"

#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "engine/base/Debug.h"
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

Core::~Core() { curl_multi_cleanup(m_multi); }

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

std::uint64_t Core::Add(HttpTransfer& transfer) {
    if (Player* player = Player::TryCurrent()) WebCore::AttachTo(*player);
    const std::uint64_t serial = m_nextSerial++;
    curl_easy_setopt(transfer.Easy(), CURLOPT_PRIVATE, reinterpret_cast<char*>(static_cast<std::uintptr_t>(serial)));
    const CURLMcode code = curl_multi_add_handle(m_multi, transfer.Easy());
    if (code != CURLM_OK) throw std::runtime_error(std::string("cannot start a web transfer: ") + curl_multi_strerror(code));
    m_transfers.emplace(serial, &transfer);
    return serial;
}

void Core::Remove(std::uint64_t serial) {
    auto it = m_transfers.find(serial);
    if (it == m_transfers.end()) return;
    curl_multi_remove_handle(m_multi, it->second->Easy());
    m_transfers.erase(it);
}

void Core::Pump() {
    if (m_pumping || m_transfers.empty()) return;  // a completion callback that pumps again is ignored
    m_pumping = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_pumping};

    int running = 0;
    const CURLMcode code = curl_multi_perform(m_multi, &running);
    if (code != CURLM_OK) Debug::LogError(std::string("web core: ") + curl_multi_strerror(code));

    // Collect first: a completion callback may start, abort or destroy any transfer.
    std::vector<std::pair<std::uint64_t, CURLcode>> finished;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m_multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        char* priv = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
        finished.emplace_back(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(priv)), msg->data.result);
    }
    for (const auto& [serial, result] : finished) {
        auto it = m_transfers.find(serial);
        if (it == m_transfers.end()) continue;  // aborted or destroyed by an earlier callback
        HttpTransfer* transfer = it->second;
        curl_multi_remove_handle(m_multi, transfer->Easy());
        m_transfers.erase(it);
        try {
            transfer->Finish(result);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogError("web core: a completion callback failed");
        }
    }
}

bool Core::CloseIdleConnections() {
    if (m_pumping || !m_transfers.empty()) return false;
    CURLM* fresh = curl_multi_init();
    if (!fresh) return false;
    curl_multi_cleanup(m_multi);  // the connection pool and the session cache live in the multi handle
    m_multi = fresh;
    return true;
}

void Core::Wait(int timeoutMs) {
    if (m_transfers.empty() || timeoutMs <= 0) return;
    curl_multi_poll(m_multi, nullptr, 0, timeoutMs, nullptr);
}

}  // namespace detail

void WebCore::Pump() { detail::Core::Get()->Pump(); }

void WebCore::Wait(int timeoutMs) { detail::Core::Get()->Wait(timeoutMs); }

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
