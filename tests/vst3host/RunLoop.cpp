/*
 * Waits in one poll call for the plug-in's descriptors, its timers and the host's connection, then
 * dispatches what became ready. Registration fills two vectors; runOnce derives the poll set and
 * the timeout from them and ends with runDueTimers. Callbacks run from copies, each checked
 * against the live vectors first, so one callback can unregister another. Nothing locks, so
 * registration and runOnce belong on one thread.
 */
#include "RunLoop.h"

#include <algorithm>

#include <poll.h>

namespace vst3host
{
using namespace Steinberg;

namespace
{
// Drops every entry of the handler; kResultFalse when it had none.
template <typename Entry, typename Handler>
tresult removeAll (std::vector<Entry>& entries, Handler* handler)
{
    const auto before = entries.size();
    entries.erase (std::remove_if (entries.begin(), entries.end(),
                                   [handler] (const Entry& e) { return e.handler == handler; }),
                   entries.end());
    return entries.size() < before ? kResultTrue : kResultFalse;
}
} // namespace

tresult PLUGIN_API RunLoop::queryInterface (const TUID iid, void** obj)
{
    QUERY_INTERFACE (iid, obj, FUnknown::iid, Linux::IRunLoop)
    QUERY_INTERFACE (iid, obj, Linux::IRunLoop::iid, Linux::IRunLoop)
    *obj = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API RunLoop::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    if (handler == nullptr)
        return kInvalidArgument;
    handlers.push_back ({ handler, fd });
    return kResultTrue;
}

tresult PLUGIN_API RunLoop::unregisterEventHandler (Linux::IEventHandler* handler)
{
    return removeAll (handlers, handler);
}

tresult PLUGIN_API RunLoop::registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    // A zero interval would be due on every pass and keep poll from waiting at all.
    if (handler == nullptr || milliseconds == 0)
        return kInvalidArgument;
    const std::chrono::milliseconds interval (milliseconds);
    timers.push_back ({ handler, interval, Clock::now() + interval });
    return kResultTrue;
}

tresult PLUGIN_API RunLoop::unregisterTimer (Linux::ITimerHandler* handler)
{
    return removeAll (timers, handler);
}

void RunLoop::runOnce (int timeoutMs, int hostFd, const std::function<void()>& serveHostEvents)
{
    using std::chrono::milliseconds;
    auto timeout = milliseconds (timeoutMs);
    // The nearest timer shortens the wait: with timeoutMs 10 and a timer due in 3.7 ms, the cast
    // gives 3. An overdue timer gives 0, since a negative timeout would make poll wait without
    // end.
    for (const auto& t : timers)
        timeout = std::min (timeout, std::max (milliseconds (0),
                                               std::chrono::duration_cast<milliseconds> (t.due - Clock::now())));

    std::vector<pollfd> fds;
    for (const auto& h : handlers)
        fds.push_back ({ h.fd, POLLIN, 0 });
    fds.push_back ({ hostFd, POLLIN, 0 });
    // After a failure, such as an interrupting signal, revents means nothing. With fds empty no
    // descriptor handler is called, while host events and timers still get their turn.
    if (poll (fds.data(), (nfds_t) fds.size(), (int) timeout.count()) < 0)
        fds.clear();
    // Xlib may hold events already read from the connection: served every time.
    serveHostEvents();

    // A callback may register or unregister handlers: call a copy of those that were ready.
    std::vector<Handler> ready;
    for (size_t i = 0; i < handlers.size() && i < fds.size(); ++i)
        if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0)
            ready.push_back (handlers[i]);
    for (const auto& h : ready)
        if (std::any_of (handlers.begin(), handlers.end(),
                         [&] (const Handler& still) { return still.handler == h.handler && still.fd == h.fd; }))
            h.handler->onFDIsSet (h.fd);

    runDueTimers();
}

void RunLoop::runDueTimers()
{
    const auto now = Clock::now();
    std::vector<Linux::ITimerHandler*> due;
    for (auto& t : timers)
        if (t.due <= now)
        {
            due.push_back (t.handler);
            // Counted from now, not from the old due time, so missed periods merge: a 10 ms timer
            // served 35 ms late fires once, then again 10 ms later.
            t.due = now + t.interval;
        }
    for (auto* handler : due)
        if (std::any_of (timers.begin(), timers.end(), [handler] (const Timer& t) { return t.handler == handler; }))
            handler->onTimer();
}
} // namespace vst3host
