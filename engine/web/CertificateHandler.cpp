/*
 * Checks a run of DER certificates against trusted roots and a host name with OpenSSL. The bytes
 * are parsed into an owned stack, a store is filled from the default paths plus the extra CA file,
 * and a verification context joins both with the expected name and purpose. A step that fails
 * returns false.
 */
#include "engine/web/CertificateHandler.h"

#include <memory>
#include <string>

#include <openssl/err.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include "engine/web/WebCore.h"

namespace engine {

namespace {

struct StoreFree {
    void operator()(X509_STORE* s) const { X509_STORE_free(s); }
};
struct StoreContextFree {
    void operator()(X509_STORE_CTX* c) const { X509_STORE_CTX_free(c); }
};
struct ChainFree {
    // Frees the certificates along with the stack, so a pushed certificate needs no free of its
    // own.
    void operator()(STACK_OF(X509) * s) const { sk_X509_pop_free(s, X509_free); }
};

}  // namespace

bool VerifyCertificateChain(std::span<const std::uint8_t> certificateData, std::string_view host) {
    if (certificateData.empty() || host.empty()) return false;
    // Each certificate stands alone; any parse error, trailing garbage or an empty chain refuses.
    std::unique_ptr<STACK_OF(X509), ChainFree> chain(sk_X509_new_null());
    if (!chain) return false;
    const unsigned char* p = certificateData.data();
    const unsigned char* end = p + certificateData.size();
    while (p < end) {
        // d2i_X509 moves p past what it parsed: certificates of 900 and 1100 bytes take two rounds
        // and end with p == end.
        X509* cert = d2i_X509(nullptr, &p, static_cast<long>(end - p));
        if (!cert) {
            ERR_clear_error();
            return false;
        }
        if (!sk_X509_push(chain.get(), cert)) {
            X509_free(cert);
            return false;
        }
    }
    X509* leaf = sk_X509_value(chain.get(), 0);

    std::unique_ptr<X509_STORE, StoreFree> store(X509_STORE_new());
    if (!store || X509_STORE_set_default_paths(store.get()) != 1) {
        ERR_clear_error();
        return false;
    }
    const std::string& extra = WebCore::CaFile();
    if (!extra.empty() && X509_STORE_load_file(store.get(), extra.c_str()) != 1) {
        ERR_clear_error();
        return false;
    }
    // Declared after the chain and the store, so it is destroyed before the objects it points to.
    std::unique_ptr<X509_STORE_CTX, StoreContextFree> ctx(X509_STORE_CTX_new());
    if (!ctx || X509_STORE_CTX_init(ctx.get(), store.get(), leaf, chain.get()) != 1) {
        ERR_clear_error();
        return false;
    }
    X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(ctx.get());
    const std::string name(host);
    const bool hostSet = X509_VERIFY_PARAM_set1_ip_asc(param, name.c_str()) == 1 ||
                         X509_VERIFY_PARAM_set1_host(param, name.c_str(), name.size()) == 1;
    ERR_clear_error();
    if (!hostSet) return false;
    X509_VERIFY_PARAM_set_purpose(param, X509_PURPOSE_SSL_SERVER);
    const bool ok = X509_verify_cert(ctx.get()) == 1;
    ERR_clear_error();
    return ok;
}

}  // namespace engine
