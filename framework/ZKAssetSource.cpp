/*
 * Holds the one shared asset source, created on first use.
 */
#include "framework/ZKAssetSource.h"

namespace {
std::shared_ptr<ZKAssetSource>& Slot() {
    static std::shared_ptr<ZKAssetSource> source;
    return source;
}
}  // namespace

ZKAssetSource& ZKAssetSource::Current() {
    auto& s = Slot();
    // Also runs after SetCurrent(nullptr), so the next call builds a new store source.
    if (!s) s = std::make_shared<ZKStoreAssetSource>(eng::ResourceStore::Default());
    return *s;
}

void ZKAssetSource::SetCurrent(std::shared_ptr<ZKAssetSource> source) {
    Slot() = std::move(source);
}
