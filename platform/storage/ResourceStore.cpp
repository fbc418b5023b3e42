/*
 * Turns a resource path plus a kind into a decoded, shared asset. Load does the work: it checks
 * the path, looks in the cache, applies the kind's folder rule, tries the kind's extensions,
 * confirms the file resolves inside the root, reads it within a size limit, then decodes and
 * caches it. LoadAll and LoadAsync both go through Load, so the same checks and cache apply to
 * them. Root, cache and decoders sit in one State that copies of a store share, so a change made
 * through one copy shows in the others. Asynchronous results wait in a per-World list and are
 * handed over by a frame hook.
 */
#include "platform/storage/ResourceStore.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"
#include "platform/scene/World.h"
#include "platform/storage/FileSizeLimits.h"

namespace eng {

namespace fs = std::filesystem;

const char* AssetKindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Text:
            return "Text";
        case AssetKind::Json:
            return "Json";
        case AssetKind::Scene:
            return "Scene";
        case AssetKind::NodeTemplate:
            return "NodeTemplate";
        case AssetKind::Sound:
            return "Sound";
        case AssetKind::Image:
            return "Image";
        case AssetKind::Font:
            return "Font";
        case AssetKind::Shader:
            return "Shader";
    }
    // Reached only by a value outside the enumerators; the switch has no default.
    return "?";
}

namespace {

constexpr const char* kScenesFolder = "scenes/";

/// File extensions tried for a kind, in order.
std::vector<const char*> Extensions(AssetKind kind) {
    switch (kind) {
        case AssetKind::Text:
            return {".txt", ".csv"};
        case AssetKind::Json:
        case AssetKind::Scene:
        case AssetKind::NodeTemplate:
            return {".json"};
        case AssetKind::Sound:
            return {".wav"};
        case AssetKind::Image:
            return {".png"};
        case AssetKind::Font:
            return {".ttf"};
        case AssetKind::Shader:
            return {".glsl"};
    }
    return {};
}

// A prefix test: rfind from position 0 can only match at the start. "scenes/town" passes, "scenes"
// and "old/scenes/town" do not.
bool InScenesFolder(const std::string& path) {
    return path.rfind(kScenesFolder, 0) == 0;
}

/// The folder rule of a kind: scenes live under scenes/, templates anywhere else.
bool FolderFits(const std::string& path, AssetKind kind) {
    if (kind == AssetKind::Scene) return InScenesFolder(path);
    if (kind == AssetKind::NodeTemplate) return !InScenesFolder(path);
    return true;
}

/// 1-based line of a byte offset.
size_t LineOf(const std::string& text, size_t byte) {
    // The clamp keeps the end iterator below within the text when the offset lies past it.
    byte = std::min(byte, text.size());
    return 1 + static_cast<size_t>(std::count(
                   text.begin(), text.begin() + static_cast<std::ptrdiff_t>(byte), '\n'));
}

std::shared_ptr<Asset> ParseJsonAsset(const ResourceStore::Source& src, std::string& error) {
    auto doc = ResourceStore::ParseJson(src, error);
    return doc ? std::make_shared<JsonAsset>(std::move(*doc)) : nullptr;
}

ResourceStore::Decoder DefaultDecoder(AssetKind kind) {
    switch (kind) {
        case AssetKind::Text:
        case AssetKind::Shader:
            return [](const ResourceStore::Source& s, const ResourceStore&,
                      std::string&) -> std::shared_ptr<Asset> {
                return std::make_shared<TextAsset>(s.bytes);
            };
        case AssetKind::Json:
            return [](const ResourceStore::Source& s, const ResourceStore&, std::string& err) {
                return ParseJsonAsset(s, err);
            };
        case AssetKind::Scene:
            return [](const ResourceStore::Source& s, const ResourceStore&,
                      std::string& err) -> std::shared_ptr<Asset> {
                auto a = ParseJsonAsset(s, err);
                if (!a) return nullptr;
                // The cast holds because ParseJsonAsset creates nothing but JsonAsset.
                auto& doc = static_cast<JsonAsset&>(*a).Document();
                if (!doc.is_object() || !doc.contains("nodes")) {
                    err = s.displayName + ": not a scene file (expected an object with \"nodes\")";
                    return nullptr;
                }
                return a;
            };
        // A placeholder that fails with an explanation until SetDecoder supplies a real decoder.
        // Failures are not cached, so a template refused earlier can load once the decoder is
        // there.
        case AssetKind::NodeTemplate:
            return [](const ResourceStore::Source& s, const ResourceStore&,
                      std::string& err) -> std::shared_ptr<Asset> {
                err = s.displayName +
                      ": node templates need the scene-file loader (InstallSceneFiles)";
                return nullptr;
            };
        case AssetKind::Sound:
        case AssetKind::Image:
        case AssetKind::Font:
            return [](const ResourceStore::Source& s, const ResourceStore&,
                      std::string&) -> std::shared_ptr<Asset> {
                return std::make_shared<BinaryAsset>(
                    std::vector<uint8_t>(s.bytes.begin(), s.bytes.end()));
            };
    }
    return {};
}

// The constructor registers a decoder for each kind listed here, and Load fetches it with at(),
// which throws for an absent key. A new enumerator therefore has to be added here as well as to
// the switches above.
constexpr AssetKind kAllKinds[] = {AssetKind::Text,         AssetKind::Json,  AssetKind::Scene,
                                   AssetKind::NodeTemplate, AssetKind::Sound, AssetKind::Image,
                                   AssetKind::Font,         AssetKind::Shader};

/// Per-World list of asynchronous loads waiting for their completing frame.
class ResourceLoads {
public:
    /// Completes requests at frame_order::ResourceLoads, before async continuations, so a
    /// sequence awaiting a load resumes in the same frame the load completes.
    explicit ResourceLoads(World& w) : world_(w) {
        // The hook captures this, so the object must keep its address for as long as the world can
        // run the hook.
        w.AddFrameHook(frame_order::ResourceLoads, [this] { Complete(); });
    }
    void Add(std::shared_ptr<ResourceRequest> req, std::shared_ptr<Asset> asset) {
        pending_.push_back({std::move(req), std::move(asset), world_.GetTime().frameCount});
    }

private:
    struct Pending {
        std::shared_ptr<ResourceRequest> req;
        std::shared_ptr<Asset> asset;
        int64_t askedInFrame;
    };
    void Complete() {
        auto frame = world_.GetTime().frameCount;
        // Due entries are moved out of pending_ before a callback runs, since a callback that
        // starts a load appends to pending_ and could invalidate iterators into it.
        std::vector<Pending> due;
        // Entries asked for in this frame stay at the front, older ones go behind, both in asking
        // order. In frame 10, entries stamped 9, 10, 9 leave the 10 waiting and complete the two
        // 9s.
        auto keep =
            std::stable_partition(pending_.begin(), pending_.end(),
                                  [frame](const Pending& p) { return p.askedInFrame >= frame; });
        std::move(keep, pending_.end(), std::back_inserter(due));
        pending_.erase(keep, pending_.end());
        // Callbacks may start new loads; those land in pending_ for a later frame.
        for (auto& p : due) {
            // The asset and isDone are set before the callback runs, so code that inspects the
            // request from inside it sees a finished load.
            p.req->asset = std::move(p.asset);
            p.req->isDone = true;
            // Moving the callback into a local releases its captures when the statement ends, so a
            // callback that holds its own request does not keep it alive through a cycle.
            if (auto cb = std::move(p.req->completed)) cb(p.req->asset);
        }
    }
    World& world_;
    std::vector<Pending> pending_;
};

}  // namespace

struct ResourceStore::State {
    fs::path root;
    // The kind is part of the key, so one path can hold separate Json and Scene entries. Only
    // successful loads are stored; a file that appears after a failed load is found by the next
    // one.
    std::map<std::pair<std::string, AssetKind>, std::shared_ptr<Asset>> cache;
    std::map<AssetKind, Decoder> decoders;
};

ResourceStore::ResourceStore(fs::path root) : state_(std::make_shared<State>()) {
    state_->root = std::move(root);
    for (AssetKind k : kAllKinds) state_->decoders[k] = DefaultDecoder(k);
}

ResourceStore& ResourceStore::Default() {
    // The static is built on the first call, so the environment is read once; later changes to the
    // variable have no effect and SetRoot is the way to move the store.
    static ResourceStore store([] {
        const char* env = std::getenv("SP_CONTENT_DIR");
        // A variable that is set but empty counts as unset.
        return fs::path(env && *env ? env : "content");
    }());
    return store;
}

const fs::path& ResourceStore::Root() const {
    return state_->root;
}

void ResourceStore::SetRoot(fs::path root) {
    state_->root = std::move(root);
    // Cache keys do not include the root, so old entries would answer for the new folder. Assets
    // that callers still hold stay alive through their own shared_ptr.
    state_->cache.clear();
}

void ResourceStore::SetDecoder(AssetKind kind, Decoder decoder) {
    // An empty decoder restores the built-in one, so the map never holds an empty function for
    // these kinds.
    state_->decoders[kind] = decoder ? std::move(decoder) : DefaultDecoder(kind);
    // Entries made by the previous decoder go, while other kinds stay cached. erase returns the
    // next iterator, which keeps the walk valid.
    for (auto it = state_->cache.begin(); it != state_->cache.end();)
        it = it->first.second == kind ? state_->cache.erase(it) : std::next(it);
}

void ResourceStore::ClearCache() {
    state_->cache.clear();
}

std::optional<nlohmann::json> ResourceStore::ParseJson(const Source& src, std::string& error) {
    // parse_error derives from json::exception, so its handler must come first or the position
    // would be lost.
    try {
        return nlohmann::json::parse(src.bytes);
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte is one past the offending character.
        size_t at = e.byte > 0 ? e.byte - 1 : 0;
        std::string what = e.what();
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        error = src.displayName + ":" + std::to_string(LineOf(src.bytes, at)) +
                ": broken JSON: " + what;
        return std::nullopt;
    } catch (const nlohmann::json::exception& e) {
        // The parser's other refusals (a number too large for any number type: "1e400") carry
        // no position.
        std::string what = e.what();
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        error = src.displayName + ": broken JSON: " + what;
        return std::nullopt;
    }
}

bool ResourceStore::IsValidPath(const std::string& path) {
    // The empty test comes first because front and back need at least one character.
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    for (char c : path)
        if (c == '\\' || c == ':' || c == '\0') return false;
    size_t start = 0;
    // Walks the segments: "a/b" gives "a" from 0 to 1, then "b" from 2 to 3, and start becomes 4,
    // past the size. "a//b" yields an empty second segment and is refused.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string seg = path.substr(start, end - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        start = end + 1;
    }
    return true;
}

std::shared_ptr<Asset> ResourceStore::Load(const std::string& path, AssetKind kind,
                                           std::string* whyNot) const {
    // Failing exits return through here, so whyNot is filled for each nullptr answer and left
    // untouched on success. The log line is written first because the reason is then moved away.
    auto fail = [&](std::string reason, bool warn) -> std::shared_ptr<Asset> {
        if (warn) Log::Warning("ResourceStore: " + reason);
        if (whyNot) *whyNot = std::move(reason);
        return nullptr;
    };
    if (!IsValidPath(path)) {
        // The path may carry control bytes; show it escaped.
        return fail(
            "refused resource path " +
                nlohmann::json(path).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace),
            true);
    }
    auto key = std::make_pair(path, kind);
    // A hit returns without touching the disk, so an edited file is not noticed until its entry is
    // dropped.
    if (auto it = state_->cache.find(key); it != state_->cache.end()) return it->second;

    const fs::path& root = state_->root;
    std::string rootName = root.filename().string();
    // A root written with a trailing slash has an empty filename: "game/content/" falls back to
    // its parent path "game/content" and still gives "content".
    if (rootName.empty()) rootName = root.parent_path().filename().string();
    if (!rootName.empty()) rootName += "/";
    std::string missing = std::string("no ") + AssetKindName(kind) + " asset \"" + path + "\"";
    if (!FolderFits(path, kind))
        return fail(missing + (kind == AssetKind::Scene ? " (scenes live under scenes/)"
                                                        : " (not a template folder)"),
                    false);
    missing += " (looked for";
    for (const char* ext : Extensions(kind)) missing += " " + rootName + path + ext;
    missing += ")";

    std::error_code ec;
    // The first extension with a regular file decides the result. If a .txt exists but cannot be
    // read or decoded, the load fails rather than trying the .csv.
    for (const char* ext : Extensions(kind)) {
        fs::path file = root / fs::path(path + ext);
        if (!fs::is_regular_file(file, ec)) continue;
        // A link inside content/ must not lead out of it.
        fs::path realRoot = fs::weakly_canonical(root, ec);
        fs::path realFile = fs::weakly_canonical(file, ec);
        if (ec) return fail(missing, false);
        // Both paths are resolved first, so a root that is itself a link still compares correctly.
        // With root /g/content, a file resolving to /g/other/a.txt gives "../other/a.txt" and is
        // refused. Comparing the first component, not the leading characters, lets a name such as
        // "..a" through.
        auto rel = realFile.lexically_relative(realRoot);
        if (rel.empty() || *rel.begin() == "..")
            return fail("resource \"" + path + "\" leads outside the content folder", true);

        Source src;
        src.path = path;
        src.kind = kind;
        src.displayName = rootName + path + ext;
        std::string readError;
        auto bytes = ReadFileWithinLimit(file, FileSizeLimits::ForAsset(kind),
                                         std::string(AssetKindName(kind)) + " files",
                                         src.displayName, readError);
        if (!bytes) return fail(readError, true);
        src.bytes = std::move(*bytes);

        std::string error;
        auto& decode = state_->decoders.at(kind);
        // The decoder receives this store and may load other assets through it. It must not load
        // its own path and kind, because the entry is cached only after it returns and decoding
        // would start again.
        auto asset = decode(src, *this, error);
        if (!asset)
            return fail(error.empty() ? src.displayName + ": could not be decoded" : error, true);
        asset->SetOrigin(path, kind, src.displayName);
        // Allowed in a const method because only the pointer to State is const, not the State
        // itself.
        state_->cache[key] = asset;
        return asset;
    }
    return fail(missing, false);
}

std::vector<std::shared_ptr<Asset>> ResourceStore::LoadAll(const std::string& folder,
                                                           AssetKind kind) const {
    std::vector<std::shared_ptr<Asset>> out;
    if (!IsValidPath(folder)) {
        Log::Warning("ResourceStore: refused resource folder \"" + folder + "\"");
        return out;
    }
    std::error_code ec;
    // A missing or unreadable folder sets ec, so the loop below does not run and the result is
    // empty.
    fs::directory_iterator it(state_->root / folder, ec), end;
    std::vector<std::string> names;
    for (; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        auto ext = it->path().extension().string();
        for (const char* e : Extensions(kind))
            if (ext == e) names.push_back(it->path().stem().string());
    }
    // Directory order is unspecified; sorting makes the result stable and puts equal names side by
    // side for unique.
    std::sort(names.begin(), names.end());
    // a.txt and a.csv both yield the name "a"; without this step the Text asset would be returned
    // twice.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    // Assets that fail to load are left out. The joined name passes Load's folder rule, so
    // "scenes" works as a folder for scenes even without its slash.
    for (auto& n : names)
        if (auto a = Load(folder + "/" + n, kind)) out.push_back(std::move(a));
    return out;
}

std::shared_ptr<ResourceRequest> ResourceStore::LoadAsync(const std::string& path, AssetKind kind,
                                                          World& world) const {
    auto req = std::make_shared<ResourceRequest>();
    req->path = path;
    req->kind = kind;
    // There are no loader threads: the file is read now (or taken from the cache) and handed
    // over on a later frame, so callers see the same timing a streaming backend would give.
    world.Service<ResourceLoads>().Add(req, Load(path, kind));
    // A failed load also completes, with a null asset. The caller can still set completed on the
    // returned request, since the hook skips entries from the asking frame.
    return req;
}

std::shared_ptr<ResourceRequest> ResourceStore::LoadAsync(const std::string& path,
                                                          AssetKind kind) const {
    return LoadAsync(path, kind, World::Current());
}

std::optional<ResourceStore> ResourceStore::Link::Lock() const {
    // The returned store owns the state as well, so it cannot vanish while the caller uses it.
    if (auto s = state_.lock()) return ResourceStore(std::move(s));
    return std::nullopt;
}

ResourceStore::Link ResourceStore::GetLink() const {
    Link l;
    // Stored as a weak_ptr: a cached asset that owned the state strongly would form a cycle with
    // the cache that owns the asset, and neither would be freed.
    l.state_ = state_;
    return l;
}

}  // namespace eng
