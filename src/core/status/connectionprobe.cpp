#include "status/connectionprobe.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#if defined(Q_OS_LINUX) || defined(Q_OS_ANDROID)
#include <linux/if_arp.h>
#include <linux/if_packet.h>
#else
#include <net/if_dl.h>
#include <net/if_types.h>
#endif
#endif

namespace zelvo {

bool dialUpConnected(const QList<InterfaceState> &interfaces)
{
    for (const InterfaceState &state : interfaces) {
        if (state.dialUp && state.up && state.running)
            return true;
    }
    return false;
}

#ifdef Q_OS_WIN

QList<InterfaceState> systemInterfaces()
{
    // Windows answers from the registry instead (below).
    return {};
}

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

bool ConnectionProbe::operator()() noexcept
{
    return remoteConnectionValue();
}

#else

QList<InterfaceState> systemInterfaces()
{
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    QList<InterfaceState> states;
    // Every interface has one link-level entry, with or without addresses;
    // its hardware type tells a PPP link.
    for (const ifaddrs *entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr)
            continue;
#if defined(Q_OS_LINUX) || defined(Q_OS_ANDROID)
        if (entry->ifa_addr->sa_family != AF_PACKET)
            continue;
        const auto *link = reinterpret_cast<const sockaddr_ll *>(entry->ifa_addr);
        const bool dialUp = link->sll_hatype == ARPHRD_PPP;
#else
        if (entry->ifa_addr->sa_family != AF_LINK)
            continue;
        const auto *link = reinterpret_cast<const sockaddr_dl *>(entry->ifa_addr);
        const bool dialUp = link->sdl_type == IFT_PPP;
#endif
        states.append(InterfaceState{dialUp, (entry->ifa_flags & IFF_UP) != 0,
                                     (entry->ifa_flags & IFF_RUNNING) != 0});
    }
    freeifaddrs(list);
    return states;
}

bool ConnectionProbe::operator()() noexcept
{
    const Clock::time_point now = Clock::now();
    if (readAt_ && now - *readAt_ < maxAge)
        return connected_;
    try {
        connected_ = dialUpConnected(systemInterfaces());
    } catch (...) {
        connected_ = false;
    }
    readAt_ = now;
    return connected_;
}

#endif

} // namespace zelvo
