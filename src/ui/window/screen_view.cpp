#include "ui/window/screen_view.h"

ScreenView::ScreenView(AppScreen screen, AppState& state, QWidget* parent) :
    View(parent), m_screen(screen), m_state(state) {}

void FingerprintedScreen::refreshFromState() {
    QString fingerprint = this->fingerprint();
    if (fingerprint == m_lastFingerprint)
        return;
    m_lastFingerprint = std::move(fingerprint);
    rebuild();
}

QString FingerprintedScreen::boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

QString FingerprintedScreen::idText(const QUuid& id) { return id.toString(QUuid::WithoutBraces); }

void FingerprintedScreen::build() {
    m_lastFingerprint = fingerprint();
    rebuild();
}
