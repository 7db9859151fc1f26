/*
 * Draws a fixed 170×30 search capsule holding a magnifier icon, a frameless QLineEdit and a
 * separate placeholder label. The field's own placeholder is made transparent, and the label is
 * positioned at the field's caret, so it shows only while the text is empty. An event filter on
 * the field moves the label again whenever the field's layout may have changed. The same filter
 * declines focus that arrives with window activation unless the field held focus when the window
 * was left. Chrome and field colours are reapplied on appearance changes.
 */
#include "ui/theme/search_pill_view.h"

#include "platform/ui/fonts.h"
#include "platform/ui/symbol_image_view.h"
#include "platform/ui/system_colors.h"
#include "platform/ui/text_label.h"
#include "ui/theme/theme.h"

#include <QFocusEvent>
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
    // A height of 30 and a corner radius of 15 make the chrome a full capsule.
    setFixedSize(170, 30);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    m_icon = new SymbolImageView(this);
    m_icon->setSymbol(QStringLiteral("magnifyingglass"), kIconSide);
    m_icon->setAccessibleName(QStringLiteral("Search"));
    m_icon->setTint(Theme::Colors::muted());

    // Drawn by the pill, under the field, so it can keep clear of the caret.
    m_placeholder = new TextLabel(QStringLiteral("Search"), this);
    m_placeholder->setFont(Fonts::system(13, FontWeight::regular));
    m_placeholder->setTextColor(SystemColors::secondaryLabel());
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_field = new QLineEdit(this);
    m_field->setFrame(false);
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_field->setFont(Fonts::system(13, FontWeight::regular));
    m_field->setPlaceholderText(QStringLiteral("Search")); // named for assistive tools; drawn by the label
    m_field->setAutoFillBackground(false);
    m_field->setTextMargins(0, 0, 0, 0);
    m_field->installEventFilter(this);
    // Only user edits are forwarded as textEdited. textChanged also fires for changes made in
    // code, and here it only drives the placeholder.
    connect(m_field, &QLineEdit::textEdited, this, &SearchPillView::textEdited);
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_placeholder->setVisible(text.isEmpty());
        // Once the field is empty again the caret returns to the start, so the label is placed to
        // match it.
        if (text.isEmpty())
            layoutPlaceholder();
    });

    applyChrome();
    applyFieldColors();
}

bool SearchPillView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Resize:
        case QEvent::Polish:
        case QEvent::StyleChange:
        // Each of these can move or resize the field or change its caret rectangle, so the
        // placeholder is placed again.
        case QEvent::FontChange: layoutPlaceholder(); break;
        default: break;
        }
        if (event->type() == QEvent::FocusOut) {
            // Records whether focus was lost because the window deactivated, which decides whether
            // the next activation may return focus.
            m_focusedWhenWindowLeft = static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason;
        } else if (event->type() == QEvent::FocusIn &&
                   static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason &&
                   !m_focusedWhenWindowLeft) {
            // A window being shown hands its first field the focus; this one declines it.
            m_field->clearFocus();
            // Returning true consumes the focus-in event, so the field does not react to it.
            return true;
        }
    }
    return View::eventFilter(watched, event);
}

QString SearchPillView::text() const { return m_field->text(); }

void SearchPillView::applyChrome() {
    setClipsToBounds(true);
    setCornerRadius(15);
    // The background is a faint tint of the label colour, and it follows the appearance through
    // the dynamic colour.
    setLayerBackground(SystemColors::label().withAlpha(0.08));
    setBorder(1, Theme::Colors::separator());
}

void SearchPillView::applyFieldColors() {
    const Appearance appearance = effectiveAppearance();
    QPalette palette = m_field->palette();
    // Transparent base and window colours let the pill's own background show through the field.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    palette.setColor(QPalette::Text, Theme::Colors::text().resolve(appearance));
    // The field's own placeholder is hidden so that only the positioned label appears.
    palette.setColor(QPalette::PlaceholderText, Qt::transparent);
    m_field->setPalette(palette);
    m_icon->setTint(Theme::Colors::muted());
    m_icon->update();
}

void SearchPillView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    // The icon is centred vertically using integer division, and the field starts after the icon
    // and gap.
    m_icon->setGeometry(kIconLeading, (height() - kIconSide) / 2, kIconSide, kIconSide);
    const int left = kIconLeading + kIconSide + kFieldGap;
    const int fieldHeight = m_field->sizeHint().height();
    // With the fixed 170 width, the field starts at 12 + 13 + 6 = 31 and is 170 − 12 − 31 = 127
    // wide.
    m_field->setGeometry(left, (height() - fieldHeight) / 2, std::max(0, width() - kFieldTrailing - left), fieldHeight);
    layoutPlaceholder();
}

void SearchPillView::layoutPlaceholder() {
    // Where the caret stands in an empty field, the text's own origin: the
    // middle column of the cursor rectangle the field reports (one column
    // narrower while unfocused), rounded to the right.
    const QRect caret = m_field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // For example, a cursor rectangle at x 0 and width 1 gives (1 + 1) / 2 = 1, so the label
    // starts one pixel into the field plus placeholderInset.
    const int left = m_field->x() + caret.x() + (caret.width() + 1) / 2 + placeholderInset;
    // geometry().right() + 1 is the field's right edge, so the label ends where the field ends.
    m_placeholder->setGeometry(left, m_field->y(), std::max(0, m_field->geometry().right() + 1 - left),
                               m_field->height());
}

void SearchPillView::effectiveAppearanceChanged() {
    applyChrome();
    applyFieldColors();
}
