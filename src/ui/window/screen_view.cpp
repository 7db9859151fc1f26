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

void FingerprintedScreen::build() {
    m_lastFingerprint = fingerprint();
    rebuild();
}
