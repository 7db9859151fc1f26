#pragma once

#include "ui/theme/button_view.h"

#include <QSizeF>
#include <QString>

#include <optional>

class SymbolImageView;
class TextLabel;

// The capsule button of every screen and sheet. It fires `clicked` only when a
// press that began inside ends inside while the button is enabled.
class PillButton : public ButtonView {
    Q_OBJECT

public:
    enum class Style { primary, ghost, soft, onDarkGhost };

    struct Geometry {
        double horizontalPadding;
        double verticalPadding;
        double lineHeight;
    };

    PillButton(const QString& title, Style style, QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    Style style() const { return m_style; }
    void setStyle(Style style);
    bool compact() const { return m_compact; }
    void setCompact(bool compact);
    double heightMultiplier() const { return m_heightMultiplier; }
    void setHeightMultiplier(double multiplier);
    std::optional<QString> symbolName() const { return m_symbolName; }
    void setSymbolName(const std::optional<QString>& name);

    bool isIconShown() const;
    TextLabel* titleLabel() const { return m_titleLabel; }
    SymbolImageView* iconView() const { return m_iconView; }

    QSizeF intrinsicContentSize() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Paddings and line height for a form of the button.
    static Geometry geometry(bool compact, double heightMultiplier);
    // 2p + ceil(title width) + icon + 2 by 2v + m x L.
    static QSizeF intrinsicSize(double titleWidth, bool iconShown, bool compact, double heightMultiplier);
    static QColor titleColor(Style style, Appearance appearance);
    static QFont titleFont(Style style, bool compact);

protected:
    void draw(QPainter& painter) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hoverEntered(const QPointF& position) override;
    void hoverExited() override;
    void effectiveAppearanceChanged() override;

private:
    void updateLabel();
    void applyLayer();
    void layoutContent();
    void contentChanged();

    Style m_style;
    bool m_compact = false;
    double m_heightMultiplier = 1;
    TextLabel* m_titleLabel = nullptr;
    SymbolImageView* m_iconView = nullptr;
    std::optional<QString> m_symbolName;
};
