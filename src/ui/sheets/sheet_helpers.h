#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QStringList>

#include <functional>
#include <optional>

class BrandIconView;
class QWidget;
class SheetCloseButton;
class View;

// The fixed colours of the sheets: the same in the light and the dark
// appearance, since every sheet keeps its dark root.
namespace SheetColors {
const QColor& background();  // sRGB 26, 32, 39
const QColor& sidebar();     // sRGB 35, 43, 52
const QColor& line();        // white at 0.12
const QColor& text();        // sRGB 242, 245, 248
const QColor& muted();       // sRGB 154, 168, 182
const QColor& navSelected(); // white at 0.14
} // namespace SheetColors

// Return codes a sheet ends with.
namespace SheetReturnCode {
inline constexpr int goBack = 0;
inline constexpr int moveToTrash = 1;
// Ended by its presenter, or by a button that only closes it.
inline constexpr int stop = -1000;
} // namespace SheetReturnCode

inline constexpr double sheetCornerRadius = 26;

// Makes `view` a sheet root: fixed size, the dark background, rounded corners.
void applySheetRootStyle(View* view, int width, int height);
// A new sheet root of that size.
View* sheetRoot(int width, int height);

// Ending a sheet from a view inside it. Only the live sheet that encloses the
// view is ever ended; a view in no live sheet (not shown in one, or in one that
// has already ended) does nothing, so a late click never closes a window.
// Each returns whether it ended a sheet.
bool endSheet(QWidget* from, int returnCode);
bool dismissSheet(QWidget* from);
// Ends the enclosing sheet, then asks the application to quit, once, from the
// main queue, so the quit comes after the sheet's end. Nothing when no sheet ended.
bool quitOrDismissSheet(QWidget* from);
// What that quit does: `handler` instead of QCoreApplication::quit(); an empty
// function restores the default. Tests observe the quit through it.
void setSheetQuitHandler(std::function<void()> handler);

// A borderless cross at the top left of `view` (28 x 28, 14 from the left, 12
// from the top), tool tip "Close". The caller connects its clicked signal.
SheetCloseButton* addSheetCloseButton(QWidget* view);

// The application artwork, 72 x 72 with rounded corners.
BrandIconView* brandSheetIcon(double size);
// The artwork at `size` x `size` points: the compiled-in resource, drawn with
// QtSvg at that size; when it is missing, the application's icon at its own
// size; when there is none, an empty square.
QImage sheetBrandImage(double size, qreal devicePixelRatio = 1.0);
// The application's window icon, drawn from the artwork.
QIcon applicationArtworkIcon();
// Where the artwork is looked for, in order.
QStringList brandArtworkCandidates();
// Replaces those places (tests: a missing resource); none restores them.
void setBrandArtworkCandidatesForTesting(std::optional<QStringList> candidates);

// The bullet of the welcome page: a 12 x 12 light blue dot.
View* makeGlossBead(double size);
