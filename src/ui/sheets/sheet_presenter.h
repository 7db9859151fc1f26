#pragma once

#include "app/sheet_kind.h"
#include "engine/large_file_item.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class AppState;

// Shows one sheet at a time over the host window, as an in-window overlay: a
// scrim that takes every event meant for the content below, and the sheet
// panel centred on it. Every request ends the sheet that is showing first.
// Each present… call returns a token; ending by token ends only that sheet, so
// a late end of an old sheet never ends a newer one.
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
    // `onTrash` runs once, on the main queue, after the sheet ended with Move to Trash.
    Token presentAskFirstConfirm(qint64 count, std::function<void()> onTrash);
    // No controls: the caller ends it.
    Token presentMovingToTrash(qint64 bytes);
    Token presentQuickLook(const LargeFileItem& file);

    // Ends the current sheet, if any.
    void dismissCurrent();
    // Ends the sheet of `token` when it is still showing; anything else is left alone.
    void dismiss(Token token);

    // The panel of the sheet that is showing, or null.
    QWidget* current() const;
    bool hasSheet() const { return current() != nullptr; }

Q_SIGNALS:
    // A sheet began or ended: the window disables its menu actions while one shows.
    void sheetChanged();

private:
    QPointer<QWidget> m_host;
    AppState& m_state;
};
