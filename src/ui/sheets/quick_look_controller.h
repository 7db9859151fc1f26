#pragma once

#include "engine/large_file_item.h"
#include "platform/ui/view.h"

class PillButton;
class SymbolImageView;
class TextLabel;

// A card about one large file: a preview box with a document symbol, the name,
// and its size, age and folder. It never opens or reads the file.
class QuickLookController : public View {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 440;
    static constexpr int sheetHeight = 420;

    explicit QuickLookController(const LargeFileItem& file, QWidget* parent = nullptr);

    const LargeFileItem& file() const { return m_file; }
    View* previewBox() const { return m_box; }
    SymbolImageView* previewImage() const { return m_image; }
    TextLabel* nameLabel() const { return m_name; }
    TextLabel* infoLabel() const { return m_info; }
    PillButton* closeButton() const { return m_close; }

    // "<size> · last opened <age> ago · <folder>"
    static QString infoText(const LargeFileItem& file);

    // Close: ends the sheet.
    void closeSheet();

private:
    LargeFileItem m_file;
    View* m_box = nullptr;
    SymbolImageView* m_image = nullptr;
    TextLabel* m_name = nullptr;
    TextLabel* m_info = nullptr;
    PillButton* m_close = nullptr;
};
