/*
 * Lays out a ScanRingView, a title and a detail label by hand as one stack, centred in the panel
 * and raised a little above the middle. setProgress pushes each step into the children and then
 * lays them out again, since new text can change their heights. resizeEvent lays them out too. The
 * constructor creates all three children before calling setProgress, which layoutContent depends
 * on.
 */
#include "ui/window/scan_progress_panel.h"

#include "engine/app_format.h"
#include "platform/ui/text_label.h"
#include "ui/theme/factories.h"
#include "ui/theme/theme.h"
#include "ui/window/scan_ring_view.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kRingSide = 280;
constexpr int kAfterRing = 14;
constexpr int kSpacing = 10;
constexpr int kDetailMaximumWidth = 420;
constexpr int kSideInset = 24;
constexpr int kAboveCentre = 12;
} // namespace

ScanProgressPanel::ScanProgressPanel(const ScanProgress& progress, QWidget* parent) : View(parent) {
    m_ring = new ScanRingView(this);
    m_titleLabel = makeLabel(QStringLiteral("Scanning your Mac…"), 20, FontWeight::semibold, Theme::Colors::text(),
                             Qt::AlignHCenter);
    m_titleLabel->setParent(this);
    m_detailLabel = makeLabel(QString(), 13, FontWeight::regular, Theme::Colors::muted(), Qt::AlignHCenter);
    m_detailLabel->setParent(this);
    m_detailLabel->setLineBreak(TextLabel::LineBreak::wordWrap);
    m_detailLabel->setMaximumLines(2);
    m_detailLabel->setAlignment(Qt::AlignHCenter);
    setProgress(progress);
}

void ScanProgressPanel::setProgress(const ScanProgress& progress) {
    // The ring gets the fraction clamped to 0..1, but the percent text uses it unclamped, so 1.05
    // shows "105%".
    m_ring->setProgress(std::clamp(progress.fraction, 0.0, 1.0));
    m_ring->setPercentText(percentText(progress.fraction));
    m_titleLabel->setText(progress.label.isEmpty() ? QStringLiteral("Scanning your Mac…") : progress.label);
    // A non-empty hint replaces the counts and is shown in the accent colour; an empty hint counts
    // as none.
    if (progress.hint && !progress.hint->isEmpty()) {
        m_detailLabel->setText(*progress.hint);
        m_detailLabel->setTextColor(Theme::Colors::accent());
    } else {
        m_detailLabel->setText(AppFormat::count(progress.foundCount) + QStringLiteral(" items checked · ") +
                               AppFormat::bytes(progress.foundBytes) + QStringLiteral(" found"));
        m_detailLabel->setTextColor(Theme::Colors::muted());
    }
    // The texts' sizes place the stack.
    layoutContent();
}

QString ScanProgressPanel::percentText(double fraction) {
    return QString::number(qint64(std::round(fraction * 100))) + QStringLiteral("%");
}

void ScanProgressPanel::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    layoutContent();
}

void ScanProgressPanel::layoutContent() {
    const int available = std::max(0, width() - 2 * kSideInset);
    const int textWidth = std::min(available, kDetailMaximumWidth);
    const int titleHeight = int(m_titleLabel->textSize().height());
    // The detail wraps at textWidth, which is at most 420 and never below 0.
    const int detailHeight = m_detailLabel->heightForWidth(textWidth);
    const int stackHeight = kRingSide + kAfterRing + titleHeight + kSpacing + detailHeight;
    const int centreX = width() / 2;
    // Example: height 600, title 24 and detail 34 give a stack of 280 + 14 + 24 + 10 + 34 = 362
    // and a top of 300 - 12 - 181 = 107.
    int top = height() / 2 - kAboveCentre - stackHeight / 2;

    m_ring->setGeometry(centreX - kRingSide / 2, top, kRingSide, kRingSide);
    top += kRingSide + kAfterRing;
    // The title is only as wide as its text, capped by the room between the side insets.
    const int titleWidth = std::min(available, int(m_titleLabel->textSize().width()));
    m_titleLabel->setGeometry(centreX - titleWidth / 2, top, titleWidth, titleHeight);
    top += titleHeight + kSpacing;
    m_detailLabel->setGeometry(centreX - textWidth / 2, top, textWidth, detailHeight);
}
