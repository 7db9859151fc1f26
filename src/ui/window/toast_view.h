#pragma once

#include "platform/ui/view.h"

#include <QString>

class PillButton;
class QTimer;
class QVariantAnimation;
class TextLabel;

// The dark capsule at the bottom centre of the window: a short message for a
// few seconds, with an optional Undo button.
class ToastView : public View {
    Q_OBJECT

public:
    static constexpr int fadeMs = 250;
    static constexpr int shownWithUndoMs = 6500;
    static constexpr int shownMs = 3200;
    static constexpr int maximumWidth = 420;

    explicit ToastView(QWidget* parent = nullptr);

    // Replaces whatever is shown, at once, with its own full display time. A
    // fade-out still running is stopped, so the new message is never lost.
    void show(const QString& message, bool undo);
    // Fades out; hidden when the fade ends.
    void hide();

    // A disabled Undo shows, dimmed, and does nothing until enabled again.
    void setUndoEnabled(bool enabled);

    QString message() const;
    bool offersUndo() const;
    bool isFadingOut() const { return m_fadingOut; }
    // Time left before the timed hide, or -1 when none is pending.
    int pendingHideMs() const;
    PillButton* undoButton() const { return m_undo; }
    TextLabel* label() const { return m_label; }

    // Natural size, at most maximumWidth wide.
    QSize sizeHint() const override;

Q_SIGNALS:
    void undoRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void undoTapped();
    void fadeTo(double alpha);

    TextLabel* m_label = nullptr;
    PillButton* m_undo = nullptr;
    QTimer* m_hideTimer = nullptr;
    QVariantAnimation* m_fade = nullptr;
    bool m_fadingOut = false;
};
