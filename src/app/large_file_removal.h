#pragma once

#include "app/app_services.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <stop_token>

// One removal of picked large files: which paths go to the recycle call, and
// which picks the call's result moved. Picks take part only inside the home
// folder, by standardized path, one entry per path (a later pick of the same
// path replaces the earlier one).
class LargeFileRemoval {
public:
    LargeFileRemoval(QList<LargeFileItem> picked, QString standardizedHome);

    // Paths for the recycle call: picks that still exist, each once.
    QStringList pathsToRecycle() const;

    // Credits each moved original to a pick: the pick with that exact path,
    // else the first whose path contains it or lies inside it at a component
    // boundary; each pick once, a result that matches none is ignored.
    void creditRecycled(const RecycleOutcome& outcome);

    // When the recycle call moved nothing: each pick, in list order, alone,
    // none begun once `stop` is requested.
    void moveEachAlone(const std::function<TrashOutcome(const QString&)>& trashItem, std::stop_token stop = {});

    const QSet<QUuid>& movedIDs() const { return m_movedIDs; }
    const QList<TrashRecord>& records() const { return m_records; }
    const QStringList& names() const { return m_names; }
    qint64 total() const { return m_total; }

private:
    struct Pick {
        QString path; // standardized
        QUuid id;
        qint64 bytes = 0;
        bool credited = false;
    };

    void credit(Pick& pick, const QString& originalPath, const QString& trashPath, const QString& name);
    // The standardized path of `file` when it takes part, else empty.
    QString partOf(const LargeFileItem& file) const;

    QList<LargeFileItem> m_picked;
    QString m_home;
    QList<Pick> m_table;
    QSet<QUuid> m_movedIDs;
    QList<TrashRecord> m_records;
    QStringList m_names;
    qint64 m_total = 0;
};
