#pragma once

#include "platform/ui/view.h"

#include <QString>

#include <functional>

class QLineEdit;
class SymbolImageView;

// The rounded search field of the window header: a magnifying glass and a
// plain-text field. Each edit of the text is reported whole through onChange.
class SearchPillView : public View {
    Q_OBJECT

public:
    explicit SearchPillView(QWidget* parent = nullptr);

    std::function<void(const QString&)> onChange;

    QLineEdit* field() const { return m_field; }
    SymbolImageView* icon() const { return m_icon; }
    QString text() const;

    QSizeF intrinsicContentSize() const { return {170, 30}; }
    QSize sizeHint() const override { return {170, 30}; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void effectiveAppearanceChanged() override;

private:
    void applyChrome();
    void applyFieldColors();

    SymbolImageView* m_icon = nullptr;
    QLineEdit* m_field = nullptr;
};
