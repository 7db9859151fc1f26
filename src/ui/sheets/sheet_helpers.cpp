/*
 * Collects what every sheet shares: fixed colours and root styling, ending the enclosing sheet
 * through its SheetOverlay with an optional quit afterwards, the close button, and the brand
 * artwork with its fallbacks. Process-wide state lives in function-local statics: the quit
 * handler, the test override of the artwork candidates and the one-time resource registration.
 * Every artwork lookup walks brandArtworkCandidates in order and takes the first file that loads.
 */
#include "ui/sheets/sheet_helpers.h"

#include "platform/dispatch.h"
#include "platform/ui/view.h"
#include "ui/sheets/brand_icon_view.h"
#include "ui/sheets/sheet_close_button.h"
#include "ui/sheets/sheet_overlay.h"
#include "ui/theme/theme.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

// Outside any namespace, as Qt requires: the artwork lives in a static library,
// whose resource registration the linker would otherwise drop.
static void initArtworkResource() { Q_INIT_RESOURCE(artwork); }

namespace {

std::function<void()>& quitHandler() {
    static std::function<void()> handler;
    return handler;
}

std::optional<QStringList>& candidateOverride() {
    static std::optional<QStringList> candidates;
    return candidates;
}

void ensureArtworkResource() {
    // A function-local static is initialised only once, so the resource is registered on first use
    // and later calls do nothing.
    static const bool done = [] {
        initArtworkResource();
        return true;
    }();
    Q_UNUSED(done);
}

// The artwork of one candidate file at `pixels` x `pixels`; null when it does not load.
QImage loadArtwork(const QString& file, int pixels) {
    if (!QFile::exists(file))
        return {};
    // SVG is drawn straight at the requested size; any other format is decoded and scaled keeping
    // its aspect ratio, so a 200 x 100 image asked for at 64 comes out 64 x 32.
    if (file.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer renderer(file);
        if (!renderer.isValid())
            return {};
        QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, pixels, pixels));
        return image;
    }
    QImage image(file);
    if (image.isNull())
        return {};
    return image.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

namespace SheetColors {

const QColor& background() {
    static const QColor color(26, 32, 39);
    return color;
}
const QColor& sidebar() {
    static const QColor color(35, 43, 52);
    return color;
}
const QColor& line() {
    static const QColor color = Theme::white(0.12);
    return color;
}
const QColor& text() {
    static const QColor color(242, 245, 248);
    return color;
}
const QColor& muted() {
    static const QColor color(154, 168, 182);
    return color;
}
const QColor& navSelected() {
    static const QColor color = Theme::white(0.14);
    return color;
}

} // namespace SheetColors

void applySheetRootStyle(View* view, int width, int height) {
    view->setLayerBackground(SheetColors::background());
    view->setCornerRadius(sheetCornerRadius);
    view->setClipsToBounds(true);
    view->setFixedSize(width, height);
}

View* sheetRoot(int width, int height) {
    auto* root = new View();
    applySheetRootStyle(root, width, height);
    return root;
}

bool endSheet(QWidget* from, int returnCode) {
    SheetOverlay* overlay = SheetOverlay::enclosing(from);
    // False when `from` sits in no overlay or that overlay has already ended, since requestEnd
    // refuses then.
    return overlay && overlay->requestEnd(returnCode);
}

bool dismissSheet(QWidget* from) { return endSheet(from, SheetReturnCode::stop); }

bool quitOrDismissSheet(QWidget* from) {
    if (!dismissSheet(from))
        return false;
    // Posted rather than called, so the quit runs after the sheet's end is handled; an empty
    // handler falls back to QCoreApplication::quit.
    Dispatch::mainAsync([] {
        if (const auto& handler = quitHandler())
            handler();
        else
            QCoreApplication::quit();
    });
    return true;
}

void setSheetQuitHandler(std::function<void()> handler) { quitHandler() = std::move(handler); }

SheetCloseButton* addSheetCloseButton(QWidget* view) {
    auto* button = new SheetCloseButton(view);
    button->setGeometry(14, 12, 28, 28);
    button->show();
    button->raise();
    return button;
}

BrandIconView* brandSheetIcon(double size) {
    auto* icon = new BrandIconView();
    // Rounded to the nearest whole point: 71.5 becomes 72.
    icon->setFixedSize(int(std::lround(size)), int(std::lround(size)));
    // Without an application object the ratio is taken as 1.
    icon->setImage(sheetBrandImage(size, qApp ? qApp->devicePixelRatio() : 1.0));
    return icon;
}

QStringList brandArtworkCandidates() {
    // A set override replaces the resource paths entirely, even when it is an empty list, and the
    // resource is then not registered.
    if (const auto& override = candidateOverride())
        return *override;
    ensureArtworkResource();
    return {QStringLiteral(":/artwork/duskmere-icon-glass-light.png"),
            QStringLiteral(":/artwork/duskmere-icon-glass-light.svg")};
}

void setBrandArtworkCandidatesForTesting(std::optional<QStringList> candidates) {
    candidateOverride() = std::move(candidates);
}

QImage sheetBrandImage(double size, qreal devicePixelRatio) {
    // A ratio of zero or below counts as 1. For example, size 72 at ratio 2 asks for 144 pixels,
    // and at least 1 pixel is always asked for.
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const int pixels = std::max(1, int(std::lround(size * ratio)));
    for (const QString& file : brandArtworkCandidates()) {
        QImage image = loadArtwork(file, pixels);
        if (!image.isNull()) {
            image.setDevicePixelRatio(ratio);
            return image;
        }
    }
    const QIcon icon = QGuiApplication::windowIcon();
    if (!icon.isNull()) {
        // The icon as it is, at its largest size; the image view scales it.
        const QList<QSize> sizes = icon.availableSizes();
        // Starts from the first listed size, or from the target square when the icon lists none,
        // and keeps the size with the largest area; this image gets no device pixel ratio.
        QSize largest = sizes.isEmpty() ? QSize(pixels, pixels) : sizes.first();
        for (const QSize& s : sizes) {
            if (s.width() * s.height() > largest.width() * largest.height())
                largest = s;
        }
        const QImage image = icon.pixmap(largest).toImage();
        if (!image.isNull())
            return image;
    }
    // Last resort: a transparent square, given the ratio so that it still covers size x size
    // points.
    QImage empty(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    empty.setDevicePixelRatio(ratio);
    return empty;
}

QIcon applicationArtworkIcon() {
    QIcon icon;
    // Each file is tried at every side from 16 to 512; the first file that yields any pixmap wins.
    // When none loads, the icon comes back empty.
    for (const QString& file : brandArtworkCandidates()) {
        for (int side : {16, 24, 32, 48, 64, 128, 256, 512}) {
            const QImage image = loadArtwork(file, side);
            if (!image.isNull())
                icon.addPixmap(QPixmap::fromImage(image));
        }
        if (!icon.isNull())
            return icon;
    }
    return icon;
}

View* makeGlossBead(double size) {
    auto* bead = new View();
    bead->setLayerBackground(QColor(130, 188, 231));
    // A radius of half the side makes the square a circle.
    bead->setCornerRadius(size / 2);
    bead->setFixedSize(int(std::lround(size)), int(std::lround(size)));
    return bead;
}
