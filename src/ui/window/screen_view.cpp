/*
 * Holds the refresh rules that screens share. The base view remembers the last list query and
 * scrolls its searched list to the top when that query changes. The fingerprinted screen rebuilds
 * only when its fingerprint text differs from the one last stored. Both of its entry points then
 * run the query rule, whether a rebuild happened or not.
 */
#include "ui/window/screen_view.h"

#include "app/app_state.h"
#include "ui/theme/top_pinned_clip_view.h"

#include <QScrollBar>

ScreenView::ScreenView(AppScreen screen, AppState& state, QWidget* parent) :
    View(parent), m_screen(screen), m_state(state) {}

QString ScreenView::listQuery() const { return m_state.searchQuery(); }

void ScreenView::followListQuery() {
    // A screen without a searched list never records a query, so m_listQuery stays unset.
    if (!m_searchedList)
        return;
    QString query = listQuery();
    // The first call only takes note: a new screen's list starts at its top anyway.
    const bool changed = m_listQuery && *m_listQuery != query;
    m_listQuery = std::move(query);
    if (changed)
        m_searchedList->verticalScrollBar()->setValue(0);
}

void FingerprintedScreen::refreshFromState() {
    QString fingerprint = this->fingerprint();
    if (fingerprint != m_lastFingerprint) {
        m_lastFingerprint = std::move(fingerprint);
        // The new fingerprint is stored before rebuild() runs, so a refresh made from inside the
        // rebuild compares against it and does not rebuild again.
        rebuild();
    }
    followListQuery();
}

QString FingerprintedScreen::boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

QString FingerprintedScreen::idText(const QUuid& id) { return id.toString(QUuid::WithoutBraces); }

void FingerprintedScreen::build() {
    // Stored unconditionally, so the first refreshFromState on an unchanged state finds the same
    // text and keeps the views just built.
    m_lastFingerprint = fingerprint();
    rebuild();
    followListQuery();
}
