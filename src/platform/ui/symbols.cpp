/*
 * Maps symbol names to Adwaita symbolic SVG files and renders them as tinted squares. A name is
 * looked up in kTable. Its file is searched once across the theme roots' context folders, and the
 * outcome, found or not, is remembered. image() rasterises the SVG at a whole pixel size,
 * recolours it with SourceIn, and caches it by file, size, tint and ratio. crispSide and crispRect
 * place symbols on whole multiples of the 16-pixel grid.
 */
#include "platform/ui/symbols.h"

#include <QCache>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QStandardPaths>
#include <QSvgRenderer>

#include <cmath>

namespace {

struct Entry {
    const char* symbol;
    const char* icon;
};

// Chosen by shape: each icon reads as the symbol it stands for at 12-16 points.
constexpr Entry kTable[] = {
    // A filled rounded square: the outline of an app icon, for an app without its own.
    {"app.fill", "media-playback-stop-symbolic"},
    {"arrow.clockwise", "view-refresh-symbolic"},
    {"chart.pie.fill", "drive-harddisk-symbolic"},
    {"checkmark", "object-select-symbolic"},
    // Open chevrons in every direction, like left and right.
    {"chevron.down", "go-down-symbolic"},
    {"chevron.left", "go-previous-symbolic"},
    {"chevron.left.forwardslash.chevron.right", "utilities-terminal-symbolic"},
    {"chevron.right", "go-next-symbolic"},
    // A gauge: the state of the disk at a glance.
    {"circle.grid.2x2.fill", "power-profile-balanced-symbolic"},
    {"clock.arrow.circlepath", "document-open-recent-symbolic"},
    {"doc", "text-x-generic-symbolic"},
    {"doc.fill", "x-office-document-symbolic"},
    {"doc.on.doc", "edit-copy-symbolic"},
    {"exclamationmark.triangle.fill", "dialog-warning-symbolic"},
    {"eye", "view-reveal-symbolic"},
    {"folder", "folder-symbolic"},
    {"gearshape", "emblem-system-symbolic"},
    {"lock.fill", "changes-prevent-symbolic"},
    {"magnifyingglass", "system-search-symbolic"},
    {"minus", "list-remove-symbolic"},
    {"plus", "list-add-symbolic"},
    {"square.grid.2x2.fill", "view-grid-symbolic"},
    {"trash", "user-trash-symbolic"},
    // Crossed tools; the gear-wrench-and-box icon is a smudge at 16 pixels.
    {"wrench.and.screwdriver", "preferences-system-symbolic"},
    {"xmark", "window-close-symbolic"},
};

QStringList iconRoots() {
    QStringList roots;
    QStringList dataDirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    // /usr/share is appended last, after the standard locations, and the contains check drops it
    // if it is already listed. Only existing directories are kept, with symbolic/ searched before
    // scalable/ under each one.
    dataDirs << QStringLiteral("/usr/share");
    for (const QString& dir : dataDirs) {
        // Older theme releases keep symbolic icons under scalable/, newer ones under symbolic/.
        for (const char* sub : {"icons/Adwaita/symbolic", "icons/Adwaita/scalable"}) {
            const QString root = QDir(dir).filePath(QString::fromLatin1(sub));
            if (!roots.contains(root) && QFileInfo(root).isDir())
                roots << root;
        }
    }
    return roots;
}

std::optional<QString> findIconFile(const QString& icon) {
    // Misses are stored as nullopt too, so a missing icon is never searched for again.
    static QHash<QString, std::optional<QString>> cache;
    if (auto it = cache.constFind(icon); it != cache.cend())
        return *it;
    std::optional<QString> found;
    const QString fileName = icon + QStringLiteral(".svg");
    // The roots are computed once, on the first lookup.
    static const QStringList roots = iconRoots();
    for (const QString& root : roots) {
        // Contexts are visited in name order; the first matching file wins and both loops stop.
        const auto contexts = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& context : contexts) {
            const QString candidate = QDir(root).filePath(context + QLatin1Char('/') + fileName);
            if (QFileInfo(candidate).isFile()) {
                found = candidate;
                break;
            }
        }
        if (found)
            break;
    }
    cache.insert(icon, found);
    return found;
}

} // namespace

namespace SystemSymbols {

std::optional<QString> iconName(const QString& symbolName) {
    for (const Entry& entry : kTable) {
        // The comparison is exact and case-sensitive, over the whole table.
        if (symbolName == QLatin1String(entry.symbol))
            return QString::fromLatin1(entry.icon);
    }
    return std::nullopt;
}

std::optional<QString> iconFile(const QString& symbolName) {
    const auto icon = iconName(symbolName);
    if (!icon)
        return std::nullopt;
    return findIconFile(*icon);
}

bool exists(const QString& symbolName) { return iconFile(symbolName).has_value(); }

// Names come in table order, including those whose icon file may be missing.
QStringList names() {
    QStringList all;
    for (const Entry& entry : kTable)
        all << QString::fromLatin1(entry.symbol);
    return all;
}

double crispSide(double frameSide, qreal dpr) {
    if (dpr <= 0)
        dpr = 1;
    // ceil(x − 0.5) rounds to the nearest multiple, with ties going down. Frame 24 at dpr 1 gives
    // 1 grid (16). Frame 26 gives 2 grids (32, larger than the frame). Frame 20 at dpr 2 gives 2
    // grids (32 px, which is 16 units).
    const int multiple = std::max(1, int(std::ceil(frameSide * dpr / gridPixels - 0.5)));
    return multiple * gridPixels / dpr;
}

QRectF crispRect(const QSizeF& frame, qreal dpr) {
    if (dpr <= 0)
        dpr = 1;
    const double side = crispSide(std::min(frame.width(), frame.height()), dpr);
    // Rounds to the nearest device pixel. A 26×26 frame with side 32 gets origin −3, so the symbol
    // spills past the frame.
    const auto snap = [dpr](double v) { return std::floor(v * dpr + 0.5) / dpr; };
    return {snap((frame.width() - side) / 2), snap((frame.height() - side) / 2), side, side};
}

QImage image(const QString& symbolName, double side, const QColor& tint, qreal devicePixelRatio, FontWeight) {
    const auto file = iconFile(symbolName);
    if (!file || side <= 0)
        return {};
    // At least one pixel wide.
    const int pixels = std::max(1, int(std::lround(side * devicePixelRatio)));
    // Rows of a list draw the same few symbols over and over; parse each SVG once per size and tint.
    static QCache<QString, QImage> cache(512);
    // The weight is not part of the key because it never changes the drawing.
    const QString key = *file + QLatin1Char('|') + QString::number(pixels) + QLatin1Char('|') +
                        QString::number(tint.rgba(), 16) + QLatin1Char('|') + QString::number(devicePixelRatio);
    if (const QImage* cached = cache.object(key))
        return *cached;
    QSvgRenderer renderer(*file);
    if (!renderer.isValid())
        return {};
    QImage result(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    {
        QPainter painter(&result);
        painter.setRenderHint(QPainter::Antialiasing);
        // An SVG without a size is treated as 16×16. Its longer side is scaled to fill the square,
        // and it is centred with its aspect kept.
        QSizeF size = renderer.defaultSize();
        if (size.isEmpty())
            size = QSizeF(16, 16);
        const double scale = pixels / std::max(size.width(), size.height());
        const QSizeF drawn = size * scale;
        renderer.render(&painter, QRectF((pixels - drawn.width()) / 2, (pixels - drawn.height()) / 2, drawn.width(),
                                         drawn.height()));
        // SourceIn keeps the SVG's alpha and replaces its colour with the tint; the tint's own
        // alpha multiplies in.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(result.rect(), tint);
    }
    result.setDevicePixelRatio(devicePixelRatio);
    // Each entry costs 1, so at most 512 images are kept; the cache owns the copy.
    cache.insert(key, new QImage(result));
    return result;
}

} // namespace SystemSymbols
