#pragma once

#include "platform/ui/view.h"

#include <QString>

class TextLabel;

// A capsule filter chip of the Clean screen's toolbar. It acts at once on the
// press: there is no pressed state and nothing happens on the release.
class CleanFilterPill : public View {
    Q_OBJECT

public:
    static constexpr double kHeight = 30;

    CleanFilterPill(const QString& title, int tag, QWidget* parent = nullptr);

    int filterTag() const { return m_filterTag; }
    TextLabel* titleLabel() const { return m_titleLabel; }

    bool isSelected() const { return m_selected; }
    // Every assignment re-applies the chrome.
    void setSelected(bool selected);
    void applyChrome();

    QSize sizeHint() const override;

Q_SIGNALS:
    // On the press of the left button. A receiver may remove the chip; it must use deleteLater.
    void activated();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void effectiveAppearanceChanged() override;

private:
    int m_filterTag = 0;
    TextLabel* m_titleLabel = nullptr;
    bool m_selected = false;
};
