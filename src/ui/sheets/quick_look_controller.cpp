/*
 * Builds a fixed-size card for one large file with absolute geometry rather than layouts. A 384 ×
 * 230 rounded box holds a centred document symbol; below it are the name and a size/age/path line,
 * each capped at two lines; a compact Close button sits bottom right. The card shows only the
 * fields it was given.
 */
#include "ui/sheets/quick_look_controller.h"

#include "engine/app_format.h"
#include "platform/ui/symbol_image_view.h"
#include "platform/ui/text_label.h"
#include "ui/sheets/sheet_helpers.h"
#include "ui/theme/factories.h"
#include "ui/theme/pill_button.h"
#include "ui/theme/theme.h"

#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kPad = 28;
constexpr int kBoxHeight = 230;

} // namespace

// This joins size, age label and full path; an age label of "3 weeks" reads "last opened 3 weeks
// ago".
QString QuickLookController::infoText(const LargeFileItem& file) {
    return AppFormat::bytes(file.bytes) + QStringLiteral(" · last opened ") + file.ageLabel +
           QStringLiteral(" ago · ") + file.path;
}

QuickLookController::QuickLookController(const LargeFileItem& file, QWidget* parent) : View(parent), m_file(file) {
    applySheetRootStyle(this, sheetWidth, sheetHeight);
    // 440 − 2 × 28 = 384, the width shared by the box and the text.
    const int inner = sheetWidth - 2 * kPad;

    m_box = new View(this);
    m_box->setCornerRadius(14);
    // Resolved once: the card keeps the colour it was built with.
    m_box->setLayerBackground(QColor(Theme::Colors::contentAlt().resolve(this)));
    m_box->setGeometry(kPad, kPad, inner, kBoxHeight);
    m_image = new SymbolImageView(m_box);
    m_image->setSymbol(QStringLiteral("doc"), 64, FontWeight::ultraLight);
    m_image->setTint(Theme::Colors::muted());
    // An 80 × 80 square is centred in the box at (152, 75).
    m_image->setGeometry((inner - 80) / 2, (kBoxHeight - 80) / 2, 80, 80);

    m_name = makeMultilineLabel(file.name, 22, FontWeight::bold, SheetColors::text());
    m_name->setMaximumLines(2);
    m_name->setLastLineTruncation(Qt::ElideMiddle);
    m_info = makeMultilineLabel(infoText(file), 13.5, FontWeight::regular, SheetColors::muted());
    m_info->setMaximumLines(2);

    auto* text = new QWidget(this);
    auto* column = new QVBoxLayout(text);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(m_name);
    column->addWidget(m_info);
    // The text starts at 28 + 230 + 16 = 274, just below the box.
    const int top = kPad + kBoxHeight + 16;
    // The height comes from the wrapped text at 384, so two lines of each label fit.
    text->setGeometry(kPad, top, inner, column->totalHeightForWidth(inner));

    m_close = new PillButton(QStringLiteral("Close"), PillButton::Style::ghost, this);
    m_close->setCompact(true);
    const QSize hint = m_close->sizeHint();
    const int width = std::max(88, hint.width());
    // The button is at least 88 wide, right-aligned with the box's edge, and sits 24 above the
    // sheet's bottom.
    m_close->setGeometry(sheetWidth - kPad - width, sheetHeight - 24 - hint.height(), width, hint.height());
    connect(m_close, &PillButton::clicked, this, &QuickLookController::closeSheet);
}

void QuickLookController::closeSheet() { dismissSheet(this); }
