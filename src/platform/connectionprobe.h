#pragma once

#include <QList>
#include <QNetworkInterface>

namespace zelvo::platform {

// What the probe needs to know of one network interface.
struct InterfaceState {
    QNetworkInterface::InterfaceType type = QNetworkInterface::Unknown;
    QNetworkInterface::InterfaceFlags flags;
};

// True when one of the interfaces is a point-to-point dial-up link (PPP)
// that is up and running.
bool dialUpConnected(const QList<InterfaceState> &interfaces);

// The computer's network interfaces as the system reports them now.
QList<InterfaceState> systemInterfaces();

// Is a dial-up connection up at this moment? Never fails and never waits:
// any failure of the system answers false. Windows reads the remote access
// service's "Remote Connection" value from the registry on every call;
// elsewhere the answer is dialUpConnected(systemInterfaces()), read afresh
// when the last reading is a second old. Call it from one thread only.
bool connectionProbe() noexcept;

} // namespace zelvo::platform
