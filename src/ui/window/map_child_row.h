#pragma once

#include "platform/ui/view.h"

#include <QColor>
#include <QString>

class TextLabel;

// One part of the selected storage area, in the Storage Map's detail card:
// a swatch in the area's colour, the part's name and its size.
class MapChildRow : public View {
    Q_OBJECT

public:
    static constexpr int kHeight = 30;

    MapChildRow(const QString& name, qint64 bytes, const QColor& color, QWidget* parent = nullptr);

    TextLabel* nameLabel() const { return m_name; }
    TextLabel* sizeLabel() const { return m_size; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    View* m_swatch = nullptr;
    TextLabel* m_name = nullptr;
    TextLabel* m_size = nullptr;
};
