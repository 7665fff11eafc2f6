#pragma once

#include <QList>

#include <chrono>
#include <optional>

namespace zelvo {

// What the probe needs to know of one network interface.
struct InterfaceState {
    bool dialUp = false;    // a point-to-point dial-up link (PPP)
    bool up = false;        // switched on by the administrator
    bool running = false;   // its link is there
};

// True when one of the interfaces is a dial-up link that is up and running.
bool dialUpConnected(const QList<InterfaceState> &interfaces);

// The computer's network interfaces as the operating system lists them now
// (getifaddrs on Linux, macOS and the BSDs): no name look-up, no traffic,
// nothing that waits. Empty when the system cannot list them.
QList<InterfaceState> systemInterfaces();

// `ConnectionProbe`: is a dial-up connection up at this moment? Never fails
// and never waits; any failure of the system answers false.
//
// Windows reads the remote access service's "Remote Connection" value from
// the registry on every call. Elsewhere the answer is
// dialUpConnected(systemInterfaces()); listing the interfaces is a kernel
// round trip of about a tenth of a millisecond and the status strip asks
// ten times a second, so the list is read again only once the last reading
// is maxAge old: a link that comes up or goes down shows within that time.
// Each probe keeps its own last reading; a new probe starts afresh.
class ConnectionProbe {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds maxAge{1000};

    bool operator()() noexcept;

private:
    std::optional<Clock::time_point> readAt_;   // when the last reading was taken
    bool connected_ = false;                    // what it found
};

} // namespace zelvo
