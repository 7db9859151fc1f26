#pragma once

#include "engine/cache_item.h"
#include "platform/ui/view.h"

#include <QPointF>
#include <QUuid>

#include <functional>

class CheckBox;
class ClickRecognizer;
class IconBadgeView;
class PillLabel;
class ProgressTrack;
class TextLabel;

// One finding in the Clean list: check box, badge, name with its safety tag,
// the "will it come back" line, and the size with a bar. The check box picks;
// a click elsewhere in the row, away from the check box, inspects.
class CleanRowView : public View {
    Q_OBJECT

public:
    static constexpr int kHeight = 64;
    // Around the check box, a click neither picks nor inspects.
    static constexpr double kCheckMargin = 6;

    CleanRowView(const CacheItem& item, bool checked, qint64 maxBytes, std::function<void()> onToggle,
                 std::function<void()> onSelect, QWidget* parent = nullptr);

    // The bar's share: a logarithmic share of the largest finding, never below 0.12.
    static double sizeBarProgress(qint64 bytes, qint64 maxBytes);

    QUuid itemID() const { return m_itemID; }
    bool isChecked() const { return m_checked; }
    CheckBox* check() const { return m_check; }
    TextLabel* nameLabel() const { return m_name; }
    TextLabel* detailLabel() const { return m_detail; }
    TextLabel* sizeLabel() const { return m_size; }
    PillLabel* safetyTag() const { return m_tag; }
    ProgressTrack* sizeBar() const { return m_bar; }
    IconBadgeView* badge() const { return m_badge; }

    // Whether a click at `position` (row coordinates) may inspect the finding.
    bool clickMayBegin(const QPointF& position) const;

    // The check box's action and the click's action; each runs its callback.
    void toggle();
    void selectRow();

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QUuid m_itemID;
    bool m_checked = false;
    std::function<void()> m_onToggle;
    std::function<void()> m_onSelect;
    CheckBox* m_check = nullptr;
    IconBadgeView* m_badge = nullptr;
    TextLabel* m_name = nullptr;
    TextLabel* m_detail = nullptr;
    PillLabel* m_tag = nullptr;
    TextLabel* m_size = nullptr;
    ProgressTrack* m_bar = nullptr;
    ClickRecognizer* m_click = nullptr;
};
