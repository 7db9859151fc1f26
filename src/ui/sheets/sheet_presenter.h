#pragma once

#include "app/sheet_kind.h"
#include "engine/large_file_item.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AppState;
class SheetOverlay;

// Shows one sheet at a time over the host window, as an in-window overlay: a
// scrim that takes every event meant for the content below, and the sheet
// panel centred on it. Every request ends the sheet that is showing first.
// Each present… call returns a token; ending by token ends only that sheet, so
// a late end of an old sheet never ends a newer one.
//
// While the moving-to-Trash sheet shows, every other request (by kind, ask-first,
// quick look) waits and is shown when it ends; the latest request wins. A new
// moving-to-Trash request replaces the one showing.
class SheetPresenter : public QObject {
    Q_OBJECT

public:
    using Token = quint64; // 0: nothing was shown

    // `host` is held weakly: the widget whose window carries the sheets. The
    // sheets read and change `state`, which outlives the presenter.
    SheetPresenter(QWidget* host, AppState& state, QObject* parent = nullptr);
    ~SheetPresenter() override;

    // A sheet by name (onboarding, settings, about, help, rules, keys).
    Token present(SheetKind kind);
    // `onTrash` runs once, on the main queue, after the sheet ended with Move to
    // Trash, and only while nothing is busy and the picks are still the ones the
    // sheet was shown for; otherwise nothing runs.
    Token presentAskFirstConfirm(qint64 count, std::function<void()> onTrash);
    // No controls: the caller ends it.
    Token presentMovingToTrash(qint64 bytes);
    Token presentQuickLook(const LargeFileItem& file);

    // Ends the current sheet, if any.
    void dismissCurrent();
    // Ends the sheet of `token` when it is still showing, or drops it while it
    // waits; anything else is left alone.
    void dismiss(Token token);

    // The panel of the sheet that is showing, or null.
    QWidget* current() const;
    bool hasSheet() const { return current() != nullptr; }
    // The token of the sheet that is showing (0: none) and of the one waiting.
    Token currentToken() const;
    Token waitingToken() const;

Q_SIGNALS:
    // A sheet began or ended: the window disables its menu actions while one shows.
    void sheetChanged();

private:
    enum class Role { byKind, askFirst, moving, quickLook };
    struct Sheet {
        Token token = 0;
        Role role = Role::byKind;
        QPointer<SheetOverlay> overlay;
        std::function<void(int code)> onEnd;
    };
    struct Waiting {
        Token token = 0;
        std::function<void(Token)> show;
    };

    // Shows at once, or waits while the moving-to-Trash sheet shows.
    Token request(bool waits, std::function<void(Token)> show);
    // Ends the sheet showing (its end handler runs) and shows `panel` in its place.
    void show(Token token, Role role, QWidget* panel, std::function<void()> escape, std::function<void(int)> onEnd);
    void showKind(SheetKind kind, Token token);
    void showAskFirst(qint64 count, std::function<void()> onTrash, Token token);
    void showQuickLook(const LargeFileItem& file, Token token);
    // Ends the sheet of `token` with `code`, runs its end handler once, then
    // shows a waiting request when the moving-to-Trash sheet ended.
    void end(Token token, int code, bool showWaiting = true);

    QPointer<QWidget> m_host;
    AppState& m_state;
    std::optional<Sheet> m_current;
    std::optional<Waiting> m_waiting;
    Token m_lastToken = 0;
};
