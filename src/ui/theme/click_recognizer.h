#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>

// A click on a view and on whatever inside it does not take the click itself
// (labels, drawings), as a click gesture recogniser would report it: a press
// and a release of the left button inside the view, with little movement in
// between. A press it takes does not reach the view's own press handler;
// presses it declines (see setShouldBegin) do.
class ClickRecognizer : public QObject {
    Q_OBJECT

public:
    // Watches `view`; lives as long as it.
    explicit ClickRecognizer(QWidget* view);

    // Asked at the press with the point in the view's coordinates; a click
    // that may not begin there is ignored.
    void setShouldBegin(std::function<bool(const QPointF& position)> shouldBegin);

    QWidget* view() const { return m_view; }

Q_SIGNALS:
    // A receiver may remove the view; it must use deleteLater.
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_view;
    std::function<bool(const QPointF&)> m_shouldBegin;
    bool m_tracking = false;
    QPointF m_pressPosition;
};
