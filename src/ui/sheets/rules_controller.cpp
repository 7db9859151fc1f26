/*
 * Shows a fixed, read-only sheet of cleanup rules. rules() supplies the ten entries in display
 * order, and lineText() joins each entry into one line. The constructor stacks a title, a
 * subtitle, one label per rule and a Close button directly on the root. Close passes the sheet to
 * dismissSheet.
 */
#include "ui/sheets/rules_controller.h"

#include "platform/ui/text_label.h"
#include "ui/sheets/sheet_helpers.h"
#include "ui/sheets/stack_layout.h"
#include "ui/theme/factories.h"
#include "ui/theme/pill_button.h"

#include <QVBoxLayout>

// Builds a new list on every call. The constructor loops over it once, so the order written here
// is the order shown on screen.
QList<RulesController::Rule> RulesController::rules() {
    const QString safe = QStringLiteral("Safe");
    const QString ask = QStringLiteral("Ask first");
    return {
        {QStringLiteral("App log files"), safe, QStringLiteral("Diagnostic logs apps write.")},
        {QStringLiteral("Browser cache"), safe, QStringLiteral("Saved pages and images.")},
        {QStringLiteral("System cache"), safe, QStringLiteral("Temporary files kept for speed.")},
        {QStringLiteral("Developer build files"), safe, QStringLiteral("Files tools rebuild from your projects.")},
        {QStringLiteral("Package manager cache"), safe, QStringLiteral("Downloads tools keep for reinstalls.")},
        {QStringLiteral("Old installer files"), ask, QStringLiteral("Installers you already used.")},
        {QStringLiteral("Old device backups"), ask, QStringLiteral("Device backups made in Finder.")},
        {QStringLiteral("System temporary files"), ask, QStringLiteral("Temporary files from system updates.")},
        {QStringLiteral("Container cache"), ask, QStringLiteral("Saved build layers.")},
        {QStringLiteral("AI model files"), ask, QStringLiteral("Downloaded model files.")},
    };
}

QString RulesController::lineText(const Rule& rule) {
    // Puts two spaces on each side of both separators. For example, {"Browser cache", "Safe",
    // "Saved pages and images."} gives "Browser cache  ·  Safe  —  Saved pages and images.".
    return rule.name + QStringLiteral("  ·  ") + rule.safety + QStringLiteral("  —  ") + rule.description;
}

RulesController::RulesController(QWidget* parent) : View(parent) {
    applySheetRootStyle(this, sheetWidth, sheetHeight);

    // Holds only the rule lines, 6 pixels apart. addArrangedLayout below places it between the
    // subtitle and the button.
    auto* list = new QVBoxLayout();
    list->setSpacing(6);
    for (const Rule& rule : rules())
        list->addWidget(makeLabel(lineText(rule), 12, FontWeight::regular, SheetColors::text()));

    // Laid out on the root itself, so the button's glow is never cut off.
    auto* stack = new StackLayout(QBoxLayout::TopToBottom, 12, this);
    // The bottom margin is zero because the trailing stretch takes up whatever height is left
    // under the button.
    stack->setContentsMargins(24, 24, 24, 0);
    stack->addArranged(makeLabel(QStringLiteral("Cleanup rules"), 20, FontWeight::bold, SheetColors::text()));
    stack->addArranged(
        makeMultilineLabel(QStringLiteral("The kinds of things Duskmere can clean. Nothing else is ever touched."),
                           12.5, FontWeight::regular, SheetColors::muted()));
    stack->addArrangedLayout(list);
    m_button = makeAccentButton(QStringLiteral("Close"));
    // Close and its public counterpart both end in dismissSheet.
    connect(m_button, &PillButton::clicked, this, &RulesController::close);
    stack->addArranged(m_button, Qt::AlignLeft);
    stack->addStretch(1);
}

void RulesController::close() { dismissSheet(this); }
