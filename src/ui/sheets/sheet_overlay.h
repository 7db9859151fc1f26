#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

// What stands in for a window-modal sheet: a child of the host window that
// covers it with a translucent scrim, takes every mouse and key event meant for
// the content below, and carries the sheet's panel centred on it, with a soft
// shadow drawn around the panel. It follows the host's size, stays above the
// host's other children and holds the keyboard focus while it shows.
class SheetOverlay : public QWidget {
    Q_OBJECT

public:
    // The overlay takes `panel` and keeps its size; a panel that resizes itself
    // is centred again. On a host too low for it, a panel that can lay itself
    // out lower (it gives a height for its width, or a minimum size hint) is
    // made as low as the host allows, never lower than that, and gets its own
    // height back when the host grows again.
    SheetOverlay(QWidget* host, QWidget* panel);
    ~SheetOverlay() override;

    QWidget* panel() const { return m_panel; }
    bool isEnded() const { return m_ended; }
    // What Esc does: the sheet's own dismissing button; none ignores Esc.
    void setEscapeAction(std::function<void()> action) { m_escape = std::move(action); }

    // Shows it above everything in the host and takes the focus.
    void begin();
    // Asks whoever shows the sheet to end it with `code`. False once it has
    // ended: a late click in an ended sheet ends nothing.
    bool requestEnd(int code);
    // Hides it for good, gives the focus back to where it was, deletes it later.
    void finish();

    // The panel's place in the host's coordinates.
    QRect panelGeometry() const;

    // The overlay that carries `view`, if any.
    static SheetOverlay* enclosing(const QWidget* view);

    // Room around the panel for its shadow.
    static constexpr int shadowMargin = 64;

Q_SIGNALS:
    void endRequested(int code);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void relayout();

    QPointer<QWidget> m_host;
    QWidget* m_frame = nullptr;
    QPointer<QWidget> m_panel;
    QPointer<QWidget> m_focusBefore;
    std::function<void()> m_escape;
    int m_panelHeight = 0;  // the panel's own
    int m_fittedHeight = 0; // the one it was given here
    bool m_ended = false;
};
