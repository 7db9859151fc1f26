#include "ui/window/map_child_row.h"

#include "engine/app_format.h"
#include "platform/ui/text_label.h"
#include "ui/theme/factories.h"
#include "ui/theme/theme.h"

#include <algorithm>

namespace {

constexpr int kSwatch = 10;
constexpr int kEdge = 2;
constexpr int kNameGap = 10;
constexpr int kSizeMinimumWidth = 56;
constexpr int kNameSizeGap = 10;

} // namespace

MapChildRow::MapChildRow(const QString& name, qint64 bytes, const QColor& color, QWidget* parent) : View(parent) {
    setFixedHeight(kHeight);
    m_swatch = new View(this);
    m_swatch->setCornerRadius(4);
    m_swatch->setLayerBackground(color);
    m_name = makeLabel(name, 13, FontWeight::medium, Theme::Colors::text());
    m_name->setParent(this);
    m_size = makeLabel(AppFormat::mapSize(bytes), 12.5, FontWeight::regular, Theme::Colors::muted(), Qt::AlignRight);
    m_size->setLineBreak(TextLabel::LineBreak::clip);
    m_size->setParent(this);
}

void MapChildRow::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    const int w = width();
    m_swatch->setGeometry(kEdge, (kHeight - kSwatch) / 2, kSwatch, kSwatch);
    const QSize size = m_size->sizeHint();
    const int sizeWidth = std::max(kSizeMinimumWidth, size.width());
    const int sizeX = w - kEdge - sizeWidth;
    m_size->setGeometry(sizeX, (kHeight - size.height()) / 2, sizeWidth, size.height());
    const int nameX = kEdge + kSwatch + kNameGap;
    const QSize name = m_name->sizeHint();
    m_name->setGeometry(nameX, (kHeight - name.height()) / 2,
                        std::max(0, std::min(name.width(), sizeX - kNameSizeGap - nameX)), name.height());
}
