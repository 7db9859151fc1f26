#include "ui/theme/click_recognizer.h"

#include <QLineF>
#include <QMouseEvent>

namespace {

// A press that wanders further than this is a drag, not a click.
constexpr double kSlop = 4;

} // namespace

ClickRecognizer::ClickRecognizer(QWidget* view) : QObject(view), m_view(view) { view->installEventFilter(this); }

void ClickRecognizer::setShouldBegin(std::function<bool(const QPointF&)> shouldBegin) {
    m_shouldBegin = std::move(shouldBegin);
}

bool ClickRecognizer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_view)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !m_view->isEnabled())
            return false;
        const QPointF position = mouse->position();
        if (m_shouldBegin && !m_shouldBegin(position))
            return false;
        m_tracking = true;
        m_pressPosition = position;
        // Taking the press makes the view the receiver of its release.
        mouse->accept();
        return true;
    }
    case QEvent::MouseMove:
        if (m_tracking && QLineF(m_pressPosition, static_cast<QMouseEvent*>(event)->position()).length() > kSlop)
            m_tracking = false;
        return false;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !m_tracking)
            return false;
        m_tracking = false;
        if (m_view->rect().contains(mouse->position().toPoint()))
            Q_EMIT clicked(); // touch nothing after: a receiver may remove the view
        return true;
    }
    case QEvent::Hide:
    case QEvent::EnabledChange: m_tracking = false; return false;
    default: return false;
    }
}
