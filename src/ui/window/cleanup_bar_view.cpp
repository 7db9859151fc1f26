/*
 * Keeps the floating capsule's texts, button state and width in step with the state. reload
 * chooses Large & Old Files wording (a count, its bytes, Move to Trash) on that screen and cleanup
 * wording (You'll free, the selected bytes, Clean Up) elsewhere, then resizes the bar to its new
 * sizeHint. That hint is measured from both label texts and the button title; resizeEvent then
 * sets caption and amount on one baseline at the left and the button at the right. The button's
 * click is passed on as cleanRequested.
 */
#include "ui/window/cleanup_bar_view.h"

#include "app/app_state.h"
#include "engine/app_format.h"
#include "platform/ui/shapes.h"
#include "platform/ui/text_label.h"
#include "ui/theme/factories.h"
#include "ui/theme/glass_effect_view.h"
#include "ui/theme/pill_button.h"
#include "ui/theme/theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLeading = 22;
constexpr int kTextSpacing = 8;
constexpr int kButtonGap = 18;
constexpr int kTrailing = 14;
constexpr int kMinimumButtonWidth = 132;
constexpr double kRadius = 26;

} // namespace

CleanupBarView::CleanupBarView(QWidget* parent) : View(parent) {
    // With a fixed policy, layouts keep the bar at its measured size.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    m_caption = makeLabel(QStringLiteral("You’ll free"), 13, FontWeight::regular, Theme::Colors::muted());
    m_caption->setLineBreak(TextLabel::LineBreak::clip);
    m_caption->setParent(this);
    m_amount = makeLabel(QStringLiteral("0 MB"), 16, FontWeight::bold, Theme::Colors::text());
    m_amount->setLineBreak(TextLabel::LineBreak::clip);
    m_amount->setParent(this);
    m_button = new PillButton(QStringLiteral("Clean Up"), PillButton::Style::primary, this);
    connect(m_button, &PillButton::clicked, this, &CleanupBarView::cleanRequested);

    applyChrome();
    // Sized once here so the bar has a width before its first reload.
    resize(sizeHint());
}

void CleanupBarView::reload(const AppState& state) {
    if (state.screen() == AppScreen::largeFiles) {
        const qint64 picked = state.largeFileSelection().size();
        m_caption->setText(QString::number(picked) + QStringLiteral(" selected"));
        m_amount->setText(AppFormat::bytes(state.largeFileSelectedBytes()));
        m_button->setTitle(QStringLiteral("Move to Trash"));
        m_button->setEnabled(picked > 0 && !state.isBusy());
    } else {
        const qint64 bytes = state.selectedBytes();
        m_caption->setText(QStringLiteral("You’ll free"));
        m_amount->setText(AppFormat::bytes(bytes));
        m_button->setTitle(QStringLiteral("Clean Up"));
        // Picks that total zero bytes leave the button disabled, as does a busy state.
        m_button->setEnabled(bytes >= 1 && !state.isBusy());
    }
    // updateGeometry tells any layout the hint changed; resize applies the new width directly,
    // since the width follows the texts.
    updateGeometry();
    resize(sizeHint());
}

void CleanupBarView::applyChrome() {
    // The glass and its tint are the bar's own layer rather than views inside
    // it: a view covering the bar would paint over the button's glow.
    setLayerBackground(GlassEffectView::fill(GlassEffectView::Kind::floating));
    setCornerRadius(kRadius);
    setBorder(1, Theme::white(0.16));
    // Not clipped, so the shadow can spread past the capsule's edge.
    setClipsToBounds(false);
    setShadow(QColor(Qt::black), 0.35, 22, QPointF(0, 8));
}

void CleanupBarView::draw(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    // A dark tint over the glass fill; the radius is capped at half the height, so at 52 high it
    // is min(26, 26) = 26 and the ends stay round.
    painter.fillPath(Shapes::roundedRect(rect(), std::min(kRadius, height() / 2.0)), QColor::fromRgbF(0, 0, 0, 0.28f));
}

int CleanupBarView::buttonWidth() const {
    const QFontMetricsF metrics(Fonts::system(13, FontWeight::semibold));
    // The title's width at 13-point semibold, rounded up, plus 36 for padding, and never under
    // 132: a 70.2-pixel title gives 71 + 36 = 107, so 132 is used.
    return std::max(kMinimumButtonWidth, int(std::ceil(metrics.horizontalAdvance(m_button->title()))) + 36);
}

int CleanupBarView::measuredWidth() const {
    return kLeading + int(m_caption->textSize().width()) + kTextSpacing + int(m_amount->textSize().width()) +
           kButtonGap + buttonWidth() + kTrailing;
}

QSize CleanupBarView::sizeHint() const { return {measuredWidth(), barHeight}; }

void CleanupBarView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);

    // Caption and amount share a baseline; the pair is centred vertically.
    const QFontMetricsF captionMetrics(m_caption->font());
    const QFontMetricsF amountMetrics(m_amount->font());
    const int amountHeight = int(m_amount->textSize().height());
    const double amountTop = (height() - amountHeight) / 2.0;
    // The amount is centred and its baseline found from its font's ascent; the caption's top is
    // then solved back from that baseline, so both texts sit on one line despite their different
    // sizes.
    const double baseline = amountTop + (amountHeight - amountMetrics.height()) / 2 + amountMetrics.ascent();
    const int captionHeight = int(m_caption->textSize().height());
    const double captionTop = baseline - captionMetrics.ascent() - (captionHeight - captionMetrics.height()) / 2;

    const int captionWidth = int(m_caption->textSize().width());
    m_caption->setGeometry(kLeading, int(std::round(captionTop)), captionWidth, captionHeight);
    m_amount->setGeometry(kLeading + captionWidth + kTextSpacing, int(std::round(amountTop)),
                          int(m_amount->textSize().width()), amountHeight);

    const int button = buttonWidth();
    const int buttonHeight = m_button->sizeHint().height();
    // The button sits 14 from the right edge, centred vertically.
    m_button->setGeometry(width() - kTrailing - button, (height() - buttonHeight) / 2, button, buttonHeight);
}
