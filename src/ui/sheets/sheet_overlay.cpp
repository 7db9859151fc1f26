#include "ui/sheets/sheet_overlay.h"

#include "platform/ui/shapes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

constexpr double kPanelRadius = 26;
const QColor kScrim(0, 0, 0, 102); // black at 0.4
const QColor kShadow(0, 0, 0, 150);
constexpr int kShadowOffsetY = 14;
constexpr int kBlurRadius = 11; // per box pass; three passes come close to a Gaussian

// One box-blur pass over the alpha values of a w x h grid, along rows or columns.
void boxPass(std::vector<int>& alpha, int w, int h, int radius, bool rows) {
    const int lines = rows ? h : w;
    const int length = rows ? w : h;
    std::vector<int> line(size_t(length), 0);
    const int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        const auto at = [&](int i) -> int& { return rows ? alpha[size_t(l * w + i)] : alpha[size_t(i * w + l)]; };
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = at(i);
        int sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < length) ? line[size_t(i)] : 0;
        for (int i = 0; i < length; ++i) {
            at(i) = sum / window;
            const int out = i - radius;
            const int in = i + radius + 1;
            sum -= (out >= 0) ? line[size_t(out)] : 0;
            sum += (in < length) ? line[size_t(in)] : 0;
        }
    }
}

// The panel's shadow: its rounded shape, moved down and blurred, on a canvas
// that leaves `margin` around the panel.
QImage shadowImage(QSize panel, int margin) {
    const int w = panel.width() + 2 * margin;
    const int h = panel.height() + 2 * margin;
    QImage shape(w, h, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(
            Shapes::roundedRect(QRectF(margin, margin + kShadowOffsetY, panel.width(), panel.height()), kPanelRadius),
            Qt::black);
    }
    std::vector<int> alpha(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(shape.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[size_t(y * w + x)] = qAlpha(row[x]);
    }
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(alpha, w, h, kBlurRadius, true);
        boxPass(alpha, w, h, kBlurRadius, false);
    }
    QImage shadow(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int a = alpha[size_t(y * w + x)] * kShadow.alpha() / 255;
            row[x] = qPremultiply(qRgba(kShadow.red(), kShadow.green(), kShadow.blue(), a));
        }
    }
    return shadow;
}

// Draws the panel's shadow outside the panel, which is its only child.
class ShadowFrame : public QWidget {
public:
    explicit ShadowFrame(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_NoSystemBackground); }

protected:
    void paintEvent(QPaintEvent*) override {
        const QSize panel = size() - QSize(2 * SheetOverlay::shadowMargin, 2 * SheetOverlay::shadowMargin);
        if (panel.isEmpty())
            return;
        if (m_shadow.isNull() || m_shadowPanel != panel) {
            m_shadow = shadowImage(panel, SheetOverlay::shadowMargin);
            m_shadowPanel = panel;
        }
        QPainter painter(this);
        painter.drawImage(0, 0, m_shadow);
    }

private:
    QImage m_shadow;
    QSize m_shadowPanel;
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
