/*
 * Holds cells for a long list in a widget whose height is fixed once from the count, and makes a
 * cell only when its row comes near the visible part of the scroll area. Each cell comes from the
 * maker, is parented to the grid, placed by cellRect and kept in m_cells until the grid goes.
 * makeVisibleCells runs on scroll-bar changes, viewport resizes, and the grid's own moves and
 * resizes; a resize first moves every cell already made to its new rectangle.
 */
#include "ui/window/lazy_grid.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

LazyGrid::LazyGrid(QAbstractScrollArea* scroll, qsizetype count, int columns, int cellHeight, int gap, CellMaker make) :
    m_scroll(scroll),
    m_columns(std::max(1, columns)),
    m_cellHeight(cellHeight),
    m_gap(gap),
    m_make(std::move(make)),
    m_cells(count, nullptr) {
    // Rounds up: 10 cells in 3 columns make 4 rows, so the height is 4 cell heights plus 3 gaps;
    // zero cells give zero height.
    const int rows = int((count + m_columns - 1) / m_columns);
    setFixedHeight(rows * m_cellHeight + std::max(0, rows - 1) * m_gap);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (scroll) {
        connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { makeVisibleCells(); });
        scroll->viewport()->installEventFilter(this);
    }
}

LazyGrid::Band LazyGrid::madeBand(int viewTop, int viewHeight) {
    // A zero-height viewport still gives a one-pixel screen. A top of 500 and a height of 400 give
    // a band of 100 to 1300.
    const int height = std::max(1, viewHeight);
    return {viewTop - height, viewTop + 2 * height};
}

QRect LazyGrid::cellRect(qsizetype index) const {
    // The gaps come out of the width first; rounding each edge, not each width, leaves no seam or
    // overlap between neighbours. A width of 100 with 3 columns and gap 8 gives cells 28 wide, the
    // second running from 36 to 64.
    const double cellWidth = (double(width()) - double(m_columns - 1) * m_gap) / m_columns;
    const int row = int(index / m_columns);
    const int column = int(index % m_columns);
    const int left = int(std::round(column * (cellWidth + m_gap)));
    const int right = int(std::round(column * (cellWidth + m_gap) + cellWidth));
    return {left, row * (m_cellHeight + m_gap), right - left, m_cellHeight};
}

void LazyGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (qsizetype i = 0; i < m_cells.size(); ++i)
        if (m_cells[i])
            m_cells[i]->setGeometry(cellRect(i));
    makeVisibleCells();
}

void LazyGrid::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    makeVisibleCells();
}

bool LazyGrid::eventFilter(QObject* watched, QEvent* event) {
    if (m_scroll && watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        makeVisibleCells();
    return QWidget::eventFilter(watched, event);
}

void LazyGrid::makeVisibleCells() {
    if (!m_scroll || m_cells.isEmpty() || width() <= 0)
        return;
    QWidget* viewport = m_scroll->viewport();
    if (!viewport->isAncestorOf(this))
        return; // not placed in the list yet: its move or resize comes later
    // The viewport's top in grid coordinates: the grid's offset inside the viewport, negated.
    const Band band = madeBand(-mapTo(viewport, QPoint(0, 0)).y(), viewport->height());
    const int rowStep = m_cellHeight + m_gap;
    // A band starting above the grid clamps to row 0; the loop stops at the first cell whose top
    // lies below the band.
    const qsizetype firstRow = std::max(0, band.top / rowStep);
    const qsizetype first = std::min(firstRow * m_columns, m_cells.size());
    QWidget* next = nullptr; // the first made cell after the ones being made, to keep children in list order
    for (qsizetype i = first; i < m_cells.size() && cellRect(i).top() <= band.bottom; ++i) {
        if (m_cells[i]) {
            // After a made cell, the next gap of unmade cells searches again for its own following
            // cell.
            next = nullptr;
            continue;
        }
        if (!next)
            for (qsizetype j = i + 1; j < m_cells.size() && !next; ++j)
                next = m_cells[j];
        QWidget* cell = m_make(i);
        cell->setParent(this);
        // Placing each new cell under the next made one keeps the children in index order.
        if (next)
            cell->stackUnder(next);
        cell->setGeometry(cellRect(i));
        cell->show();
        m_cells[i] = cell;
    }
}
