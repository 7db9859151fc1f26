/*
 * Draws a capsule button in one of four styles, holding a title label and an optional symbol icon
 * as child views. Each setter stores its value, refreshes whichever of the label colours and font
 * or the layer and shadow it affects, and then calls contentChanged, which lays out the children,
 * updates the geometry and repaints. Size comes from the static geometry and intrinsicSize
 * helpers, so the same numbers can be computed without an instance. Hover, enable changes, resizes
 * and appearance changes all reapply the layer so its opacity and shadow stay current.
 */
#include "ui/theme/pill_button.h"

#include "platform/ui/fonts.h"
#include "platform/ui/shapes.h"
#include "platform/ui/symbol_image_view.h"
#include "platform/ui/text_label.h"
#include "ui/theme/theme.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kIconLeading = 12;
constexpr double kIconSide = 13;
constexpr double kIconGap = 6;
// Added to the intrinsic width when the icon is visible; it is not the icon's drawn side.
constexpr double kIconWidth = 18; // what a shown icon adds to the intrinsic width

} // namespace

// The child views are created before updateLabel and applyLayer run, because both of those methods
// use the title label and the icon view.
PillButton::PillButton(const QString& title, Style style, QWidget* parent) : ButtonView(parent), m_style(style) {
    setPressedLayerOpacity(0.85);
    setHoverTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_iconView = new SymbolImageView(this);
    m_iconView->hide();
    m_titleLabel = new TextLabel(title, this);
    m_titleLabel->setAlignment(Qt::AlignHCenter);
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    updateLabel();
    applyLayer();
    contentChanged();
}

QString PillButton::title() const { return m_titleLabel->text(); }

void PillButton::setTitle(const QString& title) {
    m_titleLabel->setText(title);
    updateLabel();
    contentChanged();
}

void PillButton::setStyle(Style style) {
    m_style = style;
    updateLabel();
    applyLayer();
    contentChanged();
}

void PillButton::setCompact(bool compact) {
    m_compact = compact;
    updateLabel();
    contentChanged();
}

void PillButton::setHeightMultiplier(double multiplier) {
    m_heightMultiplier = multiplier;
    contentChanged();
}

void PillButton::setSymbolName(const std::optional<QString>& name) {
    m_symbolName = name;
    // The icon is shown only when a name is given and setSymbol reports success; otherwise its
    // image is cleared and it stays hidden.
    const bool shown = name && m_iconView->setSymbol(*name, 12, FontWeight::semibold);
    if (!shown)
        m_iconView->clearImage();
    m_iconView->setVisible(shown);
    contentChanged();
}

// isHidden reflects only an explicit hide or show, so this answer is already correct before the
// button itself is on screen.
bool PillButton::isIconShown() const { return !m_iconView->isHidden(); }

PillButton::Geometry PillButton::geometry(bool compact, double heightMultiplier) {
    // A multiplier below 1 is raised to 1. Only the paddings scale here; intrinsicSize applies the
    // multiplier to the line height separately.
    const double m = std::max(heightMultiplier, 1.0);
    if (compact)
        return {12 * m, 6 * m, 12.5};
    return {16 * m, 9 * m, 13};
}

QSizeF PillButton::intrinsicSize(double titleWidth, bool iconShown, bool compact, double heightMultiplier) {
    const double m = std::max(heightMultiplier, 1.0);
    const Geometry g = geometry(compact, heightMultiplier);
    // For example, a regular button with a 40.3-wide title and no icon gives 2·16 + 41 + 0 + 2 =
    // 75 wide and 2·9 + 1·13 = 31 high. A compact button with multiplier 2 is 2·12·2 + 2·12.5 = 73
    // high.
    const double width = 2 * g.horizontalPadding + std::ceil(titleWidth) + (iconShown ? kIconWidth : 0) + 2;
    return {width, 2 * g.verticalPadding + m * g.lineHeight};
}

QColor PillButton::titleColor(Style style, Appearance appearance) {
    switch (style) {
    case Style::primary: return Theme::colorFromHex(0x06131F);
    case Style::ghost: return Theme::Colors::text().resolve(appearance);
    case Style::soft: return Theme::colorFromHex(0x14202B);
    case Style::onDarkGhost: return QColor(Qt::white);
    }
    return QColor(Qt::white);
}

QFont PillButton::titleFont(Style style, bool compact) {
    // Only the compact primary and ghost styles drop to 12 points; soft and onDarkGhost stay at 13
    // even when compact.
    const bool small = compact && (style == Style::primary || style == Style::ghost);
    return Fonts::system(small ? 12 : 13, FontWeight::semibold);
}

QSizeF PillButton::intrinsicContentSize() const {
    return intrinsicSize(m_titleLabel->textSize().width(), isIconShown(), m_compact, m_heightMultiplier);
}

QSize PillButton::sizeHint() const {
    const QSizeF size = intrinsicContentSize();
    return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

// Together with the fixed size policy, this makes layouts hold the button at exactly its intrinsic
// size.
QSize PillButton::minimumSizeHint() const { return sizeHint(); }

void PillButton::updateLabel() {
    const Style style = m_style;
    // The ghost title follows the appearance; the others are fixed colours.
    if (style == Style::ghost)
        m_titleLabel->setTextColor(Theme::Colors::text());
    else
        m_titleLabel->setTextColor(titleColor(style, Appearance::dark));
    // The fixed title colours of primary, soft and onDarkGhost are the same in both appearances,
    // so resolving them as dark costs nothing.
    m_titleLabel->setFont(titleFont(style, m_compact));
    // The icon copies the title's colour, so this line has to run after the text colour is set.
    m_iconView->setTint(m_titleLabel->textColor());
    if (style == Style::onDarkGhost)
        m_titleLabel->show();
}

void PillButton::applyLayer() {
    // The layer's radius is simply set very large. The drawn shape works out its own half-height
    // radius in draw.
    setCornerRadius(999);
    setClipsToBounds(false);
    switch (m_style) {
    case Style::primary: setShadow(Theme::sky(), 0.55, 14, QPointF(0, 3)); break;
    case Style::soft: setShadow(QColor(Qt::black), 0.35, 12, QPointF(0, 6)); break;
    case Style::ghost:
    case Style::onDarkGhost: setShadowOpacity(0); break;
    }
    // Hovering dims the button to 0.92 only while it is enabled, so a disabled button never reacts
    // to the pointer.
    setLayerOpacity(isHovering() && isEnabled() ? 0.92 : 1.0);
}

void PillButton::contentChanged() {
    layoutContent();
    updateGeometry();
    update();
}

void PillButton::layoutContent() {
    const Geometry g = geometry(m_compact, m_heightMultiplier);
    const QSizeF titleSize = m_titleLabel->textSize();
    const double height = titleSize.height();
    // The title is centred vertically and rounded to a whole pixel so the text does not blur.
    const double y = std::round((this->height() - height) / 2);
    if (isIconShown()) {
        m_iconView->setGeometry(int(kIconLeading), int(std::round((this->height() - kIconSide) / 2)), int(kIconSide),
                                int(kIconSide));
        const double left = kIconLeading + kIconSide + kIconGap;
        // With an icon, the title starts after the icon and gap, at 31, and is cut short so it
        // stops at the horizontal padding from the right edge.
        const double width = std::max(0.0, std::min(titleSize.width(), this->width() - g.horizontalPadding - left));
        m_titleLabel->setGeometry(QRectF(left, y, width, height).toAlignedRect());
    } else {
        // Centred, but never closer than the padding to either edge.
        const double available = std::max(0.0, this->width() - 2 * g.horizontalPadding);
        const double width = std::min(titleSize.width(), available);
        // For example, at width 100 and padding 16, a 50-wide title gets 68 available, stays 50
        // wide and is placed at 25.
        const double left = (this->width() - width) / 2;
        m_titleLabel->setGeometry(int(std::round(left)), int(y), int(std::ceil(width)), int(height));
    }
}

void PillButton::resizeEvent(QResizeEvent* event) {
    // A resize changes the vertical centring and the room for the title, so the children are laid
    // out again.
    View::resizeEvent(event);
    layoutContent();
    applyLayer();
}

void PillButton::draw(QPainter& painter) {
    const QRectF b = rect();
    // Half the height gives fully round ends whatever the button's width.
    const double radius = b.height() / 2;
    const QPainterPath shape = Shapes::roundedRect(b, radius);
    const Appearance appearance = effectiveAppearance();
    switch (m_style) {
    case Style::primary: painter.fillPath(shape, Theme::sky()); break;
    case Style::ghost: painter.fillPath(shape, Theme::Colors::contentAlt().resolve(appearance)); break;
    case Style::soft: painter.fillPath(shape, QColor(Qt::white)); break;
    case Style::onDarkGhost:
        painter.fillPath(shape, Theme::white(0.18));
        painter.strokePath(shape, QPen(Theme::white(0.35), 1));
        // The translucent onDarkGhost style stops after its outline and gets no rim highlight.
        return;
    }
    if (m_style == Style::ghost) {
        painter.strokePath(shape, QPen(Theme::Colors::separator().resolve(appearance), 1));
        return;
    }
    // A light rim along the upper half.
    painter.save();
    // Clipping to the top half limits the rim stroke to the upper arc and edge.
    painter.setClipRect(QRectF(0, 0, b.width(), b.height() / 2));
    const QColor highlight = Theme::white(m_style == Style::primary ? 0.28 : 0.55);
    // The path is inset by 1 so the 0.8 pen lies fully inside the bounds and is not cut off at the
    // edges.
    painter.strokePath(Shapes::roundedRect(b.adjusted(1, 1, -1, -1), radius), QPen(highlight, 0.8));
    painter.restore();
}

void PillButton::changeEvent(QEvent* event) {
    ButtonView::changeEvent(event);
    // Enabling or disabling changes whether hover dimming applies, so the layer opacity is
    // recomputed.
    if (event->type() == QEvent::EnabledChange)
        applyLayer();
}

void PillButton::hoverEntered(const QPointF&) { applyLayer(); }

void PillButton::hoverExited() { applyLayer(); }

void PillButton::effectiveAppearanceChanged() {
    applyLayer();
    updateLabel();
}
