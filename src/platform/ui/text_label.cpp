/*
 * Draws plain text in four line-break modes and reports sizes to layouts. One-line widths come
 * from a process-wide cache keyed on text, font and line height. Wrapped lines come from
 * visibleLines, which both heightForWidth and draw use, so the measured height and the painted
 * lines agree. Setters that change size call updateGeometry before update.
 */
#include "platform/ui/text_label.h"

#include "platform/ui/system_colors.h"

#include <QCache>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// A text measured before, in a font. Rebuilding a list makes new labels for the
// same names, sizes and dates, and measuring one shapes its whole text.
struct MeasuredText {
    QString text;
    QFont font;
    double height; // the font's line height where it is shown: tells pixel sizes apart

    bool operator==(const MeasuredText& other) const {
        return height == other.height && text == other.text && font == other.font;
    }
};

// Hashes the same three fields operator== compares.
size_t qHash(const MeasuredText& key, size_t seed = 0) { return qHashMulti(seed, key.text, key.font, key.height); }

constexpr int kMeasuredTextsKept = 8000;

// Never destroyed: a label may still measure while the program ends.
QCache<MeasuredText, double>& measuredWidths() {
    static auto* widths = new QCache<MeasuredText, double>(kMeasuredTextsKept);
    return *widths;
}

double widthOf(const QString& text, const QFont& font, const QFontMetricsF& metrics) {
    MeasuredText key{text, font, metrics.height()};
    if (const double* width = measuredWidths().object(key))
        return *width;
    // Rounded up so the integer sizeHint never falls short of the text's advance.
    const double width = std::ceil(metrics.horizontalAdvance(text));
    // The cache takes ownership and may evict the least recently used entries.
    measuredWidths().insert(std::move(key), new double(width));
    return width;
}

} // namespace

TextLabel::TextLabel(const QString& text, QWidget* parent) :
    View(parent), m_text(text), m_color(SystemColors::label()) {
    // A fixed height of one line until wrapping is turned on.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TextLabel::setText(const QString& text) {
    // Equal text skips the relayout.
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void TextLabel::setTextColor(const DynamicColor& color) {
    m_color = color;
    update();
}

void TextLabel::setAlignment(Qt::Alignment alignment) {
    // Vertical bits are dropped; draw adds AlignVCenter itself.
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    update();
}

void TextLabel::setLineBreak(LineBreak mode) {
    // Entering wordWrap resets the limit to unlimited, while staying in wordWrap keeps the current
    // limit, and leaving it forces one line. So setMaximumLines must follow setLineBreak, or the
    // limit is lost.
    const bool wasWrapping = m_lineBreak == LineBreak::wordWrap;
    m_lineBreak = mode;
    if (mode == LineBreak::wordWrap) {
        if (!wasWrapping)
            m_maxLines = 0; // wrapping starts without a line limit
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    } else {
        m_maxLines = 1;
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    updateGeometry();
    update();
}

void TextLabel::setMaximumLines(int lines) {
    // A negative limit becomes 0, which means unlimited.
    m_maxLines = std::max(0, lines);
    updateGeometry();
    update();
}

void TextLabel::setLastLineTruncation(Qt::TextElideMode mode) {
    // Any mode other than ElideMiddle, such as ElideLeft or ElideNone, becomes ElideRight.
    m_lastLineElide = mode == Qt::ElideMiddle ? Qt::ElideMiddle : Qt::ElideRight;
    update();
}

double TextLabel::lineHeight() const {
    const QFontMetricsF metrics(font());
    return std::ceil(metrics.height());
}

QSizeF TextLabel::textSize() const {
    const QFontMetricsF metrics(font());
    return {widthOf(m_text, font(), metrics), std::ceil(metrics.height())};
}

void TextLabel::sizeToFit() { resize(textSize().toSize()); }

// Always a single line; when wrapping, heightForWidth supplies the real height.
QSize TextLabel::sizeHint() const { return textSize().toSize(); }

// A zero minimum width lets layouts squeeze the label, which then elides.
QSize TextLabel::minimumSizeHint() const { return {0, int(lineHeight())}; }

bool TextLabel::hasHeightForWidth() const { return m_lineBreak == LineBreak::wordWrap; }

int TextLabel::heightForWidth(int width) const {
    if (m_lineBreak != LineBreak::wordWrap)
        return int(lineHeight());
    // A layout asks at the width it offers, which a label with a fixed or capped
    // width may never take: measure at the width the label will have.
    width = std::max(std::min(width, maximumWidth()), minimumWidth());
    const auto lines = visibleLines(width);
    // At least one line: three lines at height 17 give 51.
    return int(std::max<qsizetype>(1, lines.size()) * lineHeight());
}

QString TextLabel::elided(const QString& line, double width) const {
    const QFontMetricsF metrics(font());
    switch (m_lineBreak) {
    case LineBreak::truncateMiddle: return metrics.elidedText(line, Qt::ElideMiddle, width);
    // Returned unshortened.
    case LineBreak::clip: return line;
    case LineBreak::truncateTail:
    case LineBreak::wordWrap: return metrics.elidedText(line, Qt::ElideRight, width);
    }
    return line;
}

QStringList TextLabel::visibleLines(double width) const {
    if (m_lineBreak != LineBreak::wordWrap)
        return {elided(m_text, width)};
    QString text = m_text;
    // Line separators break lines inside the one paragraph that QTextLayout builds.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font());
    QTextOption option;
    // Words wider than the line break anywhere rather than overflow.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<std::pair<int, int>> spans;
    layout.beginLayout();
    // Only each line's start and length are kept; draw positions the lines itself.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        spans.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    QStringList lines;
    // A separator at a break becomes a space, and trim removes it along with any trailing spaces.
    const auto clean = [](QString part) {
        part.replace(QChar::LineSeparator, QLatin1Char(' '));
        return part.trimmed();
    };
    const qsizetype shown = m_maxLines > 0 ? std::min<qsizetype>(spans.size(), m_maxLines) : spans.size();
    for (qsizetype i = 0; i < shown; ++i)
        lines << clean(text.mid(spans[i].first, spans[i].second));
    if (shown < spans.size() && shown > 0) {
        // The last line shown takes the rest of the text and ends in an ellipsis.
        const QFontMetricsF metrics(font());
        lines.last() = metrics.elidedText(clean(text.mid(spans[shown - 1].first)), m_lastLineElide, width);
    }
    // Empty text still yields one empty line, so the height is one line.
    if (lines.isEmpty())
        lines << QString();
    return lines;
}

void TextLabel::draw(QPainter& painter) {
    painter.setFont(font());
    painter.setPen(m_color.resolve(this));
    const double height = lineHeight();
    const QRectF bounds = rect();
    const QStringList lines = visibleLines(bounds.width());
    double y = 0;
    // A single line is centred vertically; wrapped lines start at the top.
    if (m_lineBreak != LineBreak::wordWrap)
        y = (bounds.height() - height) / 2;
    for (const QString& line : lines) {
        // Each line gets its own line-high rectangle, and TextSingleLine stops drawText from
        // wrapping it again.
        painter.drawText(QRectF(0, y, bounds.width(), height), int(m_alignment | Qt::AlignVCenter) | Qt::TextSingleLine,
                         line);
        y += height;
    }
}

void TextLabel::changeEvent(QEvent* event) {
    // A new font changes the metrics, so both geometry and painting are refreshed before the base
    // class handles the event.
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
    View::changeEvent(event);
}
