#pragma once

#include "platform/session_bus.h"

#include <QCoreApplication>

namespace testing_support {

// Names of this process only: every test process of a run shares one private
// bus. `tag` tells apart the names one process uses.
inline SessionBus::Names uniqueBusNames(const char* tag) {
    const QString suffix = QStringLiteral("p%1.%2").arg(QCoreApplication::applicationPid()).arg(QLatin1String(tag));
    SessionBus::Names names;
    names.service = QStringLiteral("org.duskmere.Test.") + suffix;
    names.interface = names.service;
    names.path = QStringLiteral("/org/duskmere/Test/") + QString(suffix).replace(QLatin1Char('.'), QLatin1Char('_'));
    return names;
}

} // namespace testing_support
