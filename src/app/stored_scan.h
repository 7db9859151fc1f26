#pragma once

#include "engine/never_touch.h"
#include "engine/scan_cache.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The last scan as the preferences keep it, so a relaunch shows it at once,
// and when it may be written. Only lists that a finished scan produced (or
// that the stored scan brought at launch) are ever stored: once a scan has
// begun to empty them, nothing is written until a scan finishes. Main thread
// only.
class StoredScan {
public:
    StoredScan(QString key, double maxAge);

    // The last scan when it is at most `maxAge` seconds old at `now` (one
    // saved in the future counts as new), less the findings and large files
    // that have gone since (to the Trash, say) or that the user has protected
    // since: a link is an item of its own, wherever it leads. One that is too
    // old is removed; one that cannot be read is kept aside and left in place.
    std::optional<ScanCache> load(const QDateTime& now, const NeverTouch::ProtectedPaths& protectedPaths);

    // Stores `cache`, which holds lists as a finished scan left them, as the
    // last scan.
    void save(const ScanCache& cache);

    // A scan has begun: the lists it empties are not the last scan's.
    void listsEmptied();
    // The current lists are as a finished scan (or the stored scan) left
    // them, less what moved since, so they may be stored.
    bool listsComplete() const { return !m_listsEmptied; }

    // The date of the stored scan, under which the current lists are saved
    // again after something moved to or from the Trash; nothing when no
    // stored scan was loaded or saved in this run, or while a scan has
    // emptied the lists.
    std::optional<QDateTime> resaveDate() const;

private:
    QString m_key;
    double m_maxAge;
    // When the stored scan loaded or last saved in this run was made.
    std::optional<QDateTime> m_savedAt;
    bool m_listsEmptied = false;
};
