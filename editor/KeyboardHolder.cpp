#include "editor/KeyboardHolder.h"

#include "editor/x11/KeyboardReads.h"

namespace yndkit
{
namespace
{
// The windows of the window's own: itself (or the desktop window holding it),
// its popups (temporary windows) and its alerts and dialogs (top-level windows).
std::vector<juce::ComponentPeer*> ownWindows (const juce::Component& window)
{
    std::vector<juce::ComponentPeer*> peers;
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
    {
        auto* peer = juce::ComponentPeer::getPeer (i);
        auto& top = peer->getComponent();
        if (&top == &window || top.isParentOf (&window)
            || (peer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) != 0
            || dynamic_cast<juce::TopLevelWindow*> (&top) != nullptr)
            peers.push_back (peer);
    }
    return peers;
}
} // namespace

KeyboardHolder findKeyboardHolder (const juce::Component& window)
{
    const auto own = ownWindows (window);
    for (auto* peer : own)
        if (peer->isFocused())
            return (peer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) != 0 ? KeyboardHolder::popup
                                                                                         : KeyboardHolder::window;
    return findOutsideHolder (window, own);
}
} // namespace yndkit
