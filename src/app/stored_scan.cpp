/*
 * Loads and saves the last scan under one key and tracks whether the current lists may be stored.
 * load decodes and age-checks the document, then prunes findings and large files that are
 * protected or gone. Both load and save record savedAt and clear the emptied flag; listsEmptied
 * sets that flag, and it stays set until the next load or save.
 */
#include "app/stored_scan.h"

#include "app/stored_document.h"
#include "platform/file_services.h"
#include "platform/user_defaults.h"

#include <utility>

StoredScan::StoredScan(QString key, double maxAge) : m_key(std::move(key)), m_maxAge(maxAge) {}

std::optional<ScanCache> StoredScan::load(const QDateTime& now, const NeverTouch::ProtectedPaths& protectedPaths) {
    const std::optional<QByteArray> data = StoredDocument::read(m_key);
    if (!data)
        return std::nullopt;
    std::optional<ScanCache> cache = decodeScanCacheDocument(*data);
    if (!cache) {
        StoredDocument::keepAside(m_key, *data);
        return std::nullopt;
    }
    const double age = static_cast<double>(cache->savedAt.msecsTo(now)) / 1000.0;
    if (age > m_maxAge) {
        UserDefaults::standard().remove(m_key);
        return std::nullopt;
    }
    // Findings are dropped when protected or no longer present; large files are dropped only when
    // they no longer exist.
    cache->items.removeIf([&protectedPaths](const CacheItem& item) {
        return protectedPaths.contains(item.path) || !FileServices::itemExists(item.path);
    });
    cache->largeFiles.removeIf([](const LargeFileItem& file) { return !FileServices::itemExists(file.fullPath); });
    m_savedAt = cache->savedAt;
    m_listsEmptied = false;
    return cache;
}

void StoredScan::save(const ScanCache& cache) {
    UserDefaults::standard().setData(m_key, encodeScanCacheDocument(cache));
    m_savedAt = cache.savedAt;
    m_listsEmptied = false;
}

void StoredScan::listsEmptied() { m_listsEmptied = true; }

std::optional<QDateTime> StoredScan::resaveDate() const { return listsComplete() ? m_savedAt : std::nullopt; }
