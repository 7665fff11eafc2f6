#include "connectionprobe.h"

#include <QElapsedTimer>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace zelvo::platform {

bool dialUpConnected(const QList<InterfaceState> &interfaces)
{
    const QNetworkInterface::InterfaceFlags upAndRunning =
        QNetworkInterface::IsUp | QNetworkInterface::IsRunning;
    for (const InterfaceState &state : interfaces) {
        if (state.type == QNetworkInterface::Ppp && (state.flags & upAndRunning) == upAndRunning)
            return true;
    }
    return false;
}

QList<InterfaceState> systemInterfaces()
{
    // The list is read from the kernel directly (netlink on Linux): no name
    // look-up, no traffic, nothing that waits.
    QList<InterfaceState> states;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    states.reserve(interfaces.size());
    for (const QNetworkInterface &networkInterface : interfaces)
        states.append(InterfaceState{networkInterface.type(), networkInterface.flags()});
    return states;
}

#ifdef Q_OS_WIN

namespace {

// The remote access service keeps a non-zero "Remote Connection" value of at
// most four bytes while a dial-up connection is up.
bool remoteConnectionValue()
{
    HKEY key = nullptr;
    if (RegOpenKeyA(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Services\\RemoteAccess", &key)
        != ERROR_SUCCESS)
        return false;

    DWORD data = 0;
    DWORD size = 0;
    DWORD type = 0;
    // The size query first; its answer is not needed.
    RegQueryValueExA(key, "Remote Connection", nullptr, &type, nullptr, &size);
    size = sizeof data;
    const LONG read = RegQueryValueExA(key, "Remote Connection", nullptr, &type,
                                       reinterpret_cast<BYTE *>(&data), &size);
    RegCloseKey(key);
    return read == ERROR_SUCCESS && data != 0;
}

} // namespace

bool connectionProbe() noexcept
{
    return remoteConnectionValue();
}

#else

bool connectionProbe() noexcept
{
    // Reading the interface list is a kernel round trip of about a tenth of
    // a millisecond, and the status strip asks ten times a second: the list
    // is read again once the last answer is a second old. A link that comes
    // up or goes down shows on the lamp within a second.
    static QElapsedTimer age;
    static bool connected = false;
    if (age.isValid() && age.elapsed() < 1000)
        return connected;
    try {
        connected = dialUpConnected(systemInterfaces());
    } catch (...) {
        connected = false;
    }
    age.start();
    return connected;
}

#endif

} // namespace zelvo::platform
