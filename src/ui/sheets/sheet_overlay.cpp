#include "ui/sheets/sheet_overlay.h"

#include "platform/ui/shadows.h"
#include "platform/ui/shapes.h"
#include "ui/sheets/sheet_helpers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

const QColor kScrim(0, 0, 0, 102); // black at 0.4
const QColor kShadow(0, 0, 0, 150);
constexpr int kShadowOffsetY = 14;
constexpr double kShadowRadius = 16; // the blur's standard deviation
// A panel that gives way to a low host keeps this much scrim above and below it.
constexpr int kFitMargin = 16;

// The least height `panel` can lay itself out in: what its content needs at
// its width, or the hint it gives; a panel that tells neither keeps its height.
int leastHeight(const QWidget* panel) {
    if (panel->hasHeightForWidth())
        return panel->heightForWidth(panel->width());
    const int hint = panel->minimumSizeHint().height();
    return hint > 0 ? hint : panel->height();
}

// Draws the panel's shadow outside the panel, which is its only child.
class ShadowFrame : public QWidget {
public:
    explicit ShadowFrame(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_NoSystemBackground); }

protected:
    void paintEvent(QPaintEvent*) override {
        const int margin = SheetOverlay::shadowMargin;
        const QSize panel = size() - QSize(2 * margin, 2 * margin);
        if (panel.isEmpty())
            return;
        const qreal ratio = devicePixelRatioF();
        if (m_shadow.image.isNull() || m_shadowPanel != panel || m_shadowRatio != ratio) {
            const QPainterPath shape = Shapes::roundedRect(QRectF(QPointF(), QSizeF(panel)), sheetCornerRadius);
            m_shadow = Shadows::render(shape, kShadowRadius, kShadow, ratio);
            m_shadowPanel = panel;
            m_shadowRatio = ratio;
        }
        QPainter painter(this);
        painter.drawImage(QPointF(margin, margin + kShadowOffsetY) + m_shadow.origin, m_shadow.image);
    }

private:
    Shadows::Image m_shadow;
    QSize m_shadowPanel;
    qreal m_shadowRatio = 0;
};

bool isMouseOrWheel(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove: return true;
    default: return false;
    }
}

bool isSheetKey(int key) { return key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter; }

} // namespace

SheetOverlay::SheetOverlay(QWidget* host, QWidget* panel) : QWidget(host), m_host(host), m_panel(panel) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoSystemBackground);
    m_frame = new ShadowFrame(this);
    if (panel) {
        m_panelHeight = m_fittedHeight = panel->height();
        panel->setParent(m_frame);
        panel->installEventFilter(this);
        panel->show();
    }
    if (host) {
        host->installEventFilter(this);
        setGeometry(host->rect());
    }
    hide();
    relayout();
}

SheetOverlay::~SheetOverlay() {
    if (m_host)
        m_host->removeEventFilter(this);
}

SheetOverlay* SheetOverlay::enclosing(const QWidget* view) {
    for (QWidget* w = view ? view->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* overlay = qobject_cast<SheetOverlay*>(w))
            return overlay;
    }
    return nullptr;
}

void SheetOverlay::begin() {
    if (m_ended)
        return;
    if (QWidget* focus = QApplication::focusWidget(); focus && m_host && focus->window() == m_host->window())
        m_focusBefore = focus;
    if (m_host)
        setGeometry(m_host->rect());
    relayout();
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

bool SheetOverlay::requestEnd(int code) {
    if (m_ended)
        return false;
    Q_EMIT endRequested(code);
    return true;
}

void SheetOverlay::finish() {
    if (m_ended)
        return;
    m_ended = true;
    const bool hadFocus = isAncestorOf(QApplication::focusWidget()) || hasFocus();
    hide();
    if (hadFocus && m_focusBefore && m_focusBefore->isVisible())
        m_focusBefore->setFocus(Qt::OtherFocusReason);
    // The end may come from a click inside the sheet, still being handled.
    deleteLater();
}

QRect SheetOverlay::panelGeometry() const {
    if (!m_panel)
        return {};
    return QRect(m_frame->pos() + m_panel->pos(), m_panel->size());
}

void SheetOverlay::relayout() {
    if (!m_panel)
        return;
    // A panel taller than the room gives way as far as its content allows.
    const int room = height() - 2 * kFitMargin;
    const int fitted = std::min(m_panelHeight, std::max(room, leastHeight(m_panel)));
    m_fittedHeight = fitted;
    if (m_panel->height() != fitted)
        m_panel->setFixedHeight(fitted);
    const QSize panel = m_panel->size();
    const int x = (width() - panel.width()) / 2;
    // A host shorter than the panel keeps the panel's top in sight.
    const int y = std::max(0, (height() - panel.height()) / 2);
    m_frame->setGeometry(x - shadowMargin, y - shadowMargin, panel.width() + 2 * shadowMargin,
                         panel.height() + 2 * shadowMargin);
    m_panel->move(shadowMargin, shadowMargin);
}

void SheetOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kScrim);
}

bool SheetOverlay::event(QEvent* event) {
    if (isMouseOrWheel(event->type())) {
        // Whatever reaches the scrim stays here: nothing below it is touched.
        QWidget::event(event);
        event->accept();
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride && isSheetKey(static_cast<QKeyEvent*>(event)->key())) {
        // Esc and Return belong to the sheet, never to a shortcut of the window below.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyRelease) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void SheetOverlay::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_escape && !m_ended) {
        const auto escape = m_escape; // the action may end and delete this sheet
        escape();
    }
}

bool SheetOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_host && !m_ended) {
        if (event->type() == QEvent::Resize) {
            setGeometry(m_host->rect());
            relayout();
        } else if (event->type() == QEvent::ChildAdded) {
            // A view added to the host later must not cover the sheet.
            if (static_cast<QChildEvent*>(event)->child() != this)
                raise();
        }
    } else if (watched == m_panel && event->type() == QEvent::Resize) {
        // A height other than the one given to it: the panel resized itself.
        if (m_panel->height() != m_fittedHeight)
            m_panelHeight = m_panel->height();
        relayout();
    }
    return QWidget::eventFilter(watched, event);
}

bool SheetOverlay::focusNextPrevChild(bool next) {
    // Tab moves among the sheet's own controls only.
    QList<QWidget*> chain;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            chain << w;
    }
    if (chain.isEmpty()) {
        setFocus(Qt::TabFocusReason);
        return true;
    }
    QWidget* current = QApplication::focusWidget();
    qsizetype index = chain.indexOf(current);
    if (index < 0)
        index = next ? -1 : chain.size();
    index = (index + (next ? 1 : -1) + chain.size()) % chain.size();
    chain[index]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
