#include "platform/ui/appearance.h"

#include <QApplication>
#include <QHash>
#include <QWidget>

namespace {

Appearance& applicationAppearance() {
    static Appearance appearance = Appearance::dark;
    return appearance;
}

struct ExplicitChoice {
    Appearance appearance;
    QMetaObject::Connection forget; // removes the entry when the view is destroyed
};

// The views that chose their own appearance. A hash rather than a property on
// each view: every colour resolved walks the view's ancestors asking each one,
// and a property is looked up by name through the whole class hierarchy.
// Never destroyed, so a view that outlives main() can still leave it.
QHash<const QWidget*, ExplicitChoice>& explicitChoices() {
    static auto* choices = new QHash<const QWidget*, ExplicitChoice>();
    return *choices;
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
    const auto& choices = explicitChoices();
    const auto found = choices.constFind(view);
    if (found == choices.cend())
        return std::nullopt;
    return found->appearance;
}

void setExplicitAppearance(QWidget* view, std::optional<Appearance> appearance) {
    if (!view)
        return;
    auto& choices = explicitChoices();
    const auto found = choices.find(view);
    if (!appearance) {
        if (found != choices.end()) {
            QObject::disconnect(found->forget);
            choices.erase(found);
        }
    } else if (found != choices.end()) {
        found->appearance = *appearance;
    } else {
        const QMetaObject::Connection forget =
            QObject::connect(view, &QObject::destroyed, [view] { explicitChoices().remove(view); });
        choices.insert(view, {*appearance, forget});
    }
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
