/*
 * Draws a fixed-size capsule chip with a centred title and reports a left press as activated. The
 * size is computed once from the title; applyChrome swaps background, border, text colour and
 * weight between the selected and unselected looks, and runs at construction, on each setSelected
 * and on appearance changes.
 */
#include "ui/window/clean_filter_pill.h"

#include "platform/ui/text_label.h"
#include "ui/theme/factories.h"
#include "ui/theme/theme.h"

#include <QFontMetricsF>
#include <QMouseEvent>

#include <cmath>

namespace {

constexpr double kTitleSize = 12.5;
constexpr double kPadding = 28; // both sides together

} // namespace

CleanFilterPill::CleanFilterPill(const QString& title, int tag, QWidget* parent) : View(parent), m_filterTag(tag) {
    setObjectName(QStringLiteral("clean-filter-") + title.toLower());
    setAccessibleName(title);
    setFocusPolicy(Qt::NoFocus);
    m_titleLabel = makeLabel(title, kTitleSize, FontWeight::medium, Theme::Colors::text(), Qt::AlignHCenter);
    m_titleLabel->setParent(this);
    // Sized once, from the title in the unselected weight.
    const double titleWidth =
        std::ceil(QFontMetricsF(Fonts::system(kTitleSize, FontWeight::medium)).horizontalAdvance(title));
    // Width is the rounded-up title advance plus 28: a 41.3-pixel title gives a 70 by 30 chip. The
    // semibold selected title keeps that size.
    setFixedSize(int(titleWidth + kPadding), int(kHeight));
    applyChrome();
}

void CleanFilterPill::setSelected(bool selected) {
    m_selected = selected;
    applyChrome();
}

void CleanFilterPill::applyChrome() {
    setCornerRadius(15);
    if (m_selected) {
        setLayerBackground(Theme::Colors::text());
        setBorder(0);
        m_titleLabel->setTextColor(Theme::Colors::content());
        m_titleLabel->setFont(Fonts::system(kTitleSize, FontWeight::semibold));
    } else {
        setLayerBackground(Theme::Colors::contentAlt());
        setBorder(1, Theme::Colors::separator());
        m_titleLabel->setTextColor(Theme::Colors::text());
        m_titleLabel->setFont(Fonts::system(kTitleSize, FontWeight::medium));
    }
}

// The fixed size is the hint, so layouts never stretch or shrink the chip.
QSize CleanFilterPill::sizeHint() const { return size(); }

void CleanFilterPill::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // Other buttons are ignored, so the press goes on to the parent.
        event->ignore();
        return;
    }
    Q_EMIT activated(); // touch nothing after: a receiver may remove this chip
}

void CleanFilterPill::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    // The label fills the whole chip; its horizontal centring places the title.
    m_titleLabel->setGeometry(rect());
}

void CleanFilterPill::effectiveAppearanceChanged() { applyChrome(); }
