/*
 * Derives a large file's identifier from its path and converts the item to and from JSON. fromJson
 * rejects the item when any of its seven fields is missing or has the wrong type.
 */
#include "engine/large_file_item.h"

#include "platform/json.h"

#include <array>

QUuid LargeFileItem::stableID(const QString& path) {
    std::array<quint8, 16> h{};
    const QByteArray utf8 = path.toUtf8();
    // Each UTF-8 byte is folded into two of the 16 bytes, the second chosen by 3·i mod 16. The
    // result therefore depends on the order of the bytes as well as their values.
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const quint8 b = quint8(utf8.at(i));
        h[i % 16] ^= quint8((i + b) % 256);
        h[(3 * i) % 16] = quint8((h[(3 * i) % 16] + b) % 256);
    }
    // Sets the version nibble to 4 and the variant bits to the RFC 4122 form so the bytes read as
    // a version-4 UUID. This overwrites bits the folding produced.
    h[6] = quint8((h[6] & 0x0F) | 0x40);
    h[8] = quint8((h[8] & 0x3F) | 0x80);
    return QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char*>(h.data()), qsizetype(h.size())));
}

std::optional<LargeFileItem> LargeFileItem::fromJson(const QJsonValue& value) {
    Json::ObjectReader reader(value);
    LargeFileItem item{
        reader.uuid(QStringLiteral("id")),       reader.string(QStringLiteral("name")),
        reader.string(QStringLiteral("path")),   reader.string(QStringLiteral("fullPath")),
        reader.integer(QStringLiteral("bytes")), reader.string(QStringLiteral("ageLabel")),
        reader.string(QStringLiteral("kind")),
    };
    // Any missing or mistyped field gives nothing.
    if (!reader.ok())
        return std::nullopt;
    return item;
}

QJsonObject toJson(const LargeFileItem& item) {
    return QJsonObject{
        {QStringLiteral("id"), Json::fromUuid(item.id)},
        {QStringLiteral("name"), item.name},
        {QStringLiteral("path"), item.path},
        {QStringLiteral("fullPath"), item.fullPath},
        {QStringLiteral("bytes"), item.bytes},
        {QStringLiteral("ageLabel"), item.ageLabel},
        {QStringLiteral("kind"), item.kind},
    };
}
