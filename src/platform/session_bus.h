#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QDBusMessage;
class SessionBusActivationObject;

// What the session bus gives the application: one running copy per user (a
// well-known name; a second start asks the owner to come to the front) and
// the navigate signal another process may send. Without a bus there is no
// guard and no listener, and nothing fails.
class SessionBus : public QObject {
    Q_OBJECT

public:
    struct Names {
        QString service = QStringLiteral("org.duskmere.Duskmere");
        QString path = QStringLiteral("/org/duskmere/Duskmere");
        QString interface = QStringLiteral("org.duskmere.Duskmere");
    };

    enum class Claim { owned, heldByAnother, noBus };

    explicit SessionBus(QObject* parent = nullptr);
    // `connection` may be disconnected; tests pass their own names so that
    // processes sharing one bus never meet.
    SessionBus(const QDBusConnection& connection, Names names, QObject* parent = nullptr);
    ~SessionBus() override;

    bool isConnected() const;
    const Names& names() const { return m_names; }

    // Takes the well-known name when nobody holds it, and answers "activate"
    // calls from then on.
    Claim claimSingleInstance();
    // A second start: asks the owner of the name to bring its window to the
    // front. Waits at most `timeoutMs`; true when the owner answered.
    bool askOwnerToActivate(int timeoutMs = 2000);
    // Starts delivering navigateRequested; false when there is no bus.
    bool listenForNavigate();

    // The screen name a navigate signal carries: exactly one text argument, or
    // exactly one a{sv} whose "screen" value is a text. Anything else: none.
    static std::optional<QString> navigateScreenName(const QDBusMessage& message);

Q_SIGNALS:
    // Untrusted: the name has not been checked against the screens.
    void navigateRequested(const QString& screenName);
    void activateRequested();

private Q_SLOTS:
    void handleNavigate(const QDBusMessage& message);

private:
    QDBusConnection m_connection;
    Names m_names;
    std::unique_ptr<SessionBusActivationObject> m_activation;
    bool m_listening = false;
};
