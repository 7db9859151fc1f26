#pragma once

#include "platform/ui/view.h"

class AppState;
class PillButton;
class TextLabel;

// The glass capsule at the bottom of the content panel on the Clean and Large
// & Old Files screens: how much the picks would free, and the button that
// starts the cleanup. Its width follows its texts.
class CleanupBarView : public View {
    Q_OBJECT

public:
    static constexpr int barHeight = 52;

    explicit CleanupBarView(QWidget* parent = nullptr);

    // Texts, button and width from the state; called on every refresh, shown or not.
    void reload(const AppState& state);
    // 22 + caption + 8 + amount + 18 + button + 14, each text rounded up.
    int measuredWidth() const;

    TextLabel* caption() const { return m_caption; }
    TextLabel* amount() const { return m_amount; }
    PillButton* button() const { return m_button; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void cleanRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void draw(QPainter& painter) override;

private:
    void applyChrome();
    int buttonWidth() const;

    TextLabel* m_caption = nullptr;
    TextLabel* m_amount = nullptr;
    PillButton* m_button = nullptr;
};
