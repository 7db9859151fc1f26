#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

namespace testing_support {

// The widget as drawn, at one pixel per point.
inline QImage renderWidget(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32); }

inline bool sameRgb(const QColor& a, const QColor& b, int tolerance = 0) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace testing_support
