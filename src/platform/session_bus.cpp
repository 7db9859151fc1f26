/*
 * Gives the application a single-instance guard and a navigate channel on one D-Bus connection.
 * claimSingleInstance requests the well-known name without queueing and, once it holds the name,
 * registers a virtual object at the path. That object answers an activate call and re-emits it as
 * activateRequested. A second copy calls that object through askOwnerToActivate. listenForNavigate
 * subscribes to navigate from any sender, and handleNavigate filters each message through
 * navigateScreenName.
 */
#include "platform/session_bus.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVirtualObject>
#include <QVariantMap>

namespace {

const QString kActivate = QStringLiteral("activate");
const QString kNavigate = QStringLiteral("navigate");
const QString kScreenKey = QStringLiteral("screen");

// An exact type check: a number or byte array that QVariant could convert to text is refused.
bool isText(const QVariant& value) { return value.metaType().id() == QMetaType::QString; }

} // namespace

// Answers "activate" on the application's object path. Its interface name is
// only known at run time, so it is a virtual object rather than an adaptor.
class SessionBusActivationObject : public QDBusVirtualObject {
public:
    SessionBusActivationObject(SessionBus* owner, QString interface) :
        m_owner(owner), m_interface(std::move(interface)) {}

    // The path argument is ignored because the object is registered as a single node.
    QString introspect(const QString&) const override {
        return QStringLiteral("  <interface name=\"%1\">\n    <method name=\"%2\"/>\n    <signal name=\"%3\">\n"
                              "      <arg type=\"s\" name=\"screen\"/>\n    </signal>\n  </interface>\n")
            .arg(m_interface, kActivate, kNavigate);
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // Returning false leaves the message to the library's default handling; only an
        // argument-free activate call on this interface is answered.
        if (message.type() != QDBusMessage::MethodCallMessage || message.interface() != m_interface ||
            message.member() != kActivate || !message.arguments().isEmpty())
            return false;
        // The reply is sent before the request is forwarded, so the caller's wait ends whatever
        // the owner then does.
        connection.send(message.createReply());
        // May run on the bus's own thread; the owner's receivers get it queued.
        QMetaObject::invokeMethod(m_owner, &SessionBus::activateRequested, Qt::QueuedConnection);
        return true;
    }

private:
    SessionBus* m_owner;
    QString m_interface;
};

SessionBus::SessionBus(QObject* parent) : SessionBus(QDBusConnection::sessionBus(), Names{}, parent) {}

SessionBus::SessionBus(const QDBusConnection& connection, Names names, QObject* parent) :
    QObject(parent), m_connection(connection), m_names(std::move(names)) {}

SessionBus::~SessionBus() {
    // On a disconnected connection nothing is unsubscribed or unregistered.
    if (!m_connection.isConnected())
        return;
    if (m_listening)
        m_connection.disconnect(QString(), m_names.path, m_names.interface, kNavigate, this,
                                SLOT(handleNavigate(QDBusMessage)));
    // m_activation is set only after the name was registered, so it also marks that this object
    // holds the service name.
    if (m_activation) {
        m_connection.unregisterObject(m_names.path);
        m_connection.unregisterService(m_names.service);
    }
}

bool SessionBus::isConnected() const { return m_connection.isConnected(); }

SessionBus::Claim SessionBus::claimSingleInstance() {
    if (!m_connection.isConnected())
        return Claim::noBus;
    // A repeated claim after success registers nothing a second time.
    if (m_activation)
        return Claim::owned;
    QDBusConnectionInterface* bus = m_connection.interface();
    if (!bus)
        return Claim::noBus;
    // DontQueueService makes a held name fail at once instead of waiting in line;
    // DontAllowReplacement keeps a later process from taking the name away.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus->registerService(
        m_names.service, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid())
        return Claim::noBus; // the bus daemon did not answer: behave as without a bus
    // Any other answer, such as the name being held already, counts as held by another.
    if (reply.value() != QDBusConnectionInterface::ServiceRegistered)
        return Claim::heldByAnother;
    m_activation = std::make_unique<SessionBusActivationObject>(this, m_names.interface);
    m_connection.registerVirtualObject(m_names.path, m_activation.get(), QDBusConnection::SingleNode);
    return Claim::owned;
}

bool SessionBus::askOwnerToActivate(int timeoutMs) {
    if (!m_connection.isConnected())
        return false;
    const QDBusMessage call =
        QDBusMessage::createMethodCall(m_names.service, m_names.path, m_names.interface, kActivate);
    // The owner may live in this very process (tests), so the wait keeps the event loop turning.
    const QDBusMessage reply = m_connection.call(call, QDBus::BlockWithGui, timeoutMs);
    // An error reply, a timeout or a missing owner gives another message type, hence false.
    return reply.type() == QDBusMessage::ReplyMessage;
}

bool SessionBus::listenForNavigate() {
    if (!m_connection.isConnected())
        return false;
    if (m_listening)
        return true;
    // Any sender. A slot taking only the message receives every signature; the
    // arguments are judged in handleNavigate.
    m_listening = m_connection.connect(QString(), m_names.path, m_names.interface, kNavigate, this,
                                       SLOT(handleNavigate(QDBusMessage)));
    // When the bus refuses the match, m_listening stays false, so a later call tries again.
    return m_listening;
}

void SessionBus::handleNavigate(const QDBusMessage& message) {
    if (const std::optional<QString> name = navigateScreenName(message))
        Q_EMIT navigateRequested(*name);
}

std::optional<QString> SessionBus::navigateScreenName(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() != 1)
        return std::nullopt;
    const QString signature = message.signature();
    const QVariant& argument = arguments.first();
    if (signature == QLatin1String("s"))
        return isText(argument) ? std::optional<QString>(argument.toString()) : std::nullopt;
    if (signature != QLatin1String("a{sv}"))
        return std::nullopt;
    QVariantMap map;
    // A map read from the bus arrives as an unmarshalled QDBusArgument; a message built in this
    // process may carry a QVariantMap directly.
    if (argument.metaType() == QMetaType::fromType<QDBusArgument>()) {
        const QDBusArgument dbusArgument = argument.value<QDBusArgument>();
        // Guards the extraction below, which reads exactly a{sv}.
        if (dbusArgument.currentSignature() != QLatin1String("a{sv}"))
            return std::nullopt;
        dbusArgument >> map;
    } else if (argument.metaType().id() == QMetaType::QVariantMap) {
        map = argument.toMap();
    } else {
        return std::nullopt;
    }
    const auto screen = map.constFind(kScreenKey);
    // A map with no "screen" key, or whose screen value is a number, gives no name; a text value
    // such as "settings" is returned as it is.
    if (screen == map.constEnd() || !isText(*screen))
        return std::nullopt;
    return screen->toString();
}
