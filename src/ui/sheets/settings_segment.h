#pragma once

#include "platform/ui/view.h"

#include <QRect>
#include <QStringList>

class TextLabel;

// A capsule of buttons of which one is selected, in the fixed colours of the
// settings sheet.
class SettingsSegment : public View {
    Q_OBJECT

public:
    SettingsSegment(const QStringList& labels, int selected, QWidget* parent = nullptr);

    const QStringList& labels() const { return m_labels; }
    int selected() const { return m_selected; }
    // The buttons' places, in label order.
    QList<QRect> buttonRects() const;
    // Selects the button with that index, then reports it, as a click does.
    void tap(int index);

    QSize sizeHint() const override;

Q_SIGNALS:
    void changed(int selected);

protected:
    void draw(QPainter& painter) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refresh();
    int buttonAt(const QPoint& point) const;

    QStringList m_labels;
    int m_selected;
    QList<TextLabel*> m_titles;
    int m_pressed = -1;
};
