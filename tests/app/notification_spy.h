/*
 * Registers one observer context for six notification names at construction. Each post, with its
 * name and user info, is appended to a public list in arrival order. The destructor removes all
 * six observers through that same context, so no callback can reach the spy after it is destroyed.
 * Tests read the list directly, or filter it with count, payloads and toasts, and clear empties it
 * between steps.
 */
#pragma once

#include "platform/notification_center.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <utility>
#include <vector>

// Records every app-wide notification posted while it lives.
class NotificationSpy {
public:
    NotificationSpy() {
        for (const char* name : {"DuskmereStateChanged", "DuskmereSettingsChanged", "DuskmereShowSheet",
                                 "DuskmereQuickLook", "DuskmereToast", "DuskmereNavigate"}) {
            // The QString is captured by value, so each callback records its own name.
            const QString n = QString::fromLatin1(name);
            NotificationCenter::shared().addObserver(
                &m_context, n, [this, n](const QVariantMap& info) { posts.emplace_back(n, info); });
        }
    }
    ~NotificationSpy() { NotificationCenter::shared().removeObserver(&m_context); }

    int count(const QString& name) const {
        int n = 0;
        // Each comparison adds 1 for a matching post and 0 otherwise.
        for (const auto& post : posts)
            n += post.first == name;
        return n;
    }
    // The user info of each post of that name, in order.
    std::vector<QVariantMap> payloads(const QString& name) const {
        std::vector<QVariantMap> out;
        for (const auto& post : posts)
            if (post.first == name)
                out.push_back(post.second);
        return out;
    }
    // The toast messages, in order.
    QStringList toasts() const {
        QStringList out;
        // A post without a message key gives an invalid QVariant, whose string form is empty.
        for (const QVariantMap& info : payloads(QStringLiteral("DuskmereToast")))
            out.append(info.value("message").toString());
        return out;
    }
    void clear() { posts.clear(); }

    // Public so that tests can check the total number of posts and their order across names.
    std::vector<std::pair<QString, QVariantMap>> posts;

private:
    // Serves only as an identity; its address ties all six observers to one removeObserver call.
    QObject m_context;
};
