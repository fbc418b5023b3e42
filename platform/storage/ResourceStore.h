#pragma once
// The read-only store of assets shipped with the game: the content/ folder, addressed by a
// "/"-separated path without extension plus an asset kind.
//
// Kinds and the files they read (the path names the file without its extension):
//
//   Text          <path>.txt, else <path>.csv       TextAsset (the file's bytes)
//   Json          <path>.json                       JsonAsset (parsed document)
//   Scene         scenes/.../<path>.json            JsonAsset; the path must start with
//                                                   "scenes/" and the document hold "nodes"
//   NodeTemplate  <path>.json outside scenes/       NodeTemplate (needs a decoder: the
//                                                   scene-file module installs it, see
//                                                   platform/serialize/SceneFiles.h)
//   Sound         <path>.wav                        BinaryAsset (raw bytes; decoded by audio)
//   Image         <path>.png                        BinaryAsset (raw bytes; decoded by renderer)
//   Font          <path>.ttf                        BinaryAsset
//   Shader        <path>.glsl                       TextAsset (source text)
//
// A missing asset, an asset of another kind (a Sound asked for where only a .json exists)
// and a file that fails to decode all load as none (nullptr), as does a file larger than its
// kind's limit (platform/storage/FileSizeLimits.h), refused before it is read. Paths are checked
// before any file is touched: empty paths, a leading "/", backslashes, ":", NUL, empty segments
// ("a//b", a trailing "/") and "." or ".." segments are refused with one log warning; a file that a
// link resolves to outside the root is refused as well. Loaded assets are cached per path and
// kind until ClearCache or SetRoot.
//
// The root is the content/ folder: ResourceStore::Default() takes it from the SP_CONTENT_DIR
// environment setting, else "content" in the working directory. Copies of a ResourceStore
// share one store (root, cache and decoders). Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class World;

enum class AssetKind { Text, Json, Scene, NodeTemplate, Sound, Image, Font, Shader };

/// Name of a kind for messages ("Text", "Sound", ...).
const char* AssetKindName(AssetKind kind);

/// Base of every loaded asset. Assets are shared and immutable once loaded.
class Asset {
public:
    Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;
    virtual ~Asset() = default;

    /// The resource path it was loaded from ("SE/common_button").
    const std::string& Path() const { return path_; }
    AssetKind Kind() const { return kind_; }
    /// The file for messages, relative to the root's parent ("content/SE/common_button.wav").
    const std::string& DisplayName() const { return displayName_; }

    /// Set once by the store after decoding.
    void SetOrigin(std::string path, AssetKind kind, std::string displayName) {
        path_ = std::move(path);
        kind_ = kind;
        displayName_ = std::move(displayName);
    }

private:
    std::string path_;
    AssetKind kind_ = AssetKind::Text;
    std::string displayName_;
};

/// Text, Shader: the file's contents as they are (UTF-8 is not checked).
class TextAsset : public Asset {
public:
    explicit TextAsset(std::string text) : text_(std::move(text)) {}
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

/// Json, Scene: the parsed document.
class JsonAsset : public Asset {
public:
    explicit JsonAsset(nlohmann::json doc) : doc_(std::move(doc)) {}
    const nlohmann::json& Document() const { return doc_; }

private:
    nlohmann::json doc_;
};

/// Sound, Image, Font: raw bytes, decoded later by the audio and render backends.
class BinaryAsset : public Asset {
public:
    explicit BinaryAsset(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

class ResourceStore;

/// Progress of an asynchronous load (ResourceStore::LoadAsync).
struct ResourceRequest {
    std::string path;
    AssetKind kind = AssetKind::Text;
    /// Set on the frame the request completes; stays true.
    bool isDone = false;
    /// The asset, or nullptr when it is missing; valid once isDone.
    std::shared_ptr<Asset> asset;
    /// Called once, on the completing frame, with `asset` (may be nullptr). May be set any
    /// time before that frame.
    std::function<void(const std::shared_ptr<Asset>&)> completed;
};

class ResourceStore {
    struct State;

public:
    /// What a decoder gets: the file's bytes and where it came from.
    struct Source {
        std::string path;  ///< resource path, checked
        AssetKind kind;
        std::string displayName;  ///< for messages: "content/templates/Spinner.json"
        std::string bytes;
    };
    /// Turns a file into an asset; returns nullptr and sets `error` when it can't.
    using Decoder = std::function<std::shared_ptr<Asset>(const Source&, const ResourceStore&,
                                                         std::string& error)>;

    /// A store over the folder `root` (need not exist yet: every load is then none).
    explicit ResourceStore(std::filesystem::path root);

    /// The process-wide store (root from SP_CONTENT_DIR, else "./content").
    static ResourceStore& Default();

    const std::filesystem::path& Root() const;
    /// Points the store at another folder and empties the cache.
    void SetRoot(std::filesystem::path root);

    /// The asset of `kind` at `path`, or nullptr (missing, other kind, refused path, broken
    /// file). A refused path or a file that fails to decode logs one warning; a plain missing
    /// asset logs nothing. When `whyNot` is given it receives the reason of a nullptr answer
    /// (a broken JSON file gives file and line).
    std::shared_ptr<Asset> Load(const std::string& path, AssetKind kind,
                                std::string* whyNot = nullptr) const;
    /// Load cast to an asset class (TextAsset, JsonAsset, BinaryAsset, NodeTemplate...).
    template <class T>
    std::shared_ptr<T> Load(const std::string& path, AssetKind kind) const {
        return std::dynamic_pointer_cast<T>(Load(path, kind));
    }
    /// Every asset of `kind` directly inside the folder `folder` (not its sub-folders), in
    /// name order; empty when there are none or the folder is missing or refused.
    std::vector<std::shared_ptr<Asset>> LoadAll(const std::string& folder, AssetKind kind) const;

    /// Starts a load that completes on a later frame of `world` (the next one that runs its
    /// AfterUpdate hooks; never the frame that asked). The request is returned at once.
    std::shared_ptr<ResourceRequest> LoadAsync(const std::string& path, AssetKind kind,
                                               World& world) const;
    /// As above, in World::Current().
    std::shared_ptr<ResourceRequest> LoadAsync(const std::string& path, AssetKind kind) const;

    /// Replaces how files of `kind` become assets (the scene-file module installs the
    /// NodeTemplate decoder). Empties the cache for that kind.
    void SetDecoder(AssetKind kind, Decoder decoder);
    void ClearCache();

    /// Parses a JSON file for a decoder; on failure returns nullopt and sets `error` to
    /// "<file>:<line>: broken JSON: <reason>" (without the line for a number too large for
    /// any number type, which the parser reports without a position).
    static std::optional<nlohmann::json> ParseJson(const Source& src, std::string& error);

    /// Whether `path` is a well-formed resource path (see the top of this file).
    static bool IsValidPath(const std::string& path);

    /// A non-owning link to a store, for assets that load further assets later (a template
    /// that places other templates); Lock gives none once every copy of the store is gone.
    class Link {
    public:
        Link() = default;
        std::optional<ResourceStore> Lock() const;

    private:
        friend class ResourceStore;
        std::weak_ptr<State> state_;
    };
    Link GetLink() const;

private:
    explicit ResourceStore(std::shared_ptr<State> s) : state_(std::move(s)) {}
    std::shared_ptr<State> state_;
};

}  // namespace eng
