#pragma once

#include "platform/ui/view.h"

#include <QList>
#include <QString>

class PillButton;

// The cleanup-rules sheet: the ten kinds of things Duskmere can clean, with
// their safety class, in a fixed order.
class RulesController : public View {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 560;
    static constexpr int sheetHeight = 540;

    struct Rule {
        QString name;
        QString safety;
        QString description;
    };
    static QList<Rule> rules();
    // "name  ·  safety  —  description"
    static QString lineText(const Rule& rule);

    explicit RulesController(QWidget* parent = nullptr);

    PillButton* button() const { return m_button; }
    // Close: ends the sheet.
    void close();

private:
    PillButton* m_button = nullptr;
};
