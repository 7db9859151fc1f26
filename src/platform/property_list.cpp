/*
 * Parses an XML property list into nested QVariant values by recursive descent over one
 * QXmlStreamReader. parse checks the outer plist element and moves to its single child, and
 * readValue dispatches on the element name. readDict and readArray call readValue again with the
 * depth raised by one. Each reader leaves the stream on the end of its own element, so the
 * caller's next step finds the following sibling. Any fault at any depth gives no value for the
 * whole document.
 */
#include "platform/property_list.h"

#include <QDateTime>
#include <QFile>
#include <QXmlStreamReader>

namespace PropertyList {
namespace {

// Reads the value whose start element the reader stands on; on return the
// reader stands on that element's end. No value on any fault.
std::optional<QVariant> readValue(QXmlStreamReader& xml, int depth);

std::optional<QString> readText(QXmlStreamReader& xml) {
    // ErrorOnUnexpectedElement makes a child element inside a scalar, such as a tag nested in a
    // string, a reader error that the check below turns into no value.
    const QString text = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (xml.hasError())
        return std::nullopt;
    return text;
}

bool nextChild(QXmlStreamReader& xml) {
    // Moves to the next child start element; false at the parent's end or on error.
    return xml.readNextStartElement();
}

std::optional<QVariant> readDict(QXmlStreamReader& xml, int depth) {
    QVariantMap map;
    while (nextChild(xml)) {
        // Children must alternate key then value: a value where a key belongs, or a key with
        // nothing after it, fails the whole dict.
        if (xml.name() != u"key")
            return std::nullopt;
        const auto key = readText(xml);
        if (!key || !nextChild(xml))
            return std::nullopt;
        const auto value = readValue(xml, depth + 1);
        if (!value)
            return std::nullopt;
        // A repeated key overwrites, so the last value read for it wins.
        map.insert(*key, *value);
    }
    // readNextStartElement also returns false on an error, so the loop ending alone does not prove
    // the dict closed properly.
    if (xml.hasError())
        return std::nullopt;
    return QVariant(map);
}

std::optional<QVariant> readArray(QXmlStreamReader& xml, int depth) {
    QVariantList list;
    while (nextChild(xml)) {
        const auto value = readValue(xml, depth + 1);
        if (!value)
            return std::nullopt;
        list.append(*value);
    }
    if (xml.hasError())
        return std::nullopt;
    return QVariant(list);
}

std::optional<QVariant> readValue(QXmlStreamReader& xml, int depth) {
    // A hostile file must not exhaust the stack.
    if (depth > 256)
        return std::nullopt;
    const QStringView name = xml.name();
    if (name == u"dict")
        return readDict(xml, depth);
    if (name == u"array")
        return readArray(xml, depth);
    if (name == u"true" || name == u"false") {
        const bool value = name == u"true";
        const auto text = readText(xml);
        // An empty true or false element is expected; whitespace is allowed, but any other text
        // fails.
        if (!text || !text->trimmed().isEmpty())
            return std::nullopt;
        return QVariant(value);
    }
    const auto text = readText(xml);
    if (!text)
        return std::nullopt;
    if (name == u"string")
        return QVariant(*text);
    if (name == u"integer") {
        bool ok = false;
        // Base 10 only; a number outside the qint64 range leaves ok false.
        const qint64 value = text->trimmed().toLongLong(&ok, 10);
        return ok ? std::optional<QVariant>(QVariant(value)) : std::nullopt;
    }
    if (name == u"real") {
        bool ok = false;
        const double value = text->trimmed().toDouble(&ok);
        return ok ? std::optional<QVariant>(QVariant(value)) : std::nullopt;
    }
    if (name == u"date") {
        QDateTime date = QDateTime::fromString(text->trimmed(), Qt::ISODate);
        if (!date.isValid())
            return std::nullopt;
        return QVariant(date.toUTC());
    }
    if (name == u"data") {
        QString compact = *text;
        // Wrapped and indented Base64 is accepted by stripping these four characters; any other
        // stray character makes the strict decode fail.
        compact.remove(QLatin1Char(' ')).remove(QLatin1Char('\n')).remove(QLatin1Char('\t')).remove(QLatin1Char('\r'));
        const auto decoded =
            QByteArray::fromBase64Encoding(compact.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        return QVariant(*decoded);
    }
    // An unknown element name is a fault, not skipped.
    return std::nullopt;
}

} // namespace

std::optional<QVariant> parse(const QByteArray& data) {
    QXmlStreamReader xml(data);
    if (!xml.readNextStartElement() || xml.name() != u"plist")
        return std::nullopt;
    if (!xml.readNextStartElement())
        return std::nullopt;
    auto value = readValue(xml, 0);
    if (!value)
        return std::nullopt;
    // Exactly one value inside <plist>, and nothing after it.
    if (xml.readNextStartElement() || xml.hasError())
        return std::nullopt;
    // Reads to the end of the document, so a second element after the closing plist tag, or broken
    // XML there, is refused.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement())
            return std::nullopt;
    }
    if (xml.hasError())
        return std::nullopt;
    return value;
}

std::optional<QVariant> readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parse(file.readAll());
}

} // namespace PropertyList
