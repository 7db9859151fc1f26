#pragma once

#include "platform/ui/view.h"

#include <QString>

class QLineEdit;
class SymbolImageView;
class TextLabel;

// The rounded search field of the window header: a magnifying glass and a
// plain-text field. Each edit of the text is reported whole through textEdited.
// Showing the window does not put the caret in it: it takes the focus when
// clicked, tabbed to or asked to, and gets it back when its window returns.
class SearchPillView : public View {
    Q_OBJECT

public:
    explicit SearchPillView(QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    SymbolImageView* icon() const { return m_icon; }
    // The placeholder as drawn: inset from the caret so the caret never touches it.
    TextLabel* placeholder() const { return m_placeholder; }
    QString text() const;

    QSizeF intrinsicContentSize() const { return {170, 30}; }
    QSize sizeHint() const override { return {170, 30}; }

    static constexpr int placeholderInset = 2; // from the caret's left edge

Q_SIGNALS:
    // Every edit by the user, with the field's whole text; not sent for setText.
    void textEdited(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void effectiveAppearanceChanged() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyChrome();
    void applyFieldColors();
    void layoutPlaceholder();

    SymbolImageView* m_icon = nullptr;
    TextLabel* m_placeholder = nullptr;
    QLineEdit* m_field = nullptr;
    bool m_focusedWhenWindowLeft = false;
};
