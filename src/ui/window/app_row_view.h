#pragma once

#include "engine/app_leftover.h"
#include "platform/ui/view.h"

#include <QSet>
#include <QUuid>

class AppState;
class PillButton;

// One row of the Apps list: the app's icon, name, sizes and last use, its total
// size and an Uninstall pill that asks first.
class AppRowView : public View {
    Q_OBJECT

public:
    static constexpr int kHeight = 64;

    AppRowView(const AppLeftover& app, AppState& state, QWidget* parent = nullptr);

    const AppLeftover& app() const { return m_app; }
    PillButton* uninstallButton() const { return m_uninstall; }

    // Asks in a window-modal alert, then moves the app to the Trash and reports
    // the result as a toast. Does nothing while this app's uninstall is asked
    // for or running, from this row or from a row rebuilt in its place.
    void requestUninstall();

    // "opened today", "opened a while ago" or "opened <lastUsed> ago".
    static QString openedText(const QString& lastUsed);
    // Apps whose uninstall is asked for or running.
    static const QSet<QUuid>& uninstallsInProgress();

private:
    AppLeftover m_app;
    AppState& m_state;
    PillButton* m_uninstall = nullptr;
};
