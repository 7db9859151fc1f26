/*
 * Builds a sheet with no controls: a 72-wide glass bead, a bold heading and a body that names the
 * bytes being moved. These are stacked between two equal stretches so they are centred vertically.
 */
#include "ui/sheets/moving_to_trash_controller.h"

#include "engine/app_format.h"
#include "platform/ui/text_label.h"
#include "ui/sheets/sheet_helpers.h"
#include "ui/sheets/stack_layout.h"
#include "ui/theme/factories.h"
#include "ui/theme/liquid_glass_bead_view.h"

QString MovingToTrashController::bodyText(qint64 bytes) {
    return AppFormat::bytes(bytes) + QStringLiteral(" is being moved. You can undo it right after.");
}

MovingToTrashController::MovingToTrashController(qint64 bytes, QWidget* parent) : View(parent), m_bytes(bytes) {
    applySheetRootStyle(this, sheetWidth, sheetHeight);

    // Laid out on the root itself, so the bead's shadow is never cut off.
    auto* stack = new StackLayout(QBoxLayout::TopToBottom, 12, this);
    stack->setContentsMargins(28, 0, 28, 0);
    stack->addStretch(1);
    auto* bead = new LiquidGlassBeadView();
    bead->setDiameter(72);
    // The fixed size matches the bead's diameter, so the layout reserves exactly the bead's
    // circle.
    bead->setFixedSize(72, 72);
    stack->addArranged(bead, Qt::AlignHCenter);
    // Gives 16 after the bead in place of the stack's 12.
    stack->setCustomSpacingAfterLast(16);
    stack->addArranged(
        makeLabel(QStringLiteral("Moving to the Trash…"), 20, FontWeight::bold, SheetColors::text(), Qt::AlignHCenter));
    TextLabel* body = makeMultilineLabel(bodyText(bytes), 13.5, FontWeight::regular, SheetColors::muted());
    body->setAlignment(Qt::AlignHCenter);
    // With a 300 width the body wraps the same way whatever the byte text's length.
    body->setFixedWidth(300);
    stack->addArranged(body, Qt::AlignHCenter);
    stack->addStretch(1);
}
