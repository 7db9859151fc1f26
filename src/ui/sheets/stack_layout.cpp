/*
 * Spaces arranged views the way a stack does. Each add first inserts the pending spacing, then the
 * view or layout, and counts it.
 */
#include "ui/sheets/stack_layout.h"

StackLayout::StackLayout(Direction direction, int spacing, QWidget* parent) :
    QBoxLayout(direction, parent), m_defaultSpacing(spacing) {
    // Base spacing is zero, so the only gaps are the ones spaceBeforeNext adds; stretches get
    // none.
    setSpacing(0);
    setContentsMargins(0, 0, 0, 0);
}

void StackLayout::spaceBeforeNext() {
    // The first item gets no leading gap. A custom spacing is used once and then reset.
    if (m_arranged > 0)
        addSpacing(m_nextSpacing.value_or(m_defaultSpacing));
    m_nextSpacing.reset();
    ++m_arranged;
}

void StackLayout::addArranged(QWidget* view, Qt::Alignment alignment) {
    spaceBeforeNext();
    addWidget(view, 0, alignment);
}

void StackLayout::addArrangedLayout(QLayout* layout) {
    spaceBeforeNext();
    addLayout(layout);
}

void StackLayout::setCustomSpacingAfterLast(int spacing) { m_nextSpacing = spacing; }
