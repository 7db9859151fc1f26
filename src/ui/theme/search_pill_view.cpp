#include "ui/theme/search_pill_view.h"

#include "platform/ui/fonts.h"
#include "platform/ui/symbol_image_view.h"
#include "platform/ui/system_colors.h"
#include "ui/theme/theme.h"

#include <QLineEdit>
#include <QPalette>

#include <cmath>

namespace {
constexpr int kIconLeading = 12;
constexpr int kIconSide = 13;
constexpr int kFieldGap = 6;
constexpr int kFieldTrailing = 12;
} // namespace

SearchPillView::SearchPillView(QWidget* parent) : View(parent) {
    setFixedSize(170, 30);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    m_icon = new SymbolImageView(this);
    m_icon->setSymbol(QStringLiteral("magnifyingglass"), kIconSide);
    m_icon->setAccessibleName(QStringLiteral("Search"));
    m_icon->setTint(Theme::Colors::muted());

    m_field = new QLineEdit(this);
    m_field->setFrame(false);
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_field->setFont(Fonts::system(13, FontWeight::regular));
    m_field->setPlaceholderText(QStringLiteral("Search"));
    m_field->setAutoFillBackground(false);
    m_field->setTextMargins(0, 0, 0, 0);
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (onChange)
            onChange(text);
    });

    applyChrome();
    applyFieldColors();
}

QString SearchPillView::text() const { return m_field->text(); }

void SearchPillView::applyChrome() {
    setClipsToBounds(true);
    setCornerRadius(15);
    setLayerBackground(SystemColors::label().withAlpha(0.08));
    setBorder(1, Theme::Colors::separator());
}

void SearchPillView::applyFieldColors() {
    const Appearance appearance = effectiveAppearance();
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    palette.setColor(QPalette::Text, Theme::Colors::text().resolve(appearance));
    palette.setColor(QPalette::PlaceholderText, SystemColors::secondaryLabel().resolve(appearance));
    m_field->setPalette(palette);
    m_icon->setTint(Theme::Colors::muted());
    m_icon->update();
}

void SearchPillView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    m_icon->setGeometry(kIconLeading, (height() - kIconSide) / 2, kIconSide, kIconSide);
    const int left = kIconLeading + kIconSide + kFieldGap;
    const int fieldHeight = m_field->sizeHint().height();
    m_field->setGeometry(left, (height() - fieldHeight) / 2, std::max(0, width() - kFieldTrailing - left), fieldHeight);
}

void SearchPillView::effectiveAppearanceChanged() {
    applyChrome();
    applyFieldColors();
}
