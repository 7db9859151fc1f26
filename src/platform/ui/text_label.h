#pragma once

#include "platform/ui/view.h"

#include <QString>

// A label that always shows plain text (file names come from disk). One line
// truncated at the tail or in the middle, or word-wrapped up to a line limit.
class TextLabel : public View {
    Q_OBJECT

public:
    enum class LineBreak { truncateTail, truncateMiddle, clip, wordWrap };

    explicit TextLabel(const QString& text = {}, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    Qt::TextFormat textFormat() const { return Qt::PlainText; }

    void setTextColor(const DynamicColor& color);
    const DynamicColor& textColor() const { return m_color; }
    QColor resolvedTextColor() const { return m_color.resolve(this); }

    void setAlignment(Qt::Alignment alignment); // horizontal part; single lines are centred vertically
    Qt::Alignment alignment() const { return m_alignment; }

    void setLineBreak(LineBreak mode);
    LineBreak lineBreak() const { return m_lineBreak; }
    void setMaximumLines(int lines); // 0: no limit; wrapping starts unlimited
    int maximumLines() const { return m_maxLines; }
    // Where the last wrapped line is cut when the text needs more lines than the
    // limit: at its tail (the default) or in its middle, which keeps the end of
    // a file name (its extension) in sight.
    void setLastLineTruncation(Qt::TextElideMode mode);
    Qt::TextElideMode lastLineTruncation() const { return m_lastLineElide; }

    // Size of the text on one line, unbounded (rounded up to whole points).
    QSizeF textSize() const;
    // Resizes the label to its text's one-line size.
    void sizeToFit();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

    // The lines as laid out for a width (wrapping and the line limit applied).
    QStringList visibleLines(double width) const;

protected:
    void draw(QPainter& painter) override;
    void changeEvent(QEvent* event) override;

private:
    double lineHeight() const;
    QString elided(const QString& line, double width) const;

    QString m_text;
    DynamicColor m_color;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    LineBreak m_lineBreak = LineBreak::truncateTail;
    int m_maxLines = 1;
    Qt::TextElideMode m_lastLineElide = Qt::ElideRight;
};
