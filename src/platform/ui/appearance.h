#pragma once

#include <QEvent>

#include <optional>

class QWidget;

// Light or dark look of a view. Qt 6.4 has no colour-scheme API, so views carry
// their own: an explicit choice on a view wins, otherwise the nearest ancestor's,
// otherwise the application's (dark until told otherwise).
enum class Appearance { light, dark };

namespace Appearances {

Appearance application();
// Changes the application's appearance and tells every top-level widget's tree.
void setApplication(Appearance appearance);

// The view's own choice; absent means "inherit from the parent".
std::optional<Appearance> explicitAppearance(const QWidget* view);
// Sets or clears the view's own choice and tells its subtree.
void setExplicitAppearance(QWidget* view, std::optional<Appearance> appearance);

Appearance effective(const QWidget* view);

// Sent (not posted) to every widget of a subtree whose effective appearance
// may have changed; views compare with what they last saw.
QEvent::Type changeEventType();
void notifySubtree(QWidget* root);

} // namespace Appearances
