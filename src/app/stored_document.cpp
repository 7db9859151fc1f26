/*
 * Reads documents from the preferences and copies unreadable ones to a key ending in
 * ".unreadable", where a later save cannot overwrite them.
 */
#include "app/stored_document.h"

#include "platform/user_defaults.h"

namespace StoredDocument {

QString unreadableKey(const QString& key) { return key + QStringLiteral(".unreadable"); }

std::optional<QByteArray> read(const QString& key) {
    if (std::optional<QByteArray> data = UserDefaults::standard().data(key))
        return data;
    if (const std::optional<QByteArray> form = UserDefaults::standard().storedForm(key))
        keepAside(key, *form);
    return std::nullopt;
}

void keepAside(const QString& key, const QByteArray& bytes) {
    const QString side = unreadableKey(key);
    // Writes only when the copy differs, so failing the same read again does not rewrite it.
    if (UserDefaults::standard().data(side) != bytes)
        UserDefaults::standard().setData(side, bytes);
}

} // namespace StoredDocument
