/*
 * Builds the large files screen: a caption naming the size threshold, then either a one-column
 * LazyGrid of rows for the visible files or one of four two-line messages chosen from the scanning
 * and loading flags, then 88 pixels of room at the bottom. The constructor asks the state to load
 * the list before the first build. fingerprint joins the search text, visible ids, sorted picked
 * ids and the list's flags with '|'.
 */
#include "ui/window/large_files_screen.h"

#include "app/app_state.h"
#include "platform/ui/text_label.h"
#include "ui/theme/factories.h"
#include "ui/theme/theme.h"
#include "ui/window/large_file_row_view.h"
#include "ui/window/lazy_grid.h"
#include "ui/window/screen_scroll_view.h"

#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A title over a muted subtitle, with 18 pixels above and below.
QWidget* emptyState(const QString& title, const QString& subtitle) {
    auto* box = new QWidget();
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 18, 4, 18);
    layout->setSpacing(4);
    layout->addWidget(makeLabel(title, 15, FontWeight::semibold, Theme::Colors::text()));
    layout->addWidget(makeLabel(subtitle, 12.5, FontWeight::regular, Theme::Colors::muted()));
    return box;
}

} // namespace

LargeFilesScreen::LargeFilesScreen(AppState& state, QWidget* parent) :
    FingerprintedScreen(AppScreen::largeFiles, state, parent) {
    m_scroll = ScreenScrollView::install(this, 12);
    setSearchedList(m_scroll);
    // Before the first build, so an empty list that is about to be looked for
    // again opens on "Looking for large files…", not on what the last look found.
    state.ensureLargeFiles();
    build();
}

QString LargeFilesScreen::caption(qint64 largeFileMinMB) {
    // Values below 50 show as 50: a setting of 20 reads "Larger than 50 MB.", while 200 reads
    // "Larger than 200 MB.".
    return QStringLiteral("Larger than ") + QString::number(std::max<qint64>(largeFileMinMB, 50)) +
           QStringLiteral(" MB. Change this in Settings, Scanning.");
}

QString LargeFilesScreen::fingerprint() const {
    const AppState& s = state();
    QStringList visible;
    for (const LargeFileItem& file : s.visibleLargeFiles())
        visible << idText(file.id);
    QStringList picked;
    for (const QUuid& id : s.largeFileSelection())
        picked << idText(id);
    // Sorted, so the same selection gives the same text whatever order the selection yields its
    // ids in.
    picked.sort();
    return QStringList{s.searchQuery(),
                       visible.join(QLatin1Char(',')),
                       picked.join(QLatin1Char(',')),
                       boolText(s.isScanning()),
                       QString::number(s.largeFiles().size()),
                       boolText(s.largeFilesLoaded()),
                       boolText(s.isScanningLargeFiles())}
        .join(QLatin1Char('|'));
}

void LargeFilesScreen::rebuild() {
    AppState& s = state();
    auto* content = new QWidget();
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);

    TextLabel* captionLabel =
        makeLabel(caption(s.settings().largeFileMinMB), 12.5, FontWeight::regular, Theme::Colors::muted());
    stack->addWidget(captionLabel);
    stack->addSpacing(10 - stack->spacing());

    // Taken by value, and copied again into the lambda, so rows made later on scroll see this
    // build's list.
    const QList<LargeFileItem> files = s.visibleLargeFiles();
    // Checked in order: any visible files; a full scan running; no files while the list is not yet
    // loaded or is still loading; no files at all once loaded; and last, files that the search
    // hides entirely.
    if (!files.isEmpty()) {
        // The row gap matches the stack's spacing of 4.
        stack->addWidget(new LazyGrid(m_scroll, files.size(), 1, LargeFileRowView::kHeight, stack->spacing(),
                                      [files, &s](qsizetype i) { return new LargeFileRowView(files[i], s); }));
    } else if (s.isScanning()) {
        stack->addWidget(
            emptyState(QStringLiteral("Scanning…"), QStringLiteral("Large files appear here when the scan finishes.")));
    } else if (s.largeFiles().isEmpty() && (!s.largeFilesLoaded() || s.isScanningLargeFiles())) {
        stack->addWidget(emptyState(QStringLiteral("Looking for large files…"),
                                    QStringLiteral("Large files appear here when the scan finishes.")));
    } else if (s.largeFiles().isEmpty()) {
        stack->addWidget(emptyState(QStringLiteral("Nothing here"), QStringLiteral("No large files found.")));
    } else {
        // Files exist but none is visible, so the message points at Rescan.
        stack->addWidget(
            emptyState(QStringLiteral("Nothing here"), QStringLiteral("No large files match. Try Rescan.")));
    }
    // Room below the last row, so the floating cleanup bar never covers it.
    stack->addSpacing(88);
    m_scroll->setContent(content);
}
