/*
 * Exercises SessionBus on a real session bus when one is present. It covers the application's
 * fixed names, the single-instance claim on a well-known name, and the activate call a second
 * start sends to the first. It also covers the navigate signal that carries a screen name. Each
 * SessionBus gets its own private connection and names from uniqueBusNames, so two objects in one
 * process behave like two programs and tests do not collide. Without a bus the bus tests skip, and
 * a connection to a missing socket shows the no-bus results instead.
 */
#include "platform/session_bus.h"

#include "support/bus_names.h"
#include "support/main_loop.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <optional>

using testing_support::waitUntil;

namespace {

// Calls on the bus and its tools return as soon as they are answered; the
// limit only guards against a hang, so it allows for a busy machine.
constexpr int kAnswerMs = 60000;

// Opens a separate connection under the given name, so each SessionBus has its own unique bus
// address instead of sharing the default session connection.
QDBusConnection connection(const QString& name) {
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
}

// Gates the tests that need a running session bus.
bool haveBus() { return QDBusConnection::sessionBus().isConnected(); }

// Sends a signal the way another program would, through the command-line tool.
bool dbusSend(const SessionBus::Names& names, const QStringList& arguments) {
    // An empty result means the tool is not on the PATH; returning false lets the caller skip
    // instead of fail.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("dbus-send"));
    if (tool.isEmpty())
        return false;
    QProcess process;
    // Builds, for example, dbus-send --session --type=signal <path> <interface>.navigate
    // string:history, with arguments in the tool's type:value form.
    process.start(tool, QStringList{QStringLiteral("--session"), QStringLiteral("--type=signal"), names.path,
                                    names.interface + QStringLiteral(".navigate")} +
                            arguments);
    // True only when the tool finished within the limit and exited with status zero.
    return process.waitForFinished(kAnswerMs) && process.exitCode() == 0;
}

} // namespace

TEST(SessionBus, TheApplicationsOwnNamesAreFixed) {
    const SessionBus::Names names;
    // Compared against literals, so any change to the service, path or interface shows up here.
    EXPECT_EQ(names.service, "org.duskmere.Duskmere");
    EXPECT_EQ(names.path, "/org/duskmere/Duskmere");
    EXPECT_EQ(names.interface, "org.duskmere.Duskmere");
}

TEST(SessionBus, WithoutABusThereIsNoGuardNoListenerAndNoError) {
    // The address names a socket that does not exist, so the connection never comes up.
    SessionBus bus(
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/duskmere-bus"), QStringLiteral("nobus")),
        testing_support::uniqueBusNames("nobus"));
    EXPECT_FALSE(bus.isConnected());
    // Each entry point reports the absent bus as a plain result (noBus or false) instead of
    // raising an error.
    EXPECT_EQ(bus.claimSingleInstance(), SessionBus::Claim::noBus);
    EXPECT_FALSE(bus.listenForNavigate());
    // Even with a 100 ms limit this returns false rather than waiting on a dead connection.
    EXPECT_FALSE(bus.askOwnerToActivate(100));
}

TEST(SessionBus, ASecondStartFindsTheNameHeldAndBringsTheFirstToTheFront) {
    if (!haveBus())
        GTEST_SKIP() << "no session bus";
    const SessionBus::Names names = testing_support::uniqueBusNames("single");
    SessionBus first(connection(QStringLiteral("first")), names);
    // The spy is attached before the claim, so an activate request can be counted as soon as the
    // name is owned.
    QSignalSpy activated(&first, &SessionBus::activateRequested);
    ASSERT_EQ(first.claimSingleInstance(), SessionBus::Claim::owned);
    // Claiming a name this connection already owns returns owned again.
    EXPECT_EQ(first.claimSingleInstance(), SessionBus::Claim::owned); // asking again changes nothing

    SessionBus second(connection(QStringLiteral("second")), names);
    // A second connection finds the name taken, then calls the owner over the bus.
    EXPECT_EQ(second.claimSingleInstance(), SessionBus::Claim::heldByAnother);
    EXPECT_TRUE(second.askOwnerToActivate(kAnswerMs));
    // The call is handled in this thread's event loop, so the spy fills only while waitUntil runs
    // the loop.
    EXPECT_TRUE(waitUntil([&] { return activated.count() == 1; }));
}

TEST(SessionBus, NameIsFreedWhenTheOwnerEnds) {
    if (!haveBus())
        GTEST_SKIP() << "no session bus";
    const SessionBus::Names names = testing_support::uniqueBusNames("freed");
    {
        // Owner is destroyed at the end of this block, and the name must be released with it.
        SessionBus owner(connection(QStringLiteral("owner")), names);
        ASSERT_EQ(owner.claimSingleInstance(), SessionBus::Claim::owned);
    }
    SessionBus next(connection(QStringLiteral("next")), names);
    // The released name can be claimed again by a new connection.
    EXPECT_EQ(next.claimSingleInstance(), SessionBus::Claim::owned);
    // Nobody answers an activate call for a name that is not held.
    SessionBus stranger(connection(QStringLiteral("stranger")), testing_support::uniqueBusNames("nobody"));
    // No connection owns this name, so the call fails; the 500 ms limit bounds the wait.
    EXPECT_FALSE(stranger.askOwnerToActivate(500));
}

TEST(SessionBus, NavigateAcceptsOneTextOrOneDictionaryWithATextScreenAndNothingElse) {
    if (!haveBus())
        GTEST_SKIP() << "no session bus";
    const SessionBus::Names names = testing_support::uniqueBusNames("navigate");
    SessionBus listener(connection(QStringLiteral("listener")), names);
    ASSERT_TRUE(listener.listenForNavigate());
    QStringList received;
    QObject::connect(&listener, &SessionBus::navigateRequested, [&](const QString& name) { received << name; });

    QDBusConnection sender = connection(QStringLiteral("sender"));
    // send only queues the message; delivery is asynchronous, so results are awaited further down.
    const auto sendSignal = [&](const QString& interface, const QVariantList& arguments) {
        QDBusMessage message = QDBusMessage::createSignal(names.path, interface, QStringLiteral("navigate"));
        message.setArguments(arguments);
        ASSERT_TRUE(sender.send(message));
    };
    // Each rejected signal is followed by an accepted one, so its (non-)delivery is settled.
    struct Case {
        const char* what;
        QVariantList arguments;
        // The screen name navigateRequested should emit for this case, or nullopt when the signal
        // must be ignored.
        std::optional<QString> expected;
    };
    // Accepted forms are one plain string, or one map whose "screen" key, matched
    // case-sensitively, holds a string. Wrapped variants, integers, extra arguments, no arguments
    // and string lists are rejected.
    const QList<Case> cases = {
        {"one text", {QStringLiteral("history")}, QStringLiteral("history")},
        {"a text is passed on as sent", {QStringLiteral("no such screen")}, QStringLiteral("no such screen")},
        {"an integer", {42}, std::nullopt},
        {"two texts", {QStringLiteral("apps"), QStringLiteral("clean")}, std::nullopt},
        {"no argument", {}, std::nullopt},
        {"a text in a variant", {QVariant::fromValue(QDBusVariant(QStringLiteral("apps")))}, std::nullopt},
        {"a dictionary", {QVariantMap{{QStringLiteral("screen"), QStringLiteral("apps")}}}, QStringLiteral("apps")},
        {"a dictionary with a number", {QVariantMap{{QStringLiteral("screen"), 7}}}, std::nullopt},
        {"a dictionary without screen",
         {QVariantMap{{QStringLiteral("Screen"), QStringLiteral("apps")}}},
         std::nullopt},
        {"a list of texts", {QStringList{QStringLiteral("apps")}}, std::nullopt},
    };
    for (const Case& c : cases) {
        received.clear();
        sendSignal(names.interface, c.arguments);
        // Signals from one connection arrive in order, so once the marker is seen the case's own
        // signal has already been handled or dropped.
        sendSignal(names.interface, {QStringLiteral("marker")});
        ASSERT_TRUE(waitUntil([&] { return received.contains(QStringLiteral("marker")); })) << c.what;
        const QStringList expected =
            c.expected ? QStringList{*c.expected, QStringLiteral("marker")} : QStringList{QStringLiteral("marker")};
        // For example, "history" expects ["history", "marker"] while "an integer" expects only
        // ["marker"].
        EXPECT_EQ(received, expected) << c.what;
    }

    // Another interface or member is not ours.
    received.clear();
    // Same path and member under a different interface must be ignored.
    sendSignal(names.interface + QStringLiteral(".Other"), {QStringLiteral("apps")});
    // Right interface, wrong member name: also ignored.
    QDBusMessage otherMember = QDBusMessage::createSignal(names.path, names.interface, QStringLiteral("navigated"));
    otherMember.setArguments({QStringLiteral("apps")});
    sender.send(otherMember);
    sendSignal(names.interface, {QStringLiteral("marker")});
    ASSERT_TRUE(waitUntil([&] { return received.contains(QStringLiteral("marker")); }));
    EXPECT_EQ(received, QStringList{QStringLiteral("marker")});
}

TEST(SessionBus, NavigateFromAnotherProgram) {
    if (!haveBus())
        GTEST_SKIP() << "no session bus";
    const SessionBus::Names names = testing_support::uniqueBusNames("tool");
    SessionBus listener(connection(QStringLiteral("tool-listener")), names);
    ASSERT_TRUE(listener.listenForNavigate());
    QStringList received;
    QObject::connect(&listener, &SessionBus::navigateRequested, [&](const QString& name) { received << name; });

    // The first send doubles as a probe for the tool; its int32 argument must be ignored either
    // way.
    if (!dbusSend(names, {QStringLiteral("int32:3")}))
        GTEST_SKIP() << "dbus-send is not available";
    ASSERT_TRUE(dbusSend(names, {QStringLiteral("string:apps"), QStringLiteral("string:clean")}));
    ASSERT_TRUE(dbusSend(names, {QStringLiteral("string:history")}));
    // The sends run one after another, so the two-text signal precedes the accepted one, and only
    // "history" may be received.
    ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received, QStringList{QStringLiteral("history")});
}
