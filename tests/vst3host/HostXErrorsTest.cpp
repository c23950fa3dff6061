// X errors in the host's process, as a GTK host such as Ardour meets them.
// Xlib keeps one error handler for the whole process; the host's here is made
// as GDK's is (hosterrors): it counts the errors of the host's own requests
// inside its traps and ends the process on any other error, whatever
// connection it came on. The plug-in's window has an X connection of its own,
// and a request on it may fail whenever another program closes a window the
// plug-in is asking about: such a failure must stay with the plug-in, and the
// host's own errors must still reach the host's handler, its traps included.
//
// ctest runs this with no window manager and under openbox, which destroys
// its frame around the host's plug-in window as the host hides it.
#include "HostErrorHandler.h"
#include "HostedWindow.h"
#include "XRequests.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
using namespace vst3host;
using namespace vst3host::menus;

constexpr size_t farShoutRow = 1;

// A connection of the host's own besides its windows', for requests it expects may fail.
class HostConnection
{
public:
    HostConnection() : display (xrequests::openConnection())
    {
        if (display != nullptr)
            hosterrors::addHostConnection (display);
    }

    ~HostConnection()
    {
        hosterrors::forget (display);
        xrequests::closeConnection (display);
    }

    bool isOpen() const { return display != nullptr; }

    // The errors a trap counted around one read of a window that is gone, with
    // whatever else runs meanwhile.
    int errorsCountedAroundAFailedRead (const std::function<void()>& meanwhile = {})
    {
        hosterrors::Trap trap (display);
        xrequests::readGoneWindow (display);
        if (meanwhile)
            meanwhile();
        return trap.errors();
    }

    void* display;
};

// The plug-in's own failed requests: from the start of a drag whose source
// window has closed, once with the handler installed before the view opened
// and once with it installed again afterwards, as another part of the host
// (or another plug-in) may do. A trap the host has open meanwhile counts only
// the host's own failed read.
TEST_F (HostedWindow, APluginRequestThatFailsStaysWithThePlugin)
{
    HostConnection other;
    ASSERT_TRUE (other.isOpen());
    for (const bool installedAgain : { false, true })
    {
        SCOPED_TRACE (installedAgain ? "handler installed again after the view opened" : "handler installed first");
        if (installedAgain)
            hosterrors::install();
        for (int drag = 0; drag < 3; ++drag)
        {
            x->dragFromClosedWindow (host->viewWindow());
            host->pump (100);
        }
        EXPECT_EQ (other.errorsCountedAroundAFailedRead ([&] {
                       x->dragFromClosedWindow (host->viewWindow());
                       host->pump (100);
                   }),
                   1);
    }
    // The window still works: the next preset is chosen.
    const auto before = programInForce();
    click (nextKey);
    settle();
    EXPECT_NE (programInForce(), before) << "the window stopped answering";
}

// Every instance's window shares the plug-in's one connection and its guard:
// two instances with their windows open, then the first closed while the
// second stays.
TEST_F (HostedWindow, SeveralWindowsShareTheGuard)
{
    Host second (YND_BUNDLE_PATH);
    ASSERT_TRUE (second.isLoaded()) << second.error();
    ASSERT_TRUE (second.openView());
    ASSERT_TRUE (second.pumpUntil ([&] { return second.viewWindow() != 0; }, 5000));
    second.pump (300);

    HostConnection other;
    ASSERT_TRUE (other.isOpen());
    x->dragFromClosedWindow (host->viewWindow());
    x->dragFromClosedWindow (second.viewWindow());
    host->pump (100);
    second.pump (100);
    host->closeView();
    x->dragFromClosedWindow (second.viewWindow());
    second.pump (200);
    EXPECT_EQ (other.errorsCountedAroundAFailedRead(), 1);
}

// The host's own failed requests reach its handler and are counted by its trap:
// before the plug-in is loaded, before its window opens, while it is open,
// after it closed, and after the last instance went and the module was closed.
// By then the plug-in has closed every connection it opened.
TEST (HostXErrors, TheHostsOwnErrorsReachItsHandlerThroughoutThePluginsLife)
{
    const int socketsBefore = xrequests::socketsOpen();
    HostConnection own;
    if (! own.isOpen())
        GTEST_SKIP() << "no X display";
    hosterrors::install();
    EXPECT_EQ (own.errorsCountedAroundAFailedRead(), 1) << "before the plug-in was loaded";

    auto host = std::make_unique<Host> (YND_BUNDLE_PATH, Host::ModuleUse::own);
    ASSERT_TRUE (host->isLoaded()) << host->error();
    EXPECT_EQ (own.errorsCountedAroundAFailedRead(), 1) << "before the plug-in's window opened";

    ASSERT_TRUE (host->openView());
    ASSERT_TRUE (host->pumpUntil ([&] { return host->viewWindow() != 0; }, 5000));
    host->pump (300);
    EXPECT_EQ (own.errorsCountedAroundAFailedRead ([&] { host->pump (100); }), 1) << "while the window was open";

    host->closeView();
    EXPECT_EQ (own.errorsCountedAroundAFailedRead ([&] { host->pump (100); }), 1) << "after the window closed";

    host.reset();
    EXPECT_EQ (own.errorsCountedAroundAFailedRead(), 1) << "after the module was closed";
    EXPECT_EQ (xrequests::socketsOpen(), socketsBefore + 1) << "the plug-in left a connection open";
}

class ClosingTheWindow : public HostedWindow
{
protected:
    bool keyboardIsInTheView() { return x->inputFocus() == host->viewWindow(); }

    // Hides the host's window at once, shows it again once it is gone, and
    // waits for the view to show.
    void hideAndShowAgain()
    {
        host->hideView();
        host->pump (60);
        host->showView();
        ASSERT_TRUE (host->pumpUntil ([this] { return viewIs (960, 600); }, 5000)) << "the window did not come back";
        host->pump (50);
    }
};

// The host's window closes with the keyboard in the view, right after a click
// into it, right after a pick in a submenu and with a popup open, many times:
// the host hides its window as GTK does, and a window manager destroys its
// frame around it meanwhile. The host lives on, and the window still works.
TEST_F (ClosingTheWindow, WithTheKeyboardInTheViewTheHostLivesOn)
{
    struct Case
    {
        const char* what;
        std::function<void()> before;
        int rounds;
    };
    const Case cases[] = {
        { "after a click", [this] { click ({ 480, 420 }); }, 40 },
        { "after a submenu pick", [this] { pick (menuKey, full, videoRow, video, farShoutRow); }, 6 },
        { "with a popup open",
          [this] {
              const auto before = popupsShowing();
              click (menuKey);
              EXPECT_NE (waitForMenu (before, full).id, 0u) << "the popup did not open";
          },
          10 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        for (int round = 0; round < c.rounds; ++round)
        {
            c.before();
            if (HasFatalFailure())
                return;
            EXPECT_TRUE (keyboardIsInTheView()) << "the keyboard was elsewhere before the close";
            hideAndShowAgain();
            if (HasFatalFailure())
                return;
            if (anyPopupOpen())
            {
                typeKeys ("Escape");
                host->pumpUntil ([this] { return ! anyPopupOpen(); }, 2000);
            }
        }
    }
    host->closeView();
    ASSERT_TRUE (host->openView());
    ASSERT_TRUE (host->pumpUntil ([this] { return viewIs (960, 600); }, 5000)) << "the window did not reopen";
    host->pump (300);
    const auto before = programInForce();
    click (nextKey);
    settle();
    EXPECT_NE (programInForce(), before) << "the window stopped answering";
}
} // namespace
