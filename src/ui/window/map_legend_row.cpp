#include "ui/window/map_legend_row.h"

#include "engine/app_format.h"
#include "platform/ui/text_label.h"
#include "ui/theme/click_recognizer.h"
#include "ui/theme/factories.h"
#include "ui/theme/theme.h"

#include <algorithm>

namespace {

constexpr int kSwatch = 11;
constexpr int kEdge = 10;
constexpr int kNameGap = 10;
constexpr int kSizeMinimumWidth = 52;
constexpr int kNameSizeGap = 12;

} // namespace

MapLegendRow::MapLegendRow(const MapSlice& area, int index, bool selected, QWidget* parent) :
    View(parent), m_index(index), m_selected(selected) {
    setCornerRadius(10);
    if (selected)
        setLayerBackground(Theme::Colors::contentAlt());
    setFixedHeight(kHeight);

    m_swatch = new View(this);
    m_swatch->setCornerRadius(4);
    m_swatch->setLayerBackground(area.color);
    m_name = makeLabel(area.name, 13.5, FontWeight::medium, Theme::Colors::text());
    m_name->setParent(this);
    m_size = makeLabel(AppFormat::mapSize(area.bytes), 13, FontWeight::regular, Theme::Colors::muted(), Qt::AlignRight);
    m_size->setLineBreak(TextLabel::LineBreak::clip);
    m_size->setParent(this);

    m_click = new ClickRecognizer(this);
    connect(m_click, &ClickRecognizer::clicked, this, [this] { Q_EMIT clicked(m_index); });
}

void MapLegendRow::resizeEvent(QResizeEvent* event) {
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
