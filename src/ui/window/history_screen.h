#pragma once

#include "ui/window/screen_view.h"

#include <optional>

struct HistoryEntry;
class ScreenScrollView;

// The recorded removals, newest first: one card each with its date, summary,
// size and a Restore button; or a centred two-line empty state.
class HistoryScreen : public FingerprintedScreen {
    Q_OBJECT

public:
    static constexpr int kCardHeight = 64;

    explicit HistoryScreen(AppState& state, QWidget* parent = nullptr);

    // id:restored:bytes:restoring of each entry, so a card's Restore button
    // is disabled exactly while its entry is being restored.
    QString fingerprint() const override;
    void rebuild() override;

    // Restores the entry whose id `identifier` names; a text that is not an
    // id, or an entry already being restored, does nothing.
    void restoreTap(const QString& identifier);

    ScreenScrollView* scrollView() const { return m_scroll; }
    QWidget* emptyState() const { return m_empty; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeEmptyState();
    QWidget* makeCard(const HistoryEntry& entry);

    ScreenScrollView* m_scroll = nullptr;
    QWidget* m_empty = nullptr;
    // A Restore button's width, measured once for all the restored cards.
    std::optional<int> m_restoreWidth;
};
