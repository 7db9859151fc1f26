/*
 * Builds a confirmation sheet that shows how many items can’t always be rebuilt, a body text from
 * TimeMachineProbe, and two equal buttons below. Each button ends the sheet through endSheet with
 * its own SheetReturnCode, so the caller learns the choice from the code alone. The content sits
 * between two equal stretches, which centres it vertically in the fixed sheet.
 */
#include "ui/sheets/ask_first_confirm_controller.h"

#include "engine/time_machine_probe.h"
#include "platform/ui/text_label.h"
#include "ui/sheets/sheet_helpers.h"
#include "ui/sheets/stack_layout.h"
#include "ui/theme/factories.h"
#include "ui/theme/pill_button.h"

#include <QHBoxLayout>

namespace {

constexpr int kTextWidth = 340;
// Each button is 144 wide: 144 + 12 + 144 = 300, and the 12 matches the row spacing set below.
constexpr int kButtonWidth = (300 - 12) / 2; // two equal buttons in a 300-wide row

// The fixed 340 width lets both paragraphs wrap at the same measure; the caller picks the line
// cap.
TextLabel* centredParagraph(const QString& text, double size, FontWeight weight, const QColor& color, int lines) {
    TextLabel* label = makeMultilineLabel(text, size, weight, color);
    label->setAlignment(Qt::AlignHCenter);
    label->setMaximumLines(lines);
    label->setFixedWidth(kTextWidth);
    return label;
}

} // namespace

// Only a count of exactly 1 takes the singular, so 0 gives "0 items can’t always be rebuilt".
QString AskFirstConfirmController::titleText(qint64 count) {
    return QString::number(count) + (count == 1 ? QStringLiteral(" item") : QStringLiteral(" items")) +
           QStringLiteral(" can’t always be rebuilt");
}

AskFirstConfirmController::AskFirstConfirmController(qint64 count, QWidget* parent) : View(parent), m_count(count) {
    // Passes the class's 420 × 220, so the sheet always has this size.
    applySheetRootStyle(this, sheetWidth, sheetHeight);

    // Laid out on the root itself, so the primary button's glow is never cut off.
    auto* stack = new StackLayout(QBoxLayout::TopToBottom, 14, this);
    // There is no vertical margin because the stretches above and below share the free height.
    stack->setContentsMargins(28, 0, 28, 0);
    stack->addStretch(1);
    stack->addArranged(centredParagraph(titleText(count), 18, FontWeight::bold, SheetColors::text(), 2),
                       Qt::AlignHCenter);
    // Asked afresh each time, so the text tells the backup state of this moment.
    stack->addArranged(
        centredParagraph(TimeMachineProbe::askConfirmSheetBody(), 13.5, FontWeight::regular, SheetColors::muted(), 0),
        Qt::AlignHCenter);
    // Puts 22 after the body instead of the stack's 14, which separates the buttons from the text.
    stack->setCustomSpacingAfterLast(22);

    auto* row = new QHBoxLayout();
    row->setSpacing(12);
    m_goBack = new PillButton(QStringLiteral("Go back"), PillButton::Style::ghost);
    m_moveToTrash = new PillButton(QStringLiteral("Move to Trash"), PillButton::Style::primary);
    // The stretches on both sides centre the 300-wide pair in the row.
    row->addStretch(1);
    for (PillButton* button : {m_goBack, m_moveToTrash}) {
        button->setFixedSize(kButtonWidth, 40);
        row->addWidget(button);
    }
    row->addStretch(1);
    connect(m_goBack, &PillButton::clicked, this, &AskFirstConfirmController::goBack);
    connect(m_moveToTrash, &PillButton::clicked, this, &AskFirstConfirmController::moveToTrash);
    stack->addArrangedLayout(row);
    stack->addStretch(1);
}

void AskFirstConfirmController::goBack() { endSheet(this, SheetReturnCode::goBack); }

void AskFirstConfirmController::moveToTrash() { endSheet(this, SheetReturnCode::moveToTrash); }
