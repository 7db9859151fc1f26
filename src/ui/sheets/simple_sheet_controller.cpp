/*
 * Builds the read-only about, help and keyboard-shortcut sheets. Static factories fill a
 * SimpleSheetTexts with a title, a body and a button title. The controller lays these out as one
 * centred column in a fixed-size sheet, and its button ends the sheet through dismissSheet.
 */
#include "ui/sheets/simple_sheet_controller.h"

#include "platform/ui/text_label.h"
#include "ui/sheets/sheet_helpers.h"
#include "ui/sheets/stack_layout.h"
#include "ui/theme/factories.h"
#include "ui/theme/pill_button.h"

namespace {

// The column width inside the 460-point sheet; the rest of the width becomes two equal side
// margins.
constexpr int kStackWidth = 360;

} // namespace

SimpleSheetTexts SimpleSheetTexts::about() {
    return {QStringLiteral("Duskmere"), QStringLiteral("Version 1.0\nClear space. Keep control."),
            QStringLiteral("OK")};
}

SimpleSheetTexts SimpleSheetTexts::help() {
    const QStringList paragraphs = {
        QStringLiteral("Scan. Duskmere looks for caches, logs, leftovers, big files and apps. Nothing moves yet."),
        QStringLiteral("Review. Every item says what it is and whether it comes back."),
        QStringLiteral("Clean up. Items go to the Trash. Undo works right away."),
        QStringLiteral("Stay safe. Keychain, accounts, editor data and developer credentials are never touched."),
    };
    // A blank line between paragraphs keeps them apart in the word-wrapped body label.
    return {QStringLiteral("Duskmere Help"), paragraphs.join(QStringLiteral("\n\n")), QStringLiteral("Close")};
}

SimpleSheetTexts SimpleSheetTexts::keys() {
    const QStringList lines = {
        QStringLiteral("Overview to History   Ctrl+1 – Ctrl+7"),
        QStringLiteral("Rescan   Ctrl+R"),
        QStringLiteral("Undo last cleanup   Ctrl+Z"),
        QStringLiteral("Select Safe only   Ctrl+Shift+S"),
        QStringLiteral("Clear picks   Ctrl+Shift+D"),
        QStringLiteral("Settings   Ctrl+,"),
        QStringLiteral("Export report   Ctrl+Shift+E"),
        QStringLiteral("Show or hide sidebar   Ctrl+Alt+S"),
        QStringLiteral("Show or hide inspector   Ctrl+Alt+I"),
    };
    // One shortcut per line, with the action parted from its keys by three spaces.
    return {QStringLiteral("Keyboard shortcuts"), lines.join(QLatin1Char('\n')), QStringLiteral("Close")};
}

SimpleSheetController::SimpleSheetController(const SimpleSheetTexts& texts, QWidget* parent) :
    View(parent), m_texts(texts) {
    applySheetRootStyle(this, sheetWidth, sheetHeight);

    // Laid out on the root itself, so the button's glow is never cut off.
    const int side = (sheetWidth - kStackWidth) / 2;
    // The 14-point spacing goes only between the title, body and button. The equal stretches
    // before and after take none, so the column sits centred vertically.
    auto* stack = new StackLayout(QBoxLayout::TopToBottom, 14, this);
    stack->setContentsMargins(side, 0, side, 0);
    stack->addStretch(1);
    stack->addArranged(makeLabel(texts.sheetTitle, 22, FontWeight::bold, SheetColors::text(), Qt::AlignHCenter));
    stack->addArranged(makeMultilineLabel(texts.body, 13, FontWeight::regular, SheetColors::text()));
    m_button = makeAccentButton(texts.buttonTitle);
    // The sheet is the connection's context, so the connection goes away with the sheet.
    connect(m_button, &PillButton::clicked, this, &SimpleSheetController::close);
    stack->addArranged(m_button, Qt::AlignHCenter);
    stack->addStretch(1);
}

void SimpleSheetController::close() { dismissSheet(this); }
