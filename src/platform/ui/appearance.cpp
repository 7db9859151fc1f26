#include "platform/ui/appearance.h"

#include <QApplication>
#include <QWidget>

namespace {

constexpr const char* kAppearanceProperty = "duskmereAppearance";

Appearance& applicationAppearance() {
    static Appearance appearance = Appearance::dark;
    return appearance;
}

} // namespace

namespace Appearances {

Appearance application() { return applicationAppearance(); }

void setApplication(Appearance appearance) {
    if (applicationAppearance() == appearance)
        return;
    applicationAppearance() = appearance;
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget* top : tops)
        notifySubtree(top);
}

std::optional<Appearance> explicitAppearance(const QWidget* view) {
    if (!view)
        return std::nullopt;
    const QVariant value = view->property(kAppearanceProperty);
    if (!value.isValid())
        return std::nullopt;
    return value.toInt() == int(Appearance::dark) ? Appearance::dark : Appearance::light;
}

void setExplicitAppearance(QWidget* view, std::optional<Appearance> appearance) {
    if (!view)
        return;
    view->setProperty(kAppearanceProperty, appearance ? QVariant(int(*appearance)) : QVariant());
    notifySubtree(view);
}

Appearance effective(const QWidget* view) {
    for (const QWidget* w = view; w; w = w->parentWidget()) {
        if (auto own = explicitAppearance(w))
            return *own;
    }
    return application();
}

QEvent::Type changeEventType() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void notifySubtree(QWidget* root) {
    if (!root)
        return;
    QEvent event(changeEventType());
    QCoreApplication::sendEvent(root, &event);
    const auto children = root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children)
        notifySubtree(child);
}

} // namespace Appearances
