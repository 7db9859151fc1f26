#include "platform/ui/symbol_image_view.h"
#include "platform/ui/symbols.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

TEST(SystemSymbols, EveryNameOfTheTableHasAnIconFileThatRenders) {
    const QStringList names = SystemSymbols::names();
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        const auto file = SystemSymbols::iconFile(name);
        ASSERT_TRUE(file.has_value()) << name.toStdString();
        EXPECT_TRUE(QFileInfo(*file).isFile());
        EXPECT_TRUE(file->endsWith(*SystemSymbols::iconName(name) + QStringLiteral(".svg")));
        EXPECT_FALSE(SystemSymbols::image(name, 16, Qt::black).isNull()) << name.toStdString();
    }
}

TEST(SystemSymbols, AnUnknownNameHasNoImage) {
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
            if (pixel.alpha() == 255) {
                ++opaque;
                EXPECT_EQ(pixel.rgb(), tint.rgb());
            }
        }
    }
    EXPECT_GT(opaque, 50);
}

} // namespace
