#pragma once

#include "platform/ui/view.h"

#include <QString>

// Covers the window while a move to the Trash runs. It has no controls: the
// caller ends it.
class MovingToTrashController : public View {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 400;
    static constexpr int sheetHeight = 240;

    explicit MovingToTrashController(qint64 bytes, QWidget* parent = nullptr);

    qint64 bytes() const { return m_bytes; }
    // "<size> is being moved. You can undo it right after."
    static QString bodyText(qint64 bytes);

private:
    qint64 m_bytes;
};
