#pragma once

#include "engine/app_screen.h"
#include "platform/ui/view.h"

#include <QString>
#include <QUuid>

#include <optional>

class AppState;
class TopPinnedClipView;

// A screen of the main window's content area. Screens never observe
// notifications: the main view controller asks the shown one to bring itself up
// to date, and a new screen view is made whenever the shown screen changes.
class ScreenView : public View {
    Q_OBJECT

public:
    ScreenView(AppScreen screen, AppState& state, QWidget* parent = nullptr);

    // Which screen this view shows; the controller refreshes a view in place
    // only while it shows the current screen.
    AppScreen screen() const { return m_screen; }
    AppState& state() const { return m_state; }

    virtual void refreshFromState() {}

    // The scrolled list that the search text narrows; none on a screen whose
    // list the search leaves alone.
    TopPinnedClipView* searchedList() const { return m_searchedList; }

protected:
    void setSearchedList(TopPinnedClipView* list) { m_searchedList = list; }
    // What narrows the searched list: the search text, by default.
    virtual QString listQuery() const;
    // Called after every refresh: a new list query starts the searched list at
    // its top, so the first matches are never hidden above a kept offset; a
    // rebuild for any other reason keeps the user's place.
    void followListQuery();

private:
    AppScreen m_screen;
    AppState& m_state;
    TopPinnedClipView* m_searchedList = nullptr;
    std::optional<QString> m_listQuery; // as last followed
};

// A screen that rebuilds only when the text fingerprint of what it shows
// changes, so a refresh that changes nothing it shows keeps every subview.
class FingerprintedScreen : public ScreenView {
    Q_OBJECT

public:
    using ScreenView::ScreenView;

    void refreshFromState() override;
    // The shown values joined with "|": numbers in decimal, Booleans as
    // "true"/"false", absent text as empty text.
    virtual QString fingerprint() const = 0;
    // Removes every subview and lays the screen out again from the state.
    virtual void rebuild() = 0;

protected:
    // Called once at the end of the subclass's constructor, when fingerprint()
    // and rebuild() can run.
    void build();

    // The pieces of a fingerprint.
    static QString boolText(bool value);
    static QString idText(const QUuid& id);

private:
    QString m_lastFingerprint;
};
