/*
 * Shows at most one sheet at a time in the host, each in its own SheetOverlay, and tags every
 * request with a token that dismiss and end later match. Requests go through request, which shows
 * at once or, while the moving-to-trash sheet is up, parks one waiting request for end to show
 * afterwards. show silently ends any current sheet, builds the overlay, wires endRequested back to
 * end with the token, then begins it.
 */
#include "ui/sheets/sheet_presenter.h"

#include "app/app_state.h"
#include "platform/dispatch.h"
#include "ui/sheets/ask_first_confirm_controller.h"
#include "ui/sheets/moving_to_trash_controller.h"
#include "ui/sheets/onboarding_controller.h"
#include "ui/sheets/quick_look_controller.h"
#include "ui/sheets/rules_controller.h"
#include "ui/sheets/settings_controller.h"
#include "ui/sheets/sheet_helpers.h"
#include "ui/sheets/sheet_overlay.h"
#include "ui/sheets/simple_sheet_controller.h"

namespace {

// The sheet's Esc action: `action` on `controller`, or nothing once it is gone.
template <typename Controller>
std::function<void()> whileAlive(Controller* controller, void (Controller::*action)()) {
    // The QPointer makes Esc call nothing once the controller has been deleted, instead of
    // reaching a dead object.
    return [guard = QPointer<Controller>(controller), action] {
        if (guard)
            (guard.data()->*action)();
    };
}

} // namespace

SheetPresenter::SheetPresenter(QWidget* host, AppState& state, QObject* parent) :
    QObject(parent), m_host(host), m_state(state) {}

SheetPresenter::~SheetPresenter() {
    // The overlay belongs to the host; without its presenter it would stay up.
    if (m_current && m_current->overlay) {
        m_current->overlay->hide();
        m_current->overlay->deleteLater();
    }
}

QWidget* SheetPresenter::current() const {
    if (!m_current || !m_current->overlay)
        return nullptr;
    return m_current->overlay->panel();
}

SheetPresenter::Token SheetPresenter::currentToken() const { return m_current ? m_current->token : 0; }

SheetPresenter::Token SheetPresenter::waitingToken() const { return m_waiting ? m_waiting->token : 0; }

SheetPresenter::Token SheetPresenter::request(bool waits, std::function<void(Token)> show) {
    // Without a host nothing is shown and 0 is returned, which dismiss ignores and currentToken
    // also reports when no sheet is up.
    if (!m_host)
        return 0;
    // Waiting requests get a token too, so their caller can dismiss them before they ever show.
    const Token token = ++m_lastToken;
    // Only the moving sheet holds requests back, and a second parked request replaces the first,
    // whose show is dropped. In every other case the new sheet replaces the current one.
    if (waits && m_current && m_current->role == Role::moving) {
        m_waiting = Waiting{token, std::move(show)};
        return token;
    }
    show(token);
    return token;
}

SheetPresenter::Token SheetPresenter::present(SheetKind kind) {
    return request(true, [this, kind](Token token) { showKind(kind, token); });
}

SheetPresenter::Token SheetPresenter::presentAskFirstConfirm(qint64 count, std::function<void()> onTrash) {
    return request(true,
                   [this, count, onTrash = std::move(onTrash)](Token token) { showAskFirst(count, onTrash, token); });
}

SheetPresenter::Token SheetPresenter::presentMovingToTrash(qint64 bytes) {
    // Passes waits as false, so it replaces any sheet showing, even another moving sheet.
    return request(false, [this, bytes](Token token) {
        auto* controller = new MovingToTrashController(bytes);
        // No controls, and Esc does nothing: only the caller ends it.
        show(token, Role::moving, controller, {}, {});
    });
}

SheetPresenter::Token SheetPresenter::presentQuickLook(const LargeFileItem& file) {
    return request(true, [this, file](Token token) { showQuickLook(file, token); });
}

void SheetPresenter::showKind(SheetKind kind, Token token) {
    // Built after the sheet showing has ended; the settings sheet reads the
    // pending tab as it is now.
    QWidget* panel = nullptr;
    std::function<void()> escape;
    switch (kind) {
    case SheetKind::onboarding: panel = new OnboardingController(m_state); break;
    case SheetKind::settings: {
        auto* controller = new SettingsController(SettingsTabs::pending());
        escape = whileAlive(controller, &SettingsController::close);
        panel = controller;
        break;
    }
    case SheetKind::about:
    case SheetKind::help:
    case SheetKind::keys: {
        const SimpleSheetTexts texts = kind == SheetKind::about  ? SimpleSheetTexts::about()
                                       : kind == SheetKind::help ? SimpleSheetTexts::help()
                                                                 : SimpleSheetTexts::keys();
        auto* controller = new SimpleSheetController(texts);
        escape = whileAlive(controller, &SimpleSheetController::close);
        panel = controller;
        break;
    }
    case SheetKind::rules: {
        auto* controller = new RulesController();
        escape = whileAlive(controller, &RulesController::close);
        panel = controller;
        break;
    }
    }
    show(token, Role::byKind, panel, std::move(escape), {});
}

void SheetPresenter::showAskFirst(qint64 count, std::function<void()> onTrash, Token token) {
    auto* controller = new AskFirstConfirmController(count);
    // What the user saw: the cleanup goes on only for exactly these picks.
    const QSet<QUuid> shownPicks = m_state.selected();
    // A sheet ends once (see end()), so this runs at most once.
    auto onEnd = [self = QPointer<SheetPresenter>(this), shownPicks, onTrash](int code) {
        // Any other code, such as goBack or stop, ends the sheet without trashing.
        if (code != SheetReturnCode::moveToTrash)
            return;
        // Deferred so trashing starts after end has finished. It is dropped when the presenter is
        // gone, the app is busy, or the selection differs from the one shown; for example, one
        // file picked meanwhile cancels it.
        Dispatch::mainAsync([self, shownPicks, onTrash] {
            if (!self || !onTrash)
                return;
            const AppState& state = self->m_state;
            if (state.isBusy() || state.selected() != shownPicks)
                return;
            onTrash();
        });
    };
    show(token, Role::askFirst, controller, whileAlive(controller, &AskFirstConfirmController::goBack),
         std::move(onEnd));
}

void SheetPresenter::showQuickLook(const LargeFileItem& file, Token token) {
    auto* controller = new QuickLookController(file);
    show(token, Role::quickLook, controller, whileAlive(controller, &QuickLookController::closeSheet), {});
}

void SheetPresenter::show(Token token, Role role, QWidget* panel, std::function<void()> escape,
                          std::function<void(int)> onEnd) {
    // showWaiting is false here, so a parked request is not shown in the middle of showing this
    // sheet; the old sheet's onEnd still runs with stop.
    if (m_current)
        end(m_current->token, SheetReturnCode::stop, false);
    // The panel was never handed to an overlay, so it is deleted here.
    if (!m_host) {
        delete panel;
        return;
    }
    auto* overlay = new SheetOverlay(m_host, panel);
    overlay->setEscapeAction(std::move(escape));
    // The captured token means a late request from this overlay can end only its own sheet, never
    // a later one.
    connect(overlay, &SheetOverlay::endRequested, this, [this, token](int code) { end(token, code); });
    m_current = Sheet{token, role, overlay, std::move(onEnd)};
    overlay->begin();
    Q_EMIT sheetChanged();
}

void SheetPresenter::dismissCurrent() {
    if (m_current)
        end(m_current->token, SheetReturnCode::stop);
}

void SheetPresenter::dismiss(Token token) {
    if (token == 0)
        return;
    // A parked request is dropped, and its show function is never called.
    if (m_waiting && m_waiting->token == token) {
        m_waiting.reset();
        return;
    }
    end(token, SheetReturnCode::stop);
}

void SheetPresenter::end(Token token, int code, bool showWaiting) {
    if (!m_current || m_current->token != token)
        return;
    // Moved out and reset before anything else runs, so a nested end, sheetChanged handlers or
    // onEnd see no current sheet and cannot end this one twice.
    Sheet sheet = std::move(*m_current);
    m_current.reset();
    if (sheet.overlay)
        sheet.overlay->finish();
    Q_EMIT sheetChanged();
    if (sheet.onEnd)
        sheet.onEnd(code);
    // The parked request is shown only after the moving sheet ends, and only if onEnd or
    // sheetChanged did not show another sheet. It is cleared before its show runs, so that show
    // can park a new request of its own.
    if (showWaiting && sheet.role == Role::moving && m_waiting && !m_current) {
        Waiting waiting = std::move(*m_waiting);
        m_waiting.reset();
        waiting.show(waiting.token);
    }
}
