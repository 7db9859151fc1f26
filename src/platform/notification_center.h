#pragma once

#include <QHash>
#include <QMetaObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QObject;

// In-process notifications by name, each with a user-info map.
//
// Threading: delivery always happens on the main thread. post() from the main
// thread delivers synchronously, before it returns, to the observers in the
// order they were added; post() from another thread hops onto the main queue
// and delivers there. Adding and removing observers is thread-safe; handlers
// may add or remove observers (themselves included) and post while being
// called. An observer added during a delivery is not called by it; one
// removed during a delivery is not called afterwards.
class NotificationCenter {
public:
    using Handler = std::function<void(const QVariantMap&)>;

    static NotificationCenter& shared();

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    void post(const QString& name, const QVariantMap& userInfo = {});

    // Calls `handler` for every notification named `name` until `context` is
    // destroyed or removed. `context` must not be null.
    void addObserver(QObject* context, const QString& name, Handler handler);
    // Removes every observer added with `context`.
    void removeObserver(QObject* context);
    // Removes the observers added with `context` for `name` only.
    void removeObserver(QObject* context, const QString& name);

private:
    struct Observer;

    void deliver(const QString& name, const QVariantMap& userInfo);
    void forgetContextLocked(QObject* context);

    std::mutex m_mutex;
    std::vector<std::shared_ptr<Observer>> m_observers;
    QHash<QObject*, QMetaObject::Connection> m_contexts;
    std::shared_ptr<NotificationCenter*> m_self; // lets queued posts notice the centre is gone
};
