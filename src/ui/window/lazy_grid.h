#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractScrollArea;

// Equal cells in rows of `columns`, `gap` apart both ways, as tall as all its
// rows. Cells are made only for what is on screen in `scroll` and a screenful
// either side of it, so a list of thousands costs what a screenful does; a
// made cell stays until the grid goes.
class LazyGrid : public QWidget {
    Q_OBJECT

public:
    using CellMaker = std::function<QWidget*(qsizetype index)>;

    LazyGrid(QAbstractScrollArea* scroll, qsizetype count, int columns, int cellHeight, int gap, CellMaker make);

    // The rows a list makes views for, given its scroll offset and the
    // viewport's height: what is on screen and a screenful either side.
    struct Band {
        int top;
        int bottom;
    };
    static Band madeBand(int viewTop, int viewHeight);

    qsizetype count() const { return m_cells.size(); }
    // The cell at `index`, or null while it is not made.
    QWidget* cell(qsizetype index) const { return m_cells.value(index); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect cellRect(qsizetype index) const;
    void makeVisibleCells();

    QPointer<QAbstractScrollArea> m_scroll;
    int m_columns;
    int m_cellHeight;
    int m_gap;
    CellMaker m_make;
    QList<QWidget*> m_cells;
};
