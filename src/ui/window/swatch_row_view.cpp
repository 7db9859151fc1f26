/*
 * Places the swatch, name and size by hand from the row's Metrics on each resize. The size is
 * right-aligned at the right edge in at least sizeMinimum width, and the name fills what is left
 * between swatch and size.
 */
#include "ui/window/swatch_row_view.h"

#include "platform/ui/text_label.h"
#include "ui/theme/factories.h"
#include "ui/theme/theme.h"

#include <algorithm>

SwatchRowView::SwatchRowView(const Metrics& metrics, const QString& name, const QString& size, const QColor& color,
                             QWidget* parent) :
    View(parent), m_metrics(metrics) {
    // The height is fixed to metrics.height, so centring each piece against m.height matches the
    // row's real height.
    setFixedHeight(metrics.height);
    m_swatch = new View(this);
    m_swatch->setCornerRadius(4);
    m_swatch->setLayerBackground(color);
    m_name = makeLabel(name, metrics.nameSize, FontWeight::medium, Theme::Colors::text());
    m_name->setParent(this);
    m_size = makeLabel(size, metrics.sizeSize, FontWeight::regular, Theme::Colors::muted(), Qt::AlignRight);
    // The size is clipped, not wrapped, if its room is too narrow.
    m_size->setLineBreak(TextLabel::LineBreak::clip);
    m_size->setParent(this);
}

void SwatchRowView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    const Metrics& m = m_metrics;
    m_swatch->setGeometry(m.edge, (m.height - m.swatch) / 2, m.swatch, m.swatch);
    const QSize size = m_size->sizeHint();
    const int sizeWidth = std::max(m.sizeMinimum, size.width());
    const int sizeX = width() - m.edge - sizeWidth;
    m_size->setGeometry(sizeX, (m.height - size.height()) / 2, sizeWidth, size.height());
    const int nameX = m.edge + m.swatch + m.nameGap;
    const QSize name = m_name->sizeHint();
    // Example: a row 300 wide with edge 10 and a size hint of 50 against a sizeMinimum of 60 puts
    // the size at 230. With swatch 12 and nameGap 8, the name starts at 30, and a nameSizeGap of 8
    // caps it at 192. A name hinted at 150 keeps 150, and the width never goes below 0.
    const int nameWidth = std::max(0, std::min(name.width(), sizeX - m.nameSizeGap - nameX));
    m_name->setGeometry(nameX, (m.height - name.height()) / 2, nameWidth, name.height());
}
