/*
 * Keeps downloaded bundles on disk under a name and a hash, and loads them from there or from the
 * network. The public cache object and its requests share one Impl, which holds the list of
 * locations, their indexes and the counts of open bundles. A request first tries Open; on a miss
 * it downloads, and the first poll after the download ends stores the bytes and opens the stored
 * entry. The files decide what is cached, while the index adds only access times and a compression
 * mark. Entries in use block every clearing call that selects them. No locks are taken here.
 */
#include "engine/assets/BundleCache.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <regex>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleFormat.h"
#include "engine/assets/SharedFileBytes.h"
#include "engine/base/Debug.h"
#include "engine/base/JsonDepth.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/web/Download.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

constexpr const char* IndexFileName = "index.json";
constexpr std::string_view EntrySuffix = ".bundle";

using EntryKey = std::pair<std::string, Hash128>;

// What the index knows about an entry beyond its file. A record first made by Open, for a file the
// index did not list, keeps compressed at false.
struct Record {
    std::int64_t lastAccess = 0;
    bool compressed = false;
};

// Guards every name before it becomes part of a path. The first segment must not be the index
// file's name, since "index.json/a" would need a folder where the index file belongs.
bool SafeCacheName(std::string_view name) {
    if (!IsSafeRelativeName(name) || name.back() == '/') return false;
    const std::size_t slash = name.find('/');
    return name.substr(0, slash) != IndexFileName;
}

// The file clock may count from another epoch than the system clock, so the time is converted
// before it is cut to whole seconds.
std::int64_t FileTimeToUnix(fs::file_time_type t) {
    const auto sys = std::chrono::file_clock::to_sys(t);
    return std::chrono::duration_cast<std::chrono::seconds>(sys.time_since_epoch()).count();
}

}  // namespace

struct BundleCache::Impl : std::enable_shared_from_this<BundleCache::Impl> {
    // One folder below the root with its own index. The id is the handle callers keep; the
    // position in the list can change.
    struct Location {
        int id;
        std::string name;
        fs::path path;
        bool indexLoaded = false;
        std::map<EntryKey, Record> index;
        bool indexDirty = false;  // records changed since the index was last written
        std::chrono::steady_clock::time_point lastSave{};
    };

    // Records are only metadata (the files are the truth: an entry without a record dates from its file), so
    // opening or storing a bundle writes the index at most once per AccessSaveInterval; the rest is written when
    // the cache goes or an entry is removed. A first fill of a thousand bundles so writes the index a few times
    // instead of once per bundle, each write the whole index again.
    static constexpr std::chrono::seconds AccessSaveInterval{5};

    // Runs once the cache object and the last request sharing this state are gone, and writes what
    // SaveIndexSoon put off. Open bundles do not delay it, as their tokens hold only weak
    // pointers.
    ~Impl() {
        for (Location& l : locations)
            if (l.indexDirty) SaveIndex(l);
    }

    // A default lastSave means never written, so the first change is saved at once. With changes
    // at 0, 2, 4 and 6 seconds the index is written at 0 and 6, the second write carrying the
    // changes from 2 and 4. A change at 7 waits for a later save or the destructor.
    void SaveIndexSoon(Location& l) {
        l.indexDirty = true;
        const auto now = std::chrono::steady_clock::now();
        if (l.lastSave == std::chrono::steady_clock::time_point{} || now - l.lastSave >= AccessSaveInterval) SaveIndex(l);
    }

    fs::path root;
    Clock clock;
    bool compression = true;
    // The order is the search order of Open and Holding: the first location with the file wins.
    // Adding, moving or removing a location shifts the elements, so a Location pointer must not be
    // kept across such a call.
    std::vector<Location> locations;
    int nextId = 1;
    int defaultId = InvalidHandle;
    int writingId = InvalidHandle;
    std::map<EntryKey, int> open;  // loaded bundles per entry
    int openTotal = 0;

    // Seconds since the Unix epoch, from the injected clock, else the current player, else the
    // system. Stored access times and expiry checks both use it, so they stay comparable.
    std::int64_t Now() const {
        if (clock) return clock();
        if (Player* p = Player::TryCurrent()) return p->UnixTimeMilliseconds() / 1000;
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    Location* Find(int id) {
        for (Location& l : locations)
            if (l.id == id) return &l;
        return nullptr;
    }
    const Location* Find(int id) const { return const_cast<Impl*>(this)->Find(id); }

    // Adding a known name returns its existing id. Ids only count up and are not given out again,
    // so the handle of a removed location never comes to mean another one.
    int Add(std::string_view name) {
        for (const Location& l : locations)
            if (l.name == name) return l.id;
        locations.push_back(Location{nextId, std::string(name), root / std::string(name), false, {}});
        return nextId++;
    }

    // Gives folder/name/hash.bundle, so the versions of one bundle share a folder. The name
    // "ui/login.ab" puts its files into ui/login.ab/ below the location. The reserve counts two
    // slashes and 32 hash digits.
    static std::string EntryPathText(const Location& l, const CachedAssetBundle& b) {
        // Joined as text: each path join splits the whole path again.
        const std::string& folder = l.path.native();
        std::string text;
        text.reserve(folder.size() + b.name.size() + 2 + 32 + EntrySuffix.size());
        text += folder;
        text += '/';
        text += b.name;
        text += '/';
        b.hash.AppendTo(text);
        text += EntrySuffix;
        return text;
    }
    static fs::path EntryPath(const Location& l, const CachedAssetBundle& b) { return fs::path(EntryPathText(l, b)); }

    // Must run before the index is read or changed: a save without it would write only the new
    // records and drop those on disk. The flag is set first, so an unreadable file is reported
    // once and not parsed again on each access.
    void LoadIndex(Location& l) {
        if (l.indexLoaded) return;
        l.indexLoaded = true;
        const fs::path file = l.path / IndexFileName;
        std::error_code ec;
        if (!fs::exists(file, ec)) return;
        std::string error;
        auto bytes = ReadWholeFile(file, error);
        try {
            if (!bytes) throw std::runtime_error(error);
            const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
            // Checked before parsing, so that a deeply nested file is refused with a message
            // instead of being handed to the parser.
            if (const auto deep = FindJsonTooDeep(text)) throw std::runtime_error(JsonTooDeepText(*deep));
            const auto doc = nlohmann::json::parse(text);
            for (const auto& e : doc.at("entries")) {
                const auto hash = Hash128::TryParse(e.at("hash").get<std::string>());
                if (!hash) continue;
                Record r;
                r.lastAccess = e.at("lastAccess").get<std::int64_t>();
                r.compressed = e.value("compressed", false);
                l.index[{e.at("name").get<std::string>(), *hash}] = r;
            }
        } catch (const std::exception& e) {
            // The files stay usable; their records restart from the files' times.
            Debug::LogError("bundle cache index '" + file.string() + "' is unreadable and is rebuilt: " + e.what());
            l.index.clear();
        }
    }

    void SaveIndex(Location& l) {
        l.indexDirty = false;
        // Set before the write, so that a failing disk costs SaveIndexSoon one attempt per
        // interval and not one per bundle.
        l.lastSave = std::chrono::steady_clock::now();
        nlohmann::json entries = nlohmann::json::array();
        for (const auto& [key, r] : l.index)
            entries.push_back({{"name", key.first}, {"hash", key.second.ToString()}, {"lastAccess", r.lastAccess},
                               {"compressed", r.compressed}});
        const std::string text = nlohmann::json{{"format", 1}, {"entries", std::move(entries)}}.dump(1, '\t');
        std::string error;
        if (!WriteFileAtomically(l.path / IndexFileName, text, error))
            Debug::LogError("bundle cache index not saved: " + error);
    }

    // Entries on disk in one location.
    std::vector<EntryKey> Scan(const Location& l) const {
        // The whole file name must match, which leaves out the index and the temporary files of an
        // interrupted write, whose names start with a dot and end in a random suffix.
        static const std::regex pattern("[0-9a-f]{32}\\.bundle");
        std::vector<EntryKey> out;
        std::error_code ec;
        if (!fs::is_directory(l.path, ec)) return out;
        for (auto it = fs::recursive_directory_iterator(l.path, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            const std::string file = it->path().filename().string();
            if (!std::regex_match(file, pattern)) continue;
            // The folder path relative to the location is the entry's name, the reverse of
            // EntryPathText. A matching file directly in the location has no name and is skipped.
            const std::string name = it->path().parent_path().lexically_relative(l.path).generic_string();
            if (name.empty() || name == ".") continue;
            out.push_back({name, Hash128::Parse(file.substr(0, 32))});
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // A count stays in the map at zero after the last unload, so finding the key alone does not
    // mean the entry is in use.
    bool IsOpen(const EntryKey& key) const {
        auto it = open.find(key);
        return it != open.end() && it->second > 0;
    }

    // For "ui/login.ab" this tries the folders ui/login.ab and then ui, so other versions or
    // neighbours keep their folders. The index changes only in memory; the caller saves it, once
    // for many removals.
    void Remove(Location& l, const EntryKey& key) {
        const fs::path file = EntryPath(l, {key.first, key.second});
        std::error_code ec;
        fs::remove(file, ec);
        // Drop the folders the name made, up to the location.
        for (fs::path dir = file.parent_path(); dir != l.path && dir.has_relative_path(); dir = dir.parent_path())
            if (!fs::remove(dir, ec) || ec) break;  // stops at the first folder that is not empty
        LoadIndex(l);
        l.index.erase(key);
    }

    // Removes the entries `pick` selects in every location, unless one of them is in use.
    template <class Pick>
    bool RemoveWhere(Pick pick) {
        // Selection and removal are separate passes: one open entry among those selected makes the
        // call return false before anything is deleted. Selecting nothing counts as success.
        std::vector<std::pair<Location*, EntryKey>> doomed;
        for (Location& l : locations) {
            LoadIndex(l);
            for (const EntryKey& key : Scan(l))
                if (pick(l, key)) doomed.push_back({&l, key});
        }
        // Use is counted per name and hash, not per location, so an open bundle also protects a
        // copy of the same entry elsewhere.
        for (const auto& d : doomed)
            if (IsOpen(d.second)) return false;
        std::vector<Location*> touched;
        for (const auto& [l, key] : doomed) {
            Remove(*l, key);
            if (std::find(touched.begin(), touched.end(), l) == touched.end()) touched.push_back(l);
        }
        for (Location* l : touched) SaveIndex(*l);
        return true;
    }

    // Without a record the file's own time counts. If that cannot be read either, the result is 0,
    // which makes the entry look as old as possible to an expiry check.
    std::int64_t LastAccess(Location& l, const EntryKey& key) {
        LoadIndex(l);
        auto it = l.index.find(key);
        if (it != l.index.end()) return it->second.lastAccess;
        std::error_code ec;
        const auto t = fs::last_write_time(EntryPath(l, {key.first, key.second}), ec);
        return ec ? 0 : FileTimeToUnix(t);
    }

    Location* Holding(const CachedAssetBundle& b) {
        std::error_code ec;
        for (Location& l : locations)
            if (fs::is_regular_file(EntryPath(l, b), ec)) return &l;
        return nullptr;
    }

    // The name and the bundle table are checked before anything touches the disk. The file is
    // written before its record, so a failed write leaves no record for an entry that was not
    // stored.
    bool Store(const CachedAssetBundle& b, std::span<const std::uint8_t> bytes, std::string& error) {
        if (!SafeCacheName(b.name)) {
            error = "unsafe bundle cache name refused : " + b.name;
            return false;
        }
        try {
            ParseBundleTableView(bytes);  // a check only: the names stay views
        } catch (const AssetBundleFormatError& e) {
            error = "not an asset bundle (" + std::string(e.what()) + ")";
            return false;
        }
        Location* l = Find(writingId);
        if (!l) {
            error = "no cache location takes writes";
            return false;
        }
        if (!WriteFileAtomically(EntryPath(*l, b), bytes, error)) return false;
        LoadIndex(*l);
        l->index[{b.name, b.hash}] = Record{Now(), compression};
        SaveIndexSoon(*l);
        return true;
    }

    // Counts the bundle as open from the cache until it is unloaded. The token keeps the count's own slot: map
    // nodes stay put and open counts are never erased, so giving back needs no second lookup (nor a key copy).
    void Lease(AssetBundle& bundle, const EntryKey& key) {
        // Lives in the bundle's lease and lowers the counts when destroyed. `count` points into
        // the cache's map, so it may be touched only after the lock shows that the cache still
        // exists.
        struct Token {
            std::weak_ptr<Impl> cache;
            int* count = nullptr;
            ~Token() {
                if (auto c = cache.lock()) {
                    --*count;
                    --c->openTotal;
                }
            }
        };
        int& count = open[key];
        ++count;
        ++openTotal;
        auto token = std::make_shared<Token>();
        // Works only because the Impl is owned by a shared_ptr, which the BundleCache constructor
        // sees to.
        token->cache = weak_from_this();
        token->count = &count;
        bundle.m_cacheLease = std::move(token);
    }

    AssetBundle* Open(const CachedAssetBundle& b) {
        if (!SafeCacheName(b.name)) return nullptr;
        // Opening is the look whether a location holds the entry: no separate look at the file first.
        Location* l = nullptr;
        AssetBundle* bundle = nullptr;
        for (Location& candidate : locations) {
            bool missing = false;
            // `missing` separates two kinds of null: no file here, so the next location is tried,
            // or a file that does not load, which ends the search as a damaged entry.
            bundle = AssetBundle::LoadFromFileIfPresent(EntryPathText(candidate, b), &missing, b.name);
            if (!missing) {
                l = &candidate;
                break;
            }
        }
        if (!l) return nullptr;
        const EntryKey key{b.name, b.hash};
        if (!bundle) {
            Debug::LogError("bundle cache entry " + b.name + " " + b.hash.ToString() + " is damaged and removed");
            // Another bundle may still be open from this entry, and then the file stays. The
            // caller gets null either way, and a request goes on to download.
            if (!IsOpen(key)) {
                Remove(*l, key);
                SaveIndex(*l);
            }
            return nullptr;
        }
        Lease(*bundle, key);
        LoadIndex(*l);
        // Creates the record when the index had none, so a file found without one gets an access
        // time from now on.
        Record& r = l->index[key];
        r.lastAccess = Now();
        SaveIndexSoon(*l);
        return bundle;
    }
};

// ---------------------------------------------------------------------------------------------------- BundleCache

BundleCache::BundleCache(fs::path root, Clock clock) : m_impl(std::make_shared<Impl>()) {
    m_impl->root = std::move(root);
    m_impl->clock = std::move(clock);
    // The default location is also the first to take writes. RemoveCache refuses both, so a valid
    // writing location remains.
    m_impl->defaultId = m_impl->writingId = m_impl->Add(DefaultLocationName);
}

BundleCache::~BundleCache() = default;

namespace {
struct CurrentCache {
    std::unique_ptr<BundleCache> cache;
    std::string persistentPath;  // the persistent folder it was made for
};
CurrentCache& CurrentSlot() {
    static CurrentCache slot;
    return slot;
}
}  // namespace

// The cache is rebuilt when the persistent folder changes, so a reference from an earlier call may
// then dangle. Requests already running are unaffected, since they share the old Impl.
BundleCache& BundleCache::Current() {
    if (!Application::IsConfigured()) throw std::logic_error("the bundle cache needs a configured application");
    // Compared as text: every bundle request asks, and building the root as a path splits it each time.
    const std::string persistent = Application::PersistentDataPath();
    CurrentCache& slot = CurrentSlot();
    if (!slot.cache || slot.persistentPath != persistent) {
        slot.cache = std::make_unique<BundleCache>(fs::path(persistent) / "BundleCache");
        slot.persistentPath = persistent;
    }
    return *slot.cache;
}

void BundleCache::ResetCurrent() { CurrentSlot().cache.reset(); }

// Takes what follows the last "/AssetBundles/", keeping subfolders:
// "cdn/v2/AssetBundles/ui/login.ab" gives "ui/login.ab". Without the marker only the last segment
// counts, so "cdn/ui/login.ab" gives "login.ab".
std::string BundleCache::CacheNameFor(std::string_view url) {
    constexpr std::string_view marker = "/AssetBundles/";
    if (const std::size_t at = url.rfind(marker); at != std::string_view::npos)
        return std::string(url.substr(at + marker.size()));
    const std::size_t slash = url.find_last_of('/');
    return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

const fs::path& BundleCache::GetRoot() const { return m_impl->root; }

// Asking creates the root folder if needed; a folder that already exists is no error.
bool BundleCache::IsReady() const {
    std::error_code ec;
    fs::create_directories(m_impl->root, ec);
    return !ec && fs::is_directory(m_impl->root, ec);
}

bool BundleCache::GetCompressionEnabled() const { return m_impl->compression; }
void BundleCache::SetCompressionEnabled(bool enabled) { m_impl->compression = enabled; }

int BundleCache::GetCacheCount() const { return static_cast<int>(m_impl->locations.size()); }
int BundleCache::GetDefaultCache() const { return m_impl->defaultId; }
int BundleCache::GetCurrentCacheForWriting() const { return m_impl->writingId; }

bool BundleCache::SetCurrentCacheForWriting(int handle) {
    if (!m_impl->Find(handle)) return false;
    m_impl->writingId = handle;
    return true;
}

int BundleCache::AddCache(std::string_view name) {
    if (!IsSafeRelativeName(name) || name.find('/') != std::string_view::npos || name == "." ) {
        Debug::LogError("bundle cache location refused : " + std::string(name));
        return InvalidHandle;
    }
    return m_impl->Add(name);
}

bool BundleCache::RemoveCache(int handle) {
    // Removing a location only takes it off the list; its files stay on disk and are found again
    // if the same name is added later.
    if (handle == m_impl->defaultId || handle == m_impl->writingId) return false;
    auto& ls = m_impl->locations;
    auto it = std::find_if(ls.begin(), ls.end(), [&](const Impl::Location& l) { return l.id == handle; });
    if (it == ls.end()) return false;
    ls.erase(it);
    return true;
}

int BundleCache::GetCacheAt(int index) const {
    if (index < 0 || index >= GetCacheCount()) return InvalidHandle;
    return m_impl->locations[static_cast<std::size_t>(index)].id;
}

int BundleCache::GetCacheByPath(std::string_view path) const {
    for (const Impl::Location& l : m_impl->locations)
        if (l.name == path || l.path.string() == path) return l.id;
    return InvalidHandle;
}

std::vector<std::string> BundleCache::GetAllCachePaths() const {
    std::vector<std::string> out;
    for (const Impl::Location& l : m_impl->locations) out.push_back(l.path.string());
    return out;
}

bool BundleCache::MoveCacheBefore(int handle, int before) {
    auto& ls = m_impl->locations;
    auto src = std::find_if(ls.begin(), ls.end(), [&](const Impl::Location& l) { return l.id == handle; });
    if (src == ls.end() || !m_impl->Find(before) || handle == before) return false;
    Impl::Location moved = std::move(*src);
    ls.erase(src);
    // erase invalidates iterators and may shift the target, so it is looked up again. Its
    // existence was checked before anything moved, so the search succeeds.
    auto dst = std::find_if(ls.begin(), ls.end(), [&](const Impl::Location& l) { return l.id == before; });
    ls.insert(dst, std::move(moved));
    return true;
}

bool BundleCache::MoveCacheAfter(int handle, int after) {
    auto& ls = m_impl->locations;
    auto src = std::find_if(ls.begin(), ls.end(), [&](const Impl::Location& l) { return l.id == handle; });
    if (src == ls.end() || !m_impl->Find(after) || handle == after) return false;
    Impl::Location moved = std::move(*src);
    ls.erase(src);
    auto dst = std::find_if(ls.begin(), ls.end(), [&](const Impl::Location& l) { return l.id == after; });
    ls.insert(std::next(dst), std::move(moved));
    return true;
}

bool BundleCache::IsValid(int handle) const { return m_impl->Find(handle) != nullptr; }

std::string BundleCache::GetCachePath(int handle) const {
    const Impl::Location* l = m_impl->Find(handle);
    return l ? l->path.string() : std::string();
}

std::int64_t BundleCache::GetSpaceOccupied(int handle) const {
    const Impl::Location* l = m_impl->Find(handle);
    if (!l) return 0;
    std::int64_t total = 0;
    std::error_code ec;
    // Sums the entry files found on disk, not the records, so the index file itself is not
    // counted. A file whose size cannot be read adds nothing.
    for (const EntryKey& key : m_impl->Scan(*l)) {
        const auto size = fs::file_size(Impl::EntryPath(*l, {key.first, key.second}), ec);
        if (!ec) total += static_cast<std::int64_t>(size);
    }
    return total;
}

bool BundleCache::IsVersionCached(const CachedAssetBundle& bundle) const {
    return SafeCacheName(bundle.name) && m_impl->Holding(bundle) != nullptr;
}

bool BundleCache::IsVersionCached(std::string_view url, const Hash128& hash) const {
    return IsVersionCached(CachedAssetBundle{CacheNameFor(url), hash});
}

// A hash held by several locations is listed once. Hashes come location by location, sorted within
// each.
std::vector<Hash128> BundleCache::GetCachedVersions(std::string_view cacheName) const {
    std::vector<Hash128> out;
    if (!SafeCacheName(cacheName)) return out;
    for (const Impl::Location& l : m_impl->locations)
        for (const EntryKey& key : m_impl->Scan(l))
            if (key.first == cacheName && std::find(out.begin(), out.end(), key.second) == out.end())
                out.push_back(key.second);
    return out;
}

std::optional<bool> BundleCache::IsEntryCompressed(const CachedAssetBundle& bundle) const {
    if (!IsVersionCached(bundle)) return std::nullopt;
    Impl::Location* l = m_impl->Holding(bundle);
    m_impl->LoadIndex(*l);
    auto it = l->index.find({bundle.name, bundle.hash});
    // An entry without a record counts as not compressed, while no value at all means that the
    // entry is not cached.
    return it == l->index.end() ? false : it->second.compressed;
}

std::optional<std::int64_t> BundleCache::GetLastAccess(const CachedAssetBundle& bundle) const {
    if (!IsVersionCached(bundle)) return std::nullopt;
    return m_impl->LastAccess(*m_impl->Holding(bundle), {bundle.name, bundle.hash});
}

bool BundleCache::ClearCache() {
    return m_impl->RemoveWhere([](Impl::Location&, const EntryKey&) { return true; });
}

// Strictly older than the limit: with now 1000 and a limit of 600, an entry last used at 400 stays
// and one used at 399 goes. The time is taken once, so all entries are measured against the same
// moment.
bool BundleCache::ClearCache(int expirationSeconds) {
    const std::int64_t now = m_impl->Now();
    return m_impl->RemoveWhere([&](Impl::Location& l, const EntryKey& key) {
        return now - m_impl->LastAccess(l, key) > expirationSeconds;
    });
}

bool BundleCache::ClearAllCachedVersions(std::string_view cacheName) {
    return m_impl->RemoveWhere([&](Impl::Location&, const EntryKey& key) { return key.first == cacheName; });
}

bool BundleCache::ClearCachedVersion(std::string_view cacheName, const Hash128& hash) {
    return m_impl->RemoveWhere(
        [&](Impl::Location&, const EntryKey& key) { return key.first == cacheName && key.second == hash; });
}

bool BundleCache::ClearOtherCachedVersions(std::string_view cacheName, const Hash128& hash) {
    return m_impl->RemoveWhere(
        [&](Impl::Location&, const EntryKey& key) { return key.first == cacheName && key.second != hash; });
}

bool BundleCache::Store(const CachedAssetBundle& bundle, std::span<const std::uint8_t> bytes, std::string& error) {
    return m_impl->Store(bundle, bytes, error);
}

AssetBundle* BundleCache::Open(const CachedAssetBundle& bundle) { return m_impl->Open(bundle); }

std::shared_ptr<BundleCacheRequest> BundleCache::LoadFromCacheOrDownload(std::string url, const Hash128& hash) {
    return std::make_shared<BundleCacheRequest>(m_impl, std::move(url), hash);
}

std::shared_ptr<BundleCacheRequest> BundleCache::LoadFromCacheOrDownload(std::string url, std::uint32_t version) {
    return LoadFromCacheOrDownload(std::move(url), VersionHash(version));
}

int BundleCache::GetOpenBundleCount() const { return m_impl->openTotal; }

// --------------------------------------------------------------------------------------------- BundleCacheRequest

BundleCacheRequest::BundleCacheRequest(std::shared_ptr<BundleCache::Impl> cache, std::string url, Hash128 hash)
    : m_cache(std::move(cache)), m_url(std::move(url)), m_key{BundleCache::CacheNameFor(m_url), hash} {
    if (!SafeCacheName(m_key.name)) {
        m_error = "unsafe bundle cache name refused : " + m_key.name;
        Debug::LogError(m_error);
        m_done = true;
        return;
    }
    // A cache hit finishes the request inside the constructor and no download is created.
    if (AssetBundle* b = m_cache->Open(m_key)) {
        m_bundle = Ref<AssetBundle>(b);
        m_fromCache = true;
        m_done = true;
        return;
    }
    m_download = std::make_unique<Download>(m_url);
    if (m_download->IsDone()) Finish();
}

BundleCacheRequest::~BundleCacheRequest() = default;

// Polling drives the request: the first call that sees the finished download stores and opens the
// bundle on the calling thread, so that one call can take noticeably longer. GetProgress and
// GetAssetBundle pass through here too.
bool BundleCacheRequest::IsDone() const {
    if (!m_done && m_download && m_download->IsDone()) Finish();
    return m_done;
}

float BundleCacheRequest::GetProgress() const {
    if (IsDone()) return 1.0f;
    return m_download ? m_download->Progress() : 0.0f;
}

AssetBundle* BundleCacheRequest::GetAssetBundle() const {
    IsDone();
    return m_bundle.Get();
}

// Has no effect on a finished request, which keeps its bundle. Otherwise the download is dropped
// and m_done set, so Finish cannot run later and nothing is stored.
void BundleCacheRequest::Dispose() {
    if (m_done) return;
    if (m_download) m_download->Dispose();
    m_error = "Request aborted";
    m_download.reset();
    m_done = true;
}

void BundleCacheRequest::Finish() const {
    m_done = true;
    // Taking the download into a local frees it on every return path, while `body` and `bytes`
    // stay valid until the end of this method.
    std::unique_ptr<Download> download = std::move(m_download);
    if (!download->Error().empty()) {
        m_error = download->Error();
        return;
    }
    const std::string& body = download->Bytes();
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
    std::string error;
    const bool stored = m_cache->Store(m_key, bytes, error);
    // Store answers only false, for bad data and for a failed write alike. Parsing again tells
    // them apart: bad data fails the request, a cache problem is only logged.
    if (!stored) {
        try {
            ParseBundleTableView(bytes);
        } catch (const AssetBundleFormatError& e) {
            m_error = "downloaded data of " + m_url + " is not an asset bundle: " + e.what();
            Debug::LogError(m_error);
            return;
        }
        // A cache that cannot write still delivers the bundle.
        Debug::LogError("bundle cache could not store " + m_url + ": " + error);
    }
    AssetBundle* b = stored ? m_cache->Open(m_key) : nullptr;
    // Reached with null when storing failed or the stored entry did not open; the bundle then
    // comes from the downloaded bytes and holds no cache lease, so it does not count as open.
    if (!b) b = AssetBundle::LoadFromMemory(bytes);
    if (!b) {
        m_error = "downloaded bundle of " + m_url + " does not open";
        return;
    }
    m_bundle = Ref<AssetBundle>(b);
}

}  // namespace engine
