/*
 * Lays out one row of the Clean list by hand and passes its two actions to callbacks. The
 * constructor creates a check box, a group badge, name, detail, safety tag, size label and size
 * bar, and resizeEvent places them each time the size changes, with the size column pinned to the
 * right edge. Toggling the check box calls onToggle; a click elsewhere on the row, outside a
 * margin around the check box, calls onSelect. The row keeps the item's id, not the item.
 */
#include "ui/window/clean_row_view.h"

#include "platform/ui/text_label.h"
#include "ui/theme/check_box.h"
#include "ui/theme/click_recognizer.h"
#include "ui/theme/factories.h"
#include "ui/theme/icon_badge_view.h"
#include "ui/theme/pill_label.h"
#include "ui/theme/progress_track.h"
#include "ui/theme/theme.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCheckX = 12;
constexpr int kBadgeSide = 24;
constexpr int kTop = 12;
constexpr int kSizeWidth = 88;
constexpr int kSizeTrailing = 14;
constexpr int kBarWidth = 86;
constexpr int kBarHeight = 4;

} // namespace

CleanRowView::CleanRowView(const CacheItem& item, bool checked, qint64 maxBytes, std::function<void()> onToggle,
                           std::function<void()> onSelect, QWidget* parent) :
    View(parent),
    m_itemID(item.id),
    m_checked(checked),
    m_onToggle(std::move(onToggle)),
    m_onSelect(std::move(onSelect)) {
    setCornerRadius(14);
    setLayerBackground(Theme::Colors::contentAlt());
    // The accent border is set only here, from the checked value the row was built with.
    if (checked)
        setBorder(1, Theme::Colors::accent().withAlpha(0.45));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_check = new CheckBox(this);
    m_check->setChecked(checked);
    connect(m_check, &CheckBox::toggled, this, [this] { toggle(); });

    // Builder findings get the builders badge; every other group gets the clean badge.
    const AppScreen badgeScreen = item.group() == CleanGroup::builders ? AppScreen::builders : AppScreen::clean;
    m_badge = new IconBadgeView(this);
    m_badge->setBadgeSize(kBadgeSide);
    m_badge->setScreen(badgeScreen);
    m_badge->setSymbol(SFSymbol::forScreen(badgeScreen));

    m_name = makeLabel(item.name, 14, FontWeight::semibold, Theme::Colors::text());
    m_name->setParent(this);
    m_detail = makeLabel(item.willComeBack, 12.5, FontWeight::regular, Theme::Colors::muted());
    m_detail->setParent(this);
    // The tag's second argument is true only for safe items.
    m_tag = new PillLabel(label(item.safety), item.safety == CacheSafety::safe, this);
    m_size = makeLabel(item.formattedSize(), 14, FontWeight::semibold, Theme::Colors::text(), Qt::AlignRight);
    m_size->setParent(this);

    m_bar = new ProgressTrack(this);
    m_bar->setUsesGradient(true);
    m_bar->setProgress(sizeBarProgress(item.bytes, maxBytes));

    m_click = new ClickRecognizer(this);
    m_click->setShouldBegin([this](const QPointF& position) { return clickMayBegin(position); });
    connect(m_click, &ClickRecognizer::clicked, this, [this] { selectRow(); });
}

double CleanRowView::sizeBarProgress(qint64 bytes, qint64 maxBytes) {
    // A log scale: 1 MiB against a 1 GiB largest gives 20/30, about 0.67. Byte counts below 1
    // count as 1 (share 0), the largest counts as at least 2 so the divisor is never zero, and the
    // result is kept between 0.12 and 1.
    const double share = std::log(double(std::max<qint64>(bytes, 1))) / std::log(double(std::max<qint64>(maxBytes, 2)));
    return std::max(0.12, std::min(1.0, share));
}

bool CleanRowView::clickMayBegin(const QPointF& position) const {
    // The check box grown by kCheckMargin on every side: a click that lands near it starts no row
    // click and so selects nothing.
    const QRectF guarded =
        QRectF(m_check->geometry()).adjusted(-kCheckMargin, -kCheckMargin, kCheckMargin, kCheckMargin);
    return !guarded.contains(position);
}

void CleanRowView::toggle() {
    // A missing callback makes the action do nothing.
    if (m_onToggle)
        m_onToggle();
}

void CleanRowView::selectRow() {
    if (m_onSelect)
        m_onSelect();
}

// 480 wide as a preference only; the height is fixed.
QSize CleanRowView::sizeHint() const { return {480, kHeight}; }

void CleanRowView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    const int width = this->width();
    const QSize check = m_check->sizeHint();
    m_check->setGeometry(kCheckX, (kHeight - check.height()) / 2, check.width(), check.height());
    const int badgeX = kCheckX + check.width() + 8;
    m_badge->setGeometry(badgeX, (kHeight - kBadgeSide) / 2, kBadgeSide, kBadgeSide);

    // The size column is 88 wide, 14 from the right edge; the bar sits 6 pixels under the size
    // text, aligned to the same right edge.
    const int sizeX = width - kSizeTrailing - kSizeWidth;
    const int sizeHeight = m_size->sizeHint().height();
    m_size->setGeometry(sizeX, kTop, kSizeWidth, sizeHeight);
    m_bar->setGeometry(sizeX + kSizeWidth - kBarWidth, kTop + sizeHeight + 6, kBarWidth, kBarHeight);

    // The name gives way so that it and its tag stay clear of the size column.
    const int nameX = badgeX + kBadgeSide + 10;
    const QSize tag = m_tag->sizeHint();
    // Room left for the name: with a 600-wide row, sizeX is 498; an 18-wide check puts the name at
    // 72, so a 60-wide tag leaves 498 − 10 − 60 − 8 − 72 = 348.
    const int nameRoom = std::max(0, sizeX - 10 - tag.width() - 8 - nameX);
    const QSize name = m_name->sizeHint();
    m_name->setGeometry(nameX, kTop, std::min(name.width(), nameRoom), name.height());
    // The tag starts 8 pixels past the name's last column, so it follows a shortened name.
    m_tag->setGeometry(m_name->geometry().right() + 1 + 8, kTop + (name.height() - tag.height()) / 2, tag.width(),
                       tag.height());
    const int detailTop = kTop + name.height() + 3;
    // The detail has no tag beside it, so it takes the full span up to 10 pixels before the size
    // column.
    m_detail->setGeometry(nameX, detailTop, std::max(0, sizeX - 10 - nameX), m_detail->sizeHint().height());
}
