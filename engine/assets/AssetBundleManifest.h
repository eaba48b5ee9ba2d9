#pragma once
// The manifest object (object "AssetBundleManifest" of bundle KRVDOP): every bundle with its 128-bit hash, its
// direct dependencies and whether it has variants, in the file's order.
//
//   {"bundles": [{"name": "ui/a.assetbundle", "hash": "<32 hex>", "deps": ["shared.assetbundle"],
//                 "variant": false}, ...]}
//
// Complete dependencies: depth first, pre-order, direct dependencies in listed order, each name once, the bundle
// itself left out. They are computed when first asked for and kept; a bundle's list shares its tail with the list
// of its last dependency where the two agree, so a long chain costs memory linear in its length. A dependency
// cycle refuses the manifest (ManifestError naming the cycle). A bundle or dependency name that is absolute or
// contains ".." is dropped with the engine-console error "unsafe bundle name refused : " + name. An unknown name
// answers the zero hash and empty lists.

#include <cstddef>
#include <deque>
#include <iterator>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/Hash128.h"
#include "engine/assets/NameIndex.h"
#include "engine/base/Object.h"

namespace engine {

class ManifestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AssetBundleManifest final : public Object {
    struct Link {
        const std::string* name;
        const Link* next;
    };

public:
    // A complete dependency list, read in place from the manifest (valid while the manifest lives).
    class DependencyView {
    public:
        class Iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = std::string;
            using difference_type = std::ptrdiff_t;
            using pointer = const std::string*;
            using reference = const std::string&;
            Iterator() = default;
            explicit Iterator(const Link* at) : m_at(at) {}
            const std::string& operator*() const { return *m_at->name; }
            const std::string* operator->() const { return m_at->name; }
            Iterator& operator++() {
                m_at = m_at->next;
                return *this;
            }
            Iterator operator++(int) {
                Iterator old = *this;
                ++*this;
                return old;
            }
            bool operator==(const Iterator&) const = default;

        private:
            const Link* m_at = nullptr;
        };
        DependencyView() = default;
        DependencyView(const Link* head, std::size_t size) : m_head(head), m_size(size) {}
        Iterator begin() const { return Iterator(m_head); }
        Iterator end() const { return Iterator(); }
        std::size_t size() const { return m_size; }
        bool empty() const { return m_size == 0; }

    private:
        const Link* m_head = nullptr;
        std::size_t m_size = 0;
    };

    struct BundleInfo {
        std::string name;
        Hash128 hash;
        std::vector<std::string> deps;
        bool variant = false;
    };

    // Throws ManifestError for malformed JSON, a missing or bad field, a repeated bundle name or a cycle.
    static std::shared_ptr<AssetBundleManifest> Parse(std::string_view json);
    // The payload that Parse reads back (what the bundle tool writes).
    static std::string Serialize(const std::vector<BundleInfo>& bundles);

    explicit AssetBundleManifest(std::vector<BundleInfo> bundles);

    const char* TypeName() const override { return "engine.AssetBundleManifest"; }

    std::size_t GetBundleCount() const { return m_bundles.size(); }
    std::vector<std::string> GetAllAssetBundles() const;
    std::vector<std::string> GetAllAssetBundlesWithVariant() const;
    Hash128 GetAssetBundleHash(std::string_view name) const;
    std::vector<std::string> GetDirectDependencies(std::string_view name) const;
    std::vector<std::string> GetAllDependencies(std::string_view name) const;
    // The same without copying: an unknown name answers the empty view.
    DependencyView AllDependencies(std::string_view name) const;

private:
    struct Complete {
        bool done = false;
        const Link* head = nullptr;
        std::size_t size = 0;
    };

    const BundleInfo* Find(std::string_view name) const;
    void CheckForCycles() const;
    // Computes the lists of `root` and of every bundle it needs, dependencies first (no recursion).
    void Compute(std::size_t root) const;
    void Build(std::size_t bundle) const;
    const Link* Cons(const std::string* name, const Link* next) const;

    std::vector<BundleInfo> m_bundles;
    std::unordered_map<std::string_view, std::size_t, NameHash> m_index;
    mutable std::mutex m_mutex;            // guards the two memo fields below
    mutable std::vector<Complete> m_complete;  // by bundle index
    mutable std::deque<Link> m_links;          // stable addresses: views point into it
};

}  // namespace engine
