#pragma once

#include <QBoxLayout>

#include <optional>

// A box layout that spaces its views the way a stack view does: one spacing
// between neighbours, unless a custom spacing was set after a view. Stretches
// added with addStretch() take no spacing, so a stack can be centred between two.
class StackLayout : public QBoxLayout {
    Q_OBJECT

public:
    StackLayout(Direction direction, int spacing, QWidget* parent = nullptr);

    void addArranged(QWidget* view, Qt::Alignment alignment = {});
    void addArrangedLayout(QLayout* layout);
    // The space between the view added last and the next one.
    void setCustomSpacingAfterLast(int spacing);

private:
    void spaceBeforeNext();

    int m_defaultSpacing;
    int m_arranged = 0;
    std::optional<int> m_nextSpacing;
};
