/*
 * Tests SystemSymbols and SymbolImageView. SystemSymbols maps a table of symbol names to SVG icon
 * files and renders them tinted, at a side snapped to a whole multiple of a 16-device-pixel grid.
 * SymbolImageView draws one such symbol centred in its frame. The tests cover the table's files,
 * unknown names, tinting, the snapping rules, and a view drawing the artwork unresampled even past
 * its frame.
 */
#include "platform/ui/symbol_image_view.h"
#include "platform/ui/symbols.h"

#include <QFileInfo>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

TEST(SystemSymbols, EveryNameOfTheTableHasAnIconFileThatRenders) {
    const QStringList names = SystemSymbols::names();
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        const auto file = SystemSymbols::iconFile(name);
        ASSERT_TRUE(file.has_value()) << name.toStdString();
        EXPECT_TRUE(QFileInfo(*file).isFile());
        // Each icon file's name ends with the symbol's icon name plus ".svg".
        EXPECT_TRUE(file->endsWith(*SystemSymbols::iconName(name) + QStringLiteral(".svg")));
        EXPECT_FALSE(SystemSymbols::image(name, 16, Qt::black).isNull()) << name.toStdString();
    }
}

TEST(SystemSymbols, AnUnknownNameHasNoImage) {
    // Names are matched exactly: the capitalised "Trash" is unknown although "trash" is known, and
    // so is the empty string.
    for (const QString& name : {QStringLiteral("no.such.symbol"), QString(), QStringLiteral("Trash"),
                                QStringLiteral("user-trash-symbolic")}) {
        EXPECT_FALSE(SystemSymbols::exists(name)) << name.toStdString();
        EXPECT_TRUE(SystemSymbols::image(name, 16, Qt::black).isNull());
    }
    SymbolImageView view;
    EXPECT_FALSE(view.setSymbol(QStringLiteral("no.such.symbol"), 12));
    EXPECT_FALSE(view.hasImage());
    EXPECT_TRUE(view.setSymbol(QStringLiteral("trash"), 12));
    EXPECT_TRUE(view.hasImage());
    // The size hint follows the size given to setSymbol, 12 by 12.
    EXPECT_EQ(view.sizeHint(), QSize(12, 12));
}

TEST(SystemSymbols, EveryDrawnPixelTakesTheTintAndTheSizeFollowsThePixelRatio) {
    const QColor tint(0x12, 0x9a, 0xf0);
    const QImage image =
        SystemSymbols::image(QStringLiteral("trash"), 16, tint, 2.0).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(image.size(), QSize(32, 32));
    EXPECT_DOUBLE_EQ(image.devicePixelRatio(), 2.0);
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Only fully opaque pixels are checked, since edge pixels carry partial alpha.
            if (pixel.alpha() == 255) {
                ++opaque;
                EXPECT_EQ(pixel.rgb(), tint.rgb());
            }
        }
    }
    // More than 50 opaque pixels, so the loop did not pass on an empty image.
    EXPECT_GT(opaque, 50);
}

TEST(SystemSymbols, TheDrawnSideIsAWholeMultipleOfTheGridInDevicePixels) {
    struct Case {
        double frame;
        qreal dpr;
        double side;
    };
    // Read in device pixels. At ratio 2, 13 is 26, whose nearest multiple of 16 is 32, that is 16
    // logical. At ratio 1.5, 13 is 19.5, whose nearest is 16, that is 16/1.5 logical. 24 lies
    // midway between 16 and 32 and goes to 16.
    const Case cases[] = {
        {13, 1, 16}, {15, 1, 16}, {16, 1, 16},         {24, 1, 16}, // a tie goes down
        {25, 1, 32}, {34, 1, 32}, {80, 1, 80},         {4, 1, 16},  // never below the grid
        {13, 2, 16}, {34, 2, 32}, {13, 1.5, 16 / 1.5},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(SystemSymbols::crispSide(c.frame, c.dpr), c.side) << c.frame << " @" << c.dpr;

    // Centred in the frame, the origin on a whole device pixel.
    EXPECT_EQ(SystemSymbols::crispRect(QSizeF(13, 13), 1), QRectF(-1, -1, 16, 16));
    // For 13, (13 − 16) / 2 = −1.5, which becomes −1 at ratio 1; for 15, −0.5 becomes 0. At ratio
    // 2, −1.5 is already −3 whole device pixels and stays.
    EXPECT_EQ(SystemSymbols::crispRect(QSizeF(15, 15), 1), QRectF(0, 0, 16, 16));
    EXPECT_EQ(SystemSymbols::crispRect(QSizeF(13, 13), 2), QRectF(-1.5, -1.5, 16, 16));
    // 40 is the smaller side and lies midway between 32 and 48, so the side is 32, centred at (80
    // − 32) / 2 = 24 and (40 − 32) / 2 = 4.
    EXPECT_EQ(SystemSymbols::crispRect(QSizeF(80, 40), 1), QRectF(24, 4, 32, 32));
}

// A symbol in a 13-point frame is drawn pixel for pixel as its 16-pixel
// artwork, not resampled, and what lies past the frame is drawn too.
TEST(SystemSymbols, ASymbolInASmallFrameIsItsNativeArtworkSpillingPastTheFrame) {
    View host;
    host.setLayerBackground(QColor(Qt::white));
    host.resize(40, 34);
    auto* view = new SymbolImageView(&host);
    view->setTint(QColor(Qt::black));
    ASSERT_TRUE(view->setSymbol(QStringLiteral("trash"), 12));
    // A 13-pixel frame at (12, 9); the symbol rect's origin of (−1, −1) puts the artwork at (11,
    // 8) in the host.
    view->setGeometry(12, 9, 13, 13);
    EXPECT_EQ(view->symbolRect(), QRectF(-1, -1, 16, 16));
    const QImage drawn = host.grab().toImage().convertToFormat(QImage::Format_ARGB32);

    QImage expected(host.size(), QImage::Format_ARGB32);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        // The reference: the 16-pixel artwork drawn unscaled at (11, 8) over white.
        painter.drawImage(QPoint(11, 8), SystemSymbols::image(QStringLiteral("trash"), 16, Qt::black));
    }
    int halfCovered = 0;
    for (int y = 0; y < host.height(); ++y) {
        for (int x = 0; x < host.width(); ++x) {
            // Each pixel's lightness may differ from the reference by at most 1.
            EXPECT_LE(std::abs(drawn.pixelColor(x, y).lightness() - expected.pixelColor(x, y).lightness()), 1)
                << x << "," << y;
            const int lightness = drawn.pixelColor(x, y).lightness();
            // Lightness strictly between 64 and 192 counts as a half-covered pixel.
            halfCovered += (lightness > 64 && lightness < 192) ? 1 : 0;
        }
    }
    // Mostly whole pixels: the artwork's strokes sit on its grid.
    int inked = 0;
    for (int y = 0; y < host.height(); ++y) {
        for (int x = 0; x < host.width(); ++x)
            inked += drawn.pixelColor(x, y).lightness() < 192 ? 1 : 0;
    }
    // Half-covered pixels must be fewer than a third of the inked ones.
    EXPECT_LT(halfCovered * 3, inked);
}

} // namespace
