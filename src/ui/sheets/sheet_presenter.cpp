#include "ui/sheets/sheet_presenter.h"

// Placeholder until the sheets are built: nothing is shown.

SheetPresenter::SheetPresenter(QWidget* host, AppState& state, QObject* parent) :
    QObject(parent), m_host(host), m_state(state) {}

SheetPresenter::~SheetPresenter() = default;

SheetPresenter::Token SheetPresenter::present(SheetKind) { return 0; }

SheetPresenter::Token SheetPresenter::presentAskFirstConfirm(qint64, std::function<void()>) { return 0; }

SheetPresenter::Token SheetPresenter::presentMovingToTrash(qint64) { return 0; }

SheetPresenter::Token SheetPresenter::presentQuickLook(const LargeFileItem&) { return 0; }

void SheetPresenter::dismissCurrent() {}

void SheetPresenter::dismiss(Token) {}

QWidget* SheetPresenter::current() const { return nullptr; }
