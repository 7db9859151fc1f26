#include "ui/window/toast_view.h"

#include "platform/ui/text_label.h"
#include "ui/theme/factories.h"
#include "ui/theme/pill_button.h"
#include "ui/theme/theme.h"

#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>

namespace {
constexpr int kHorizontalInset = 14;
constexpr int kVerticalInset = 10;
constexpr int kSpacing = 12;
} // namespace

ToastView::ToastView(QWidget* parent) : View(parent) {
    setCornerRadius(16);
    setLayerBackground(Theme::night());
    // The toast is the panel's own colour; a hairline keeps it from melting into it.
    setBorder(1, Theme::white(0.12));
    setAlphaValue(0);
    QWidget::hide();

    m_label = makeLabel(QString(), 13, FontWeight::medium, QColor(Qt::white));
    m_label->setParent(this);
    m_undo = new PillButton(QStringLiteral("Undo"), PillButton::Style::ghost, this);
    m_undo->setCompact(true);
    connect(m_undo, &PillButton::clicked, this, &ToastView::undoTapped);

    m_hideTimer = new QTimer(this);
    m_hideTimer->setSingleShot(true);
    m_hideTimer->setTimerType(Qt::PreciseTimer);
    connect(m_hideTimer, &QTimer::timeout, this, &ToastView::hide);

    m_fade = new QVariantAnimation(this);
    m_fade->setDuration(fadeMs);
    connect(m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setAlphaValue(value.toDouble()); });
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        if (m_fadingOut) {
            m_fadingOut = false;
            QWidget::hide();
        }
    });
}

void ToastView::show(const QString& message, bool undo) {
    m_label->setText(message);
    m_undo->setVisible(undo);
    // A fade-out still running would hide this message when it ends.
    m_fadingOut = false;
    // No raise(): the toast was made last, above the window's content; over a
    // sheet, whoever places it decides.
    QWidget::show();
    updateGeometry();
    resize(sizeHint());
    fadeTo(1);
    m_hideTimer->start(undo ? shownWithUndoMs : shownMs);
}

void ToastView::hide() {
    m_hideTimer->stop();
    if (isHidden())
        return;
    m_fadingOut = true;
    fadeTo(0);
}

void ToastView::fadeTo(double alpha) {
    m_fade->stop();
    m_fade->setStartValue(alphaValue());
    m_fade->setEndValue(alpha);
    m_fade->start();
}

void ToastView::undoTapped() {
    // Hide first: Undo answers with a toast of its own ("Nothing to undo.", …),
    // which must not be faded out by this one's hiding.
    hide();
    Q_EMIT undoRequested();
}

void ToastView::setUndoEnabled(bool enabled) { m_undo->setEnabled(enabled); }

QString ToastView::message() const { return m_label->text(); }

bool ToastView::offersUndo() const { return !m_undo->isHidden(); }

int ToastView::pendingHideMs() const { return m_hideTimer->isActive() ? m_hideTimer->remainingTime() : -1; }

QSize ToastView::sizeHint() const {
    const QSize undo = offersUndo() ? m_undo->sizeHint() : QSize(0, 0);
    const int undoWidth = offersUndo() ? undo.width() + kSpacing : 0;
    const QSizeF text = m_label->textSize();
    const int width = std::min(maximumWidth, 2 * kHorizontalInset + int(text.width()) + undoWidth);
    const int height = 2 * kVerticalInset + std::max(int(text.height()), undo.height());
    return {width, height};
}

void ToastView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    int right = width() - kHorizontalInset;
    if (offersUndo()) {
        const QSize undo = m_undo->sizeHint();
        m_undo->setGeometry(right - undo.width(), (height() - undo.height()) / 2, undo.width(), undo.height());
        right -= undo.width() + kSpacing;
    }
    const int labelHeight = int(m_label->textSize().height());
    // A long message keeps one line and is cut at its end.
    m_label->setGeometry(kHorizontalInset, (height() - labelHeight) / 2, std::max(0, right - kHorizontalInset),
                         labelHeight);
}
