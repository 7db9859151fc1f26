#pragma once

#include "engine/app_leftover.h"
#include "ui/window/screen_view.h"

#include <QList>

class ScreenScrollView;

// The installed applications, one row each with an Uninstall pill, or a
// two-line empty state. Reloads the list when it is created if it is empty or
// an app appeared in the applications folder since the last listing.
class AppsScreen : public FingerprintedScreen {
    Q_OBJECT

public:
    explicit AppsScreen(AppState& state, QWidget* parent = nullptr);

    // The search text | the ids of every listed app | scanning | list loaded |
    // list loading.
    QString fingerprint() const override;
    void rebuild() override;

    ScreenScrollView* scrollView() const { return m_scroll; }

    // Whether the list must be loaded again: it is empty, or `applicationsFolder`
    // holds an app bundle the list does not know (Duskmere's own excepted). A
    // folder that cannot be listed forces nothing.
    static bool shouldForceReload(const QList<AppLeftover>& apps,
                                  const QString& applicationsFolder = QStringLiteral("/Applications"));

private:
    ScreenScrollView* m_scroll = nullptr;
};
