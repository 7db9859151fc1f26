#pragma once

#include "engine/large_file_item.h"
#include "platform/ui/view.h"

class AppState;
class CheckBox;
class PillButton;

// One row of the Large & Old Files list: a pick box, the file's badge, name and
// "Last opened … · folder" line, a Quick Look pill and the size. Highlighted
// while the pointer is over it.
class LargeFileRowView : public View {
    Q_OBJECT

public:
    static constexpr int kHeight = 58;

    LargeFileRowView(const LargeFileItem& file, AppState& state, QWidget* parent = nullptr);

    const LargeFileItem& file() const { return m_file; }
    CheckBox* checkBox() const { return m_check; }
    PillButton* quickLookButton() const { return m_quickLook; }

protected:
    void hoverEntered(const QPointF& position) override;
    void hoverExited() override;

private:
    void toggle();
    void openQuickLook();

    LargeFileItem m_file;
    AppState& m_state;
    CheckBox* m_check = nullptr;
    PillButton* m_quickLook = nullptr;
};
