#include "tests/support/WebFixtures.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "engine/web/WebCore.h"

namespace webtest {

namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

void Require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test PKI: ") + what);
}

KeyPtr NewKey() {
    KeyPtr key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    Require(key != nullptr, "key generation");
    return key;
}

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    Require(ext != nullptr, "extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

CertPtr MakeCert(EVP_PKEY* key, const char* commonName, long serial, X509* issuer, EVP_PKEY* issuerKey) {
    CertPtr cert(X509_new(), X509_free);
    X509* x = cert.get();
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), serial);
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 7 * 24 * 3600);
    X509_set_pubkey(x, key);
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1,
                               0);
    const bool isCa = issuer == nullptr;
    X509* signer = isCa ? x : issuer;
    X509_set_issuer_name(x, X509_get_subject_name(signer));
    AddExtension(x, signer, NID_subject_key_identifier, "hash");
    if (isCa) {
        AddExtension(x, signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(x, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExtension(x, signer, NID_authority_key_identifier, "keyid:always");
        AddExtension(x, signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(x, signer, NID_key_usage, "critical,digitalSignature");
        AddExtension(x, signer, NID_ext_key_usage, "serverAuth");
        AddExtension(x, signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    }
    Require(X509_sign(x, isCa ? key : issuerKey, EVP_sha256()) > 0, "signing");
    return cert;
}

std::string Pem(const std::function<int(BIO*)>& write) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    Require(write(bio.get()) == 1, "PEM");
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

X509* CertFromPem(const std::string& pem) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    return PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr);
}

EVP_PKEY* KeyFromPem(const std::string& pem) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    return PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr);
}

}  // namespace

const TestPki& TestPki::Get() {
    static const TestPki pki = [] {
        const KeyPtr caKey = NewKey();
        const CertPtr ca = MakeCert(caKey.get(), "Loopback Test CA", 1, nullptr, nullptr);
        const KeyPtr serverKey = NewKey();
        const CertPtr server = MakeCert(serverKey.get(), "127.0.0.1", 2, ca.get(), caKey.get());
        TestPki out;
        out.caPem = Pem([&](BIO* b) { return PEM_write_bio_X509(b, ca.get()); });
        out.serverCertPem = Pem([&](BIO* b) { return PEM_write_bio_X509(b, server.get()); });
        out.serverKeyPem = Pem([&](BIO* b) {
            return PEM_write_bio_PrivateKey(b, serverKey.get(), nullptr, nullptr, 0, nullptr, nullptr);
        });
        return out;
    }();
    return pki;
}

FixtureServer::FixtureServer(bool https) : m_https(https) {
    if (!https) {
        m_server = std::make_unique<httplib::Server>();
        return;
    }
    const TestPki& pki = TestPki::Get();
    m_server = std::make_unique<httplib::SSLServer>([&pki](SSL_CTX& ctx) {
        X509* leaf = CertFromPem(pki.serverCertPem);
        X509* ca = CertFromPem(pki.caPem);
        EVP_PKEY* key = KeyFromPem(pki.serverKeyPem);
        const bool ok = leaf && ca && key && SSL_CTX_use_certificate(&ctx, leaf) == 1 &&
                        SSL_CTX_add1_chain_cert(&ctx, ca) == 1 && SSL_CTX_use_PrivateKey(&ctx, key) == 1;
        X509_free(leaf);
        X509_free(ca);
        EVP_PKEY_free(key);
        return ok;
    });
    if (!m_server->is_valid()) throw std::runtime_error("cannot set up the https fixture server");
}

FixtureServer::~FixtureServer() {
    Release();
    // Kept-alive client connections would hold the server's workers until their idle time-out.
    engine::WebCore::CloseIdleConnections();
    if (m_thread.joinable()) {
        m_server->stop();
        m_thread.join();
    }
}

void FixtureServer::Start() {
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0) throw std::runtime_error("cannot bind the fixture server");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    for (int i = 0; i < 2000 && !m_server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string FixtureServer::Url(const std::string& path) const {
    return std::string(m_https ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port) + path;
}

void FixtureServer::WaitForRelease() {
    std::unique_lock lock(m_mutex);
    m_released.wait_for(lock, std::chrono::seconds(20), [this] { return m_isReleased; });
}

void FixtureServer::Release() {
    {
        std::lock_guard lock(m_mutex);
        m_isReleased = true;
    }
    m_released.notify_all();
}

void FixtureServer::AddStallingBody(const std::string& path) {
    m_server->Get(path, [this](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(64 * 1024, "application/octet-stream",
                                 [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     if (offset > 0) {
                                         WaitForRelease();
                                         return false;
                                     }
                                     const std::string first(1024, 'x');
                                     return sink.write(first.data(), first.size());
                                 });
    });
}

StallTime::StallTime(long seconds) : m_old(engine::WebCore::StallSeconds()) { engine::WebCore::SetStallSeconds(seconds); }

StallTime::~StallTime() { engine::WebCore::SetStallSeconds(m_old); }

bool PumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine::WebCore::Pump();
        if (!done()) engine::WebCore::Wait(20);
    }
    return true;
}

RefusingPort::RefusingPort() : m_fd(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
        throw std::runtime_error("cannot reserve a loopback port");
    }
    m_port = ntohs(addr.sin_port);
}

RefusingPort::~RefusingPort() {
    if (m_fd >= 0) ::close(m_fd);
}

}  // namespace webtest
