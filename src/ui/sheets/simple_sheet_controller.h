#pragma once

#include "platform/ui/view.h"

#include <QString>

class PillButton;

// The texts of the about, help and keyboard-shortcut sheets.
struct SimpleSheetTexts {
    QString sheetTitle;
    QString body;
    QString buttonTitle;

    static SimpleSheetTexts about();
    static SimpleSheetTexts help();
    // The keys of this platform, written the way Qt shows shortcuts.
    static SimpleSheetTexts keys();
};

// A read-only sheet of a title, a body and one button that ends it.
class SimpleSheetController : public View {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 460;
    static constexpr int sheetHeight = 440;

    explicit SimpleSheetController(const SimpleSheetTexts& texts, QWidget* parent = nullptr);

    const SimpleSheetTexts& texts() const { return m_texts; }
    PillButton* button() const { return m_button; }

    // The button's action: ends the sheet.
    void close();

private:
    SimpleSheetTexts m_texts;
    PillButton* m_button = nullptr;
};
