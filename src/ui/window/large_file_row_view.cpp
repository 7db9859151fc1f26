/*
 * Shows one large file as a fixed 58-pixel row, keeping a copy of the item and a reference to
 * AppState. The check box starts from the state's selection, and each toggle asks the state to
 * flip that file's membership; Quick Look hands the file to the state. Pointer hover sets the
 * contentAlt background, and leaving clears it.
 */
#include "ui/window/large_file_row_view.h"

#include "app/app_state.h"
#include "engine/app_format.h"
#include "platform/ui/text_label.h"
#include "ui/theme/check_box.h"
#include "ui/theme/factories.h"
#include "ui/theme/icon_badge_view.h"
#include "ui/theme/pill_button.h"
#include "ui/theme/theme.h"
#include "ui/window/row_text.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

LargeFileRowView::LargeFileRowView(const LargeFileItem& file, AppState& state, QWidget* parent) :
    View(parent), m_file(file), m_state(state) {
    setCornerRadius(14);
    setHoverTracking(true);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_check = new CheckBox();
    // Read once at construction; the row does not itself follow later changes to the selection.
    m_check->setChecked(state.largeFileSelection().contains(file.id));
    // Connected after the initial setChecked, so setting the starting state never flips the
    // selection.
    connect(m_check, &CheckBox::toggled, this, [this] { toggle(); });

    IconBadgeView* badge = makeScreenBadge(AppScreen::largeFiles, 28);

    TextLabel* name = makeLabel(file.name, 14, FontWeight::semibold, Theme::Colors::text());
    // Long names keep their start and end, losing the middle.
    name->setLineBreak(TextLabel::LineBreak::truncateMiddle);
    TextLabel* detail =
        makeLabel(QStringLiteral("Last opened ") + file.ageLabel + QStringLiteral(" ago · ") + file.path, 12.5,
                  FontWeight::regular, Theme::Colors::muted());
    QVBoxLayout* text = makeRowText(name, detail);

    m_quickLook = new PillButton(QStringLiteral("Quick Look"), PillButton::Style::ghost);
    m_quickLook->setCompact(true);
    m_quickLook->setSymbolName(QStringLiteral("eye"));
    connect(m_quickLook, &PillButton::clicked, this, [this] { openQuickLook(); });

    TextLabel* size =
        makeLabel(AppFormat::bytes(file.bytes), 14, FontWeight::semibold, Theme::Colors::text(), Qt::AlignRight);
    // At least 72 pixels wide and right-aligned, so sizes line up across rows unless one is wider.
    size->setFixedWidth(std::max(72, size->sizeHint().width()));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 10, 0);
    row->setSpacing(0);
    row->addWidget(m_check, 0, Qt::AlignVCenter);
    row->addSpacing(8);
    row->addWidget(badge, 0, Qt::AlignVCenter);
    row->addSpacing(12);
    row->addLayout(text, 1);
    row->addSpacing(12);
    row->addWidget(m_quickLook, 0, Qt::AlignVCenter);
    row->addSpacing(14);
    row->addWidget(size, 0, Qt::AlignVCenter);
}

void LargeFileRowView::hoverEntered(const QPointF&) { setLayerBackground(Theme::Colors::contentAlt()); }

void LargeFileRowView::hoverExited() { setLayerBackground({}); }

// Flips rather than sets, so it depends on the box and the state's selection agreeing before the
// click.
void LargeFileRowView::toggle() { m_state.toggleLargeFileSelection(m_file.id); }

void LargeFileRowView::openQuickLook() { m_state.showQuickLook(m_file); }
