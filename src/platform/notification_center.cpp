/*
 * Delivers named notifications, always on the main thread, to handlers registered per context
 * QObject. Observers live in a mutex-guarded vector. Delivery copies the matching shared pointers
 * under the lock, then calls them after releasing it, skipping any whose atomic removed flag was
 * set in the meantime. Each context has one destroyed-signal connection in m_contexts, which
 * removes its observers when the context dies. Posts from other threads reach deliver() through a
 * weak pointer to m_self, which expires with the centre.
 */
#include "notification_center.h"

#include "dispatch.h"

#include <QObject>
#include <QPointer>

#include <algorithm>
#include <atomic>

struct NotificationCenter::Observer {
    QPointer<QObject> context;
    QObject* key = nullptr; // the context's address, still comparable once it is gone
    QString name;
    Handler handler;
    std::atomic<bool> removed{false};
};

NotificationCenter& NotificationCenter::shared() {
    static NotificationCenter center;
    return center;
}

// The weak copies that post() takes expire once the centre, and with it m_self, is destroyed.
NotificationCenter::NotificationCenter() : m_self(std::make_shared<NotificationCenter*>(this)) {}

NotificationCenter::~NotificationCenter() {
    std::lock_guard lock(m_mutex);
    // Disconnecting stops a later destroyed signal from calling removeObserver on a dead centre.
    // Marking observers removed makes any delivery still running skip them.
    for (const auto& connection : std::as_const(m_contexts))
        QObject::disconnect(connection);
    m_contexts.clear();
    for (const auto& observer : m_observers)
        observer->removed = true;
    m_observers.clear();
}

void NotificationCenter::post(const QString& name, const QVariantMap& userInfo) {
    if (Dispatch::isMainThread()) {
        deliver(name, userInfo);
        return;
    }
    // Only the main thread touches the centre's address after the hop, and
    // only while the centre still exists (it is destroyed on the main thread).
    std::weak_ptr<NotificationCenter*> weak = m_self;
    Dispatch::mainAsync([weak, name, userInfo] {
        if (auto self = weak.lock())
            (*self)->deliver(name, userInfo);
    });
}

void NotificationCenter::deliver(const QString& name, const QVariantMap& userInfo) {
    // The snapshot keeps the order in which observers were added, and observers added after this
    // point are not in it.
    std::vector<std::shared_ptr<Observer>> matching;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& observer : m_observers)
            if (observer->name == name)
                matching.push_back(observer);
    }
    // Handlers run without the lock so that they may post, add and remove.
    for (const auto& observer : matching) {
        // removed catches observers dropped after the snapshot was taken, and a null context
        // catches one whose object is already gone.
        if (observer->removed.load() || observer->context.isNull())
            continue;
        observer->handler(userInfo);
    }
}

void NotificationCenter::addObserver(QObject* context, const QString& name, Handler handler) {
    if (!context || !handler) {
        qWarning("NotificationCenter::addObserver needs a context object and a handler; ignored");
        return;
    }
    auto observer = std::make_shared<Observer>();
    observer->context = context;
    observer->key = context;
    observer->name = name;
    observer->handler = std::move(handler);

    std::lock_guard lock(m_mutex);
    m_observers.push_back(std::move(observer));
    // Only the first observer for a context connects, and later ones share that connection.
    if (!m_contexts.contains(context)) {
        // Without a receiver the call is direct: the observers go the moment the
        // context dies. The destructor disconnects what is left.
        m_contexts.insert(context,
                          QObject::connect(context, &QObject::destroyed, [this, context] { removeObserver(context); }));
    }
}

void NotificationCenter::removeObserver(QObject* context) {
    std::lock_guard lock(m_mutex);
    // Marking the observer removed matters because a delivery in progress may still hold it in its
    // snapshot.
    std::erase_if(m_observers, [context](const std::shared_ptr<Observer>& observer) {
        if (observer->key != context)
            return false;
        observer->removed = true;
        return true;
    });
    forgetContextLocked(context);
}

void NotificationCenter::removeObserver(QObject* context, const QString& name) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_observers, [context, &name](const std::shared_ptr<Observer>& observer) {
        if (observer->key != context || observer->name != name)
            return false;
        observer->removed = true;
        return true;
    });
    // The destroyed connection stays while any observer of this context remains.
    const bool stillObserving = std::any_of(m_observers.begin(), m_observers.end(),
                                            [context](const auto& observer) { return observer->key == context; });
    if (!stillObserving)
        forgetContextLocked(context);
}

// Must run with m_mutex held.
void NotificationCenter::forgetContextLocked(QObject* context) {
    auto it = m_contexts.find(context);
    if (it == m_contexts.end())
        return;
    QObject::disconnect(it.value());
    m_contexts.erase(it);
}
