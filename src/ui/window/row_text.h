#pragma once

class QVBoxLayout;
class QWidget;

// The two lines of a list row or card (a name over its details), 2 apart and
// centred vertically in the row.
QVBoxLayout* makeRowText(QWidget* title, QWidget* detail);
