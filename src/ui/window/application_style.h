#pragma once

#include <QProxyStyle>

// The application's style for Qt's own widgets: Fusion, with scroll bars in
// the overlay manner of the design (thin, over the content, shown while
// scrolling) instead of a grey gutter beside every list.
class ApplicationStyle : public QProxyStyle {
    Q_OBJECT

public:
    ApplicationStyle();

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};
