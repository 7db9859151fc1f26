/*
 * Loads and stores the last scan under one preferences key: load reads, decodes and age-checks the
 * document, and save encodes the scan and overwrites whatever is there.
 */
#include "app/scan_cache_store.h"

#include "app/stored_document.h"
#include "platform/user_defaults.h"

namespace ScanCacheStore {

std::optional<ScanCache> load(const QString& key, const QDateTime& now, double maxAge) {
    const std::optional<QByteArray> data = StoredDocument::read(key);
    if (!data)
        return std::nullopt;
    std::optional<ScanCache> cache = decodeScanCacheDocument(*data);
    if (!cache) {
        StoredDocument::keepAside(key, *data);
        return std::nullopt;
    }
    // The age is negative when savedAt lies after now, so a future-dated scan always passes; one
    // saved 90 s ago with maxAge 60 is removed.
    const double age = static_cast<double>(cache->savedAt.msecsTo(now)) / 1000.0;
    if (age > maxAge) {
        UserDefaults::standard().remove(key);
        return std::nullopt;
    }
    return cache;
}

void save(const QString& key, const ScanCache& cache) {
    UserDefaults::standard().setData(key, encodeScanCacheDocument(cache));
}

} // namespace ScanCacheStore
