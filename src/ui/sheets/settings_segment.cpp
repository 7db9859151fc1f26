/*
 * Draws a pill-shaped segmented control. buttonRects() lays out one centred title per label from
 * left to right, and draw() paints a white pill behind the selected one. A left click selects a
 * segment only when press and release fall on the same one. tap() then recolours the titles,
 * repaints and emits changed. The size is fixed once at construction from the titles' widths.
 */
#include "ui/sheets/settings_segment.h"

#include "platform/ui/fonts.h"
#include "platform/ui/shapes.h"
#include "platform/ui/text_label.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

const QColor kTrack(35, 43, 52);
const QColor kSelectedTitle(20, 32, 43);
const QColor kTitle(242, 245, 248);
constexpr int kInset = 2;
constexpr int kButtonHeight = 24;
constexpr int kButtonPadding = 6; // what an inline button adds on each side of its title

// Two spaces on each side widen every segment beyond its text.
QString spaced(const QString& label) { return QStringLiteral("  ") + label + QStringLiteral("  "); }

} // namespace

SettingsSegment::SettingsSegment(const QStringList& labels, int selected, QWidget* parent) :
    View(parent), m_labels(labels), m_selected(selected) {
    setCornerRadius(99);
    setLayerBackground(kTrack);
    setFocusPolicy(Qt::NoFocus);
    for (const QString& label : labels) {
        auto* title = new TextLabel(spaced(label), this);
        title->setFont(Fonts::system(12, FontWeight::medium));
        title->setAlignment(Qt::AlignHCenter);
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_titles << title;
    }
    setFixedSize(sizeHint());
    refresh();
}

QList<QRect> SettingsSegment::buttonRects() const {
    QList<QRect> rects;
    int x = kInset;
    for (TextLabel* title : m_titles) {
        const int width = int(std::ceil(title->textSize().width())) + 2 * kButtonPadding;
        rects << QRect(x, kInset, width, kButtonHeight);
        x += width;
    }
    return rects;
}

// For the two segments above, the right edge is 105, so the size is 107 × 28. With no labels it is
// 4 × 28.
QSize SettingsSegment::sizeHint() const {
    const QList<QRect> rects = buttonRects();
    const int right = rects.isEmpty() ? kInset : rects.last().right() + 1;
    return {right + kInset, kButtonHeight + 2 * kInset};
}

void SettingsSegment::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    const QList<QRect> rects = buttonRects();
    for (qsizetype i = 0; i < m_titles.size(); ++i)
        m_titles[i]->setGeometry(rects[i]);
}

void SettingsSegment::refresh() {
    for (qsizetype i = 0; i < m_titles.size(); ++i)
        m_titles[i]->setTextColor(i == m_selected ? kSelectedTitle : kTitle);
    update();
}

void SettingsSegment::draw(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<QRect> rects = buttonRects();
    // A selection out of range paints no pill. refresh then gives every title the plain colour.
    if (m_selected >= 0 && m_selected < rects.size())
        painter.fillPath(Shapes::roundedRect(rects[m_selected], 99), Qt::white);
}

int SettingsSegment::buttonAt(const QPoint& point) const {
    const QList<QRect> rects = buttonRects();
    for (qsizetype i = 0; i < rects.size(); ++i) {
        if (rects[i].contains(point))
            return int(i);
    }
    return -1;
}

// Indexes outside the labels are ignored, so nothing is stored or emitted.
void SettingsSegment::tap(int index) {
    if (index < 0 || index >= m_labels.size())
        return;
    m_selected = index;
    refresh();
    Q_EMIT changed(m_selected); // a receiver may rebuild the view holding this one
}

void SettingsSegment::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Records the segment under the press, or −1 outside every segment.
    m_pressed = buttonAt(event->position().toPoint());
}

void SettingsSegment::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // m_pressed is reset before tap so the control is idle even if a receiver of changed rebuilds
    // the view around it.
    const int pressed = m_pressed;
    m_pressed = -1;
    if (pressed >= 0 && buttonAt(event->position().toPoint()) == pressed)
        tap(pressed);
}
