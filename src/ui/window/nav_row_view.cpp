/*
 * Draws one sidebar row as a View whose children are placed by hand: a badge, a title, an optional
 * size label and a tag shown for coming-soon screens. reload stores the selection and size text,
 * and applyChrome picks the background, with the selected colour taking precedence over the hover
 * colour. layoutContent runs on each resize and whenever reload needs it. It places the badge from
 * the left and the size from the right, and the title and tag fill the room left between them.
 */
#include "ui/window/nav_row_view.h"

#include "platform/ui/text_label.h"
#include "ui/theme/factories.h"
#include "ui/theme/icon_badge_view.h"
#include "ui/theme/theme.h"

#include <QMouseEvent>

#include <algorithm>

namespace {
constexpr int kInset = 9;
constexpr int kBadgeSide = 24;
constexpr int kGap = 6;
constexpr int kPillHeight = 16;
constexpr int kPillMinimumWidth = 22;
} // namespace

NavRowView::NavRowView(AppScreen screen, QWidget* parent) : View(parent), m_screen(screen) {
    setFixedHeight(rowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setHoverTracking(true);

    m_badge = new IconBadgeView(this);
    m_badge->setScreen(screen);
    m_badge->setSymbol(SFSymbol::forScreen(screen));
    // Transparent for the mouse, like the labels below, so a press anywhere on the row reaches
    // mousePressEvent and hover stays on the row.
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_titleLabel = makeLabel(title(screen), 13, FontWeight::medium, Theme::Colors::text());
    m_titleLabel->setParent(this);
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_sizeLabel = makeLabel(QString(), 12, FontWeight::regular, Theme::Colors::muted(), Qt::AlignRight);
    m_sizeLabel->setParent(this);
    m_sizeLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_sizeLabel->hide();

    m_soonPill = makeLabel(QStringLiteral("1.1"), 9.5, FontWeight::bold, Theme::Colors::onAccent(), Qt::AlignHCenter);
    m_soonPill->setParent(this);
    m_soonPill->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_soonPill->setCornerRadius(99);
    m_soonPill->setLayerBackground(Theme::Colors::accent());
    m_soonPill->setVisible(isComingSoon(screen));

    applyChrome();
}

void NavRowView::reload(bool selected, const std::optional<QString>& sizeBadge) {
    m_selected = selected;
    // Read before the visibility changes, so it can tell whether the size label just appeared or
    // vanished.
    const bool hadBadge = !m_sizeLabel->isHidden();
    m_sizeLabel->setText(sizeBadge.value_or(QString()));
    m_sizeLabel->setVisible(sizeBadge.has_value());
    // Relayout when the size label appears or disappears, or whenever one is shown, since new text
    // can change its width; a row with no size before or after skips it.
    if (hadBadge != sizeBadge.has_value() || sizeBadge)
        layoutContent();
    applyChrome();
}

void NavRowView::applyChrome() {
    setCornerRadius(9);
    if (m_selected)
        setLayerBackground(Theme::Colors::navSelected());
    else if (isHovering())
        setLayerBackground(Theme::Colors::overlay());
    else
        setLayerBackground(DynamicColor());
}

void NavRowView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        View::mousePressEvent(event);
        return;
    }
    // Accepted and emitted on the press itself, so the screen changes before release; other
    // buttons go to the base class.
    event->accept();
    Q_EMIT pressed(m_screen);
}

void NavRowView::hoverEntered(const QPointF&) { applyChrome(); }

void NavRowView::hoverExited() { applyChrome(); }

void NavRowView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    layoutContent();
}

void NavRowView::layoutContent() {
    const int middle = height() / 2;
    m_badge->setGeometry(kInset, middle - kBadgeSide / 2, kBadgeSide, kBadgeSide);

    int right = width() - kInset;
    if (!m_sizeLabel->isHidden()) {
        const QSizeF size = m_sizeLabel->textSize();
        m_sizeLabel->setGeometry(right - int(size.width()), middle - int(size.height()) / 2, int(size.width()),
                                 int(size.height()));
        right -= int(size.width()) + kGap;
    }
    const int titleLeft = kInset + kBadgeSide + kInset;
    const QSizeF titleSize = m_titleLabel->textSize();
    int pillWidth = 0;
    if (!m_soonPill->isHidden())
        pillWidth = std::max(kPillMinimumWidth, int(m_soonPill->textSize().width()) + 10);
    // The title gives way first; the tag and the size keep their room.
    const int titleWidth =
        std::clamp(right - titleLeft - (pillWidth ? pillWidth + kGap : 0), 0, int(titleSize.width()));
    // With width 200, no size and a 22-wide tag: right is 191 and titleLeft 42, so the title gets
    // at most 191 - 42 - 28 = 121; a narrow row clamps it to 0 rather than negative.
    m_titleLabel->setGeometry(titleLeft, middle - int(titleSize.height()) / 2, titleWidth, int(titleSize.height()));
    if (pillWidth)
        m_soonPill->setGeometry(titleLeft + titleWidth + kGap, middle - kPillHeight / 2, pillWidth, kPillHeight);
}
