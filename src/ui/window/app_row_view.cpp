/*
 * Builds one row of the apps list and runs that app's uninstall flow. The constructor lays out an
 * icon, a name and detail line, a total size and a compact Uninstall pill in one horizontal
 * layout. Pressing the pill calls requestUninstall, which records the app's id in a process-wide
 * set, opens a confirmation and, once confirmed, hands a copy of the app to
 * AppState::uninstallApp. The id leaves the set when the user declines or when the uninstall's
 * completion runs, so any request for the same app in between is ignored.
 */
#include "ui/window/app_row_view.h"

#include "app/app_state.h"
#include "engine/app_format.h"
#include "engine/byte_count.h"
#include "platform/ui/panels.h"
#include "platform/ui/shapes.h"
#include "platform/ui/symbol_image_view.h"
#include "platform/ui/text_label.h"
#include "ui/theme/factories.h"
#include "ui/theme/pill_button.h"
#include "ui/theme/theme.h"
#include "ui/window/row_text.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Side of both the bundle icon and the fallback symbol, so the text column starts at the same x in
// every row.
constexpr int kIconSide = 34;

// Keyed by the app, not the row: a refresh may rebuild the row while the alert
// is open or the move runs.
QSet<QUuid>& inProgress() {
    // A function-local static: one set shared by every row, created on first use and kept for the
    // rest of the process.
    static QSet<QUuid> ids;
    return ids;
}

// The app's own icon from the file system, in a rounded square.
class AppIconView : public View {
public:
    explicit AppIconView(const QIcon& icon) : m_icon(icon) { setFixedSize(kIconSide, kIconSide); }

protected:
    void draw(QPainter& painter) override {
        // Clipping before painting gives the icon the 8-pixel rounded corners, whatever the shape
        // of the icon image.
        painter.setClipPath(Shapes::roundedRect(rect(), 8));
        m_icon.paint(&painter, rect(), Qt::AlignCenter);
    }

private:
    QIcon m_icon;
};

QWidget* makeIcon(const AppLeftover& app) {
    // An empty path or a bundle no longer on disk falls back to the generic symbol, as does a
    // provider icon that comes back null.
    if (!app.bundlePath.isEmpty() && QFileInfo::exists(app.bundlePath)) {
        const QIcon icon = QFileIconProvider().icon(QFileInfo(app.bundlePath));
        if (!icon.isNull())
            return new AppIconView(icon);
    }
    auto* symbol = new SymbolImageView();
    symbol->setSymbol(QStringLiteral("app.fill"), kIconSide);
    symbol->setTint(Theme::Colors::muted());
    symbol->setFixedSize(kIconSide, kIconSide);
    return symbol;
}

} // namespace

AppRowView::AppRowView(const AppLeftover& app, AppState& state, QWidget* parent) :
    View(parent), m_app(app), m_state(state) {
    setCornerRadius(14);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    QWidget* icon = makeIcon(app);

    TextLabel* name = makeLabel(app.name, 14, FontWeight::semibold, Theme::Colors::text());
    TextLabel* detail =
        makeLabel(AppFormat::bytes(app.appBytes) + QStringLiteral(" app · ") + AppFormat::bytes(app.leftoverBytes) +
                      QStringLiteral(" leftovers · ") + openedText(app.lastUsed),
                  12.5, FontWeight::regular, Theme::Colors::muted());
    QVBoxLayout* text = makeRowText(name, detail);

    TextLabel* total = makeLabel(AppFormat::bytes(ByteCount::add(app.appBytes, app.leftoverBytes)), 14,
                                 FontWeight::semibold, Theme::Colors::text(), Qt::AlignRight);
    // At least 72 pixels, so short totals keep the pill in the same place from row to row: a
    // 60-pixel hint gets 72, a 90-pixel hint keeps 90.
    total->setFixedWidth(std::max(72, total->sizeHint().width()));

    m_uninstall = new PillButton(QStringLiteral("Uninstall"), PillButton::Style::ghost);
    m_uninstall->setCompact(true);
    connect(m_uninstall, &PillButton::clicked, this, [this] { requestUninstall(); });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(0);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    row->addSpacing(12);
    row->addLayout(text, 1);
    row->addSpacing(10);
    row->addWidget(total, 0, Qt::AlignVCenter);
    row->addSpacing(12);
    row->addWidget(m_uninstall, 0, Qt::AlignVCenter);
}

QString AppRowView::openedText(const QString& lastUsed) {
    if (lastUsed == QLatin1String("today"))
        return QStringLiteral("opened today");
    if (lastUsed == QLatin1String("a while"))
        return QStringLiteral("opened a while ago");
    // Any other value is wrapped as it stands, for example "3 days" gives "opened 3 days ago".
    return QStringLiteral("opened ") + lastUsed + QStringLiteral(" ago");
}

const QSet<QUuid>& AppRowView::uninstallsInProgress() { return inProgress(); }

void AppRowView::requestUninstall() {
    // A second press, or a press on a row rebuilt for the same app, stops here while the first
    // request is still open.
    if (inProgress().contains(m_app.id))
        return;
    QWidget* window = this->window();
    // With no separate top-level window (the row itself unparented) there is nothing to attach the
    // window-modal alert to, so the request ends before the app is marked.
    if (!window || window == this)
        return;
    // Marked before the alert opens; each path below removes the id again, either on decline or in
    // the uninstall's completion.
    inProgress().insert(m_app.id);
    // The answer may come after this row was rebuilt away: everything the
    // completion needs is copied into it, and the toast goes through the state.
    const AppLeftover app = m_app;
    AppState* state = &m_state;
    Panels::confirm(window, QStringLiteral("Uninstall ") + app.name + QStringLiteral("?"),
                    QStringLiteral("Moves ") + app.name + QStringLiteral(" to the Trash."),
                    QStringLiteral("Move to Trash"), [app, state](bool confirmed) {
                        if (!confirmed) {
                            // Declining frees the id at once, so the pill works again.
                            inProgress().remove(app.id);
                            return;
                        }
                        state->uninstallApp(app, [app, state](qint64 bytes, const std::optional<QString>& message) {
                            inProgress().remove(app.id);
                            // Moved bytes mean success; with zero bytes a non-empty message
                            // becomes the toast, and zero bytes with no message shows nothing.
                            if (bytes > 0)
                                state->showToast(app.name + QStringLiteral(" moved to the Trash."));
                            else if (message && !message->isEmpty())
                                state->showToast(*message);
                        });
                    });
}
