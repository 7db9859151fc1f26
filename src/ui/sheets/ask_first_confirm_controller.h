#pragma once

#include "platform/ui/view.h"

#include <QString>

class PillButton;

// Stops a cleanup whose picks include findings that cannot always be rebuilt:
// Go back ends the sheet with code 0, Move to Trash with code 1.
class AskFirstConfirmController : public View {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 420;
    static constexpr int sheetHeight = 220;

    explicit AskFirstConfirmController(qint64 count, QWidget* parent = nullptr);

    qint64 count() const { return m_count; }
    PillButton* goBackButton() const { return m_goBack; }
    PillButton* moveToTrashButton() const { return m_moveToTrash; }

    // "1 item can’t always be rebuilt", "3 items can’t always be rebuilt".
    static QString titleText(qint64 count);

    void goBack();
    void moveToTrash();

private:
    qint64 m_count;
    PillButton* m_goBack = nullptr;
    PillButton* m_moveToTrash = nullptr;
};
