/*
 * Drives and watches the plug-in's window for the tests: waiting, screenshots, mouse input and
 * menu lookup. Pictures and mouse input share the one X connection that display() opens on first
 * use; without it a screenshot is empty and the pointer sends nothing. The window lives in this
 * same process and answers input only while the message loop runs, so the Pointer methods end with
 * a pump. Menus are found through JUCE's desktop components instead of the X server.
 */
#include "WindowTestSupport.h"

#ifndef YND_CONTACT_SHEET_DIR
#error "YND_CONTACT_SHEET_DIR names the folder for the pictures"
#endif

namespace yndwindow
{
XDisplay* display()
{
    // A failed opening is kept too: later calls return null without trying again.
    static const auto opened = std::make_unique<XDisplay>();
    return opened->isOpen() ? opened.get() : nullptr;
}

juce::String noDisplayReason()
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        return "DISPLAY is not set: this test needs an X display (ctest runs it on a virtual one of its own)";
    // display() hides its failed object behind a null, so a second, short-lived connection is
    // tried to read the reason.
    XDisplay probe;
    return juce::String (probe.error());
}

void resetPrivateHome()
{
    const juce::File home ("~");
    // Only ever the folder the test's main made, never a real home.
    if (! home.getFileName().startsWith ("yondering-window-home-"))
        return;
    // Direct children are enough, as deleteRecursively takes what lies below them. The folder
    // itself stays, because HOME still points to it.
    for (const auto& entry :
         home.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no))
        entry.deleteRecursively();
}

void pump (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;
    // Tested before the clock, so a condition that already holds succeeds without a pump, even
    // with a timeout of 0.
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        pump (20);
    }
    return true;
}

juce::Image screenshot (juce::Rectangle<int> area)
{
    auto* x = display();
    if (x == nullptr)
        return {};
    // The capture is clipped to the screen: an area at x = -10 with width 100 gives a picture 90
    // pixels wide that starts at screen x 0.
    const auto pixels = x->capture (area.getX(), area.getY(), area.getWidth(), area.getHeight());
    if (pixels.width == 0)
        return {};
    juce::Image image (juce::Image::RGB, pixels.width, pixels.height, false);
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    for (int row = 0; row < pixels.height; ++row)
        for (int col = 0; col < pixels.width; ++col)
            data.setPixelColour (col, row, juce::Colour (pixels.argb[(size_t) (row * pixels.width + col)]));
    return image;
}

juce::File saveContactSheet (const juce::Image& image, const juce::String& name)
{
    const juce::File folder (YND_CONTACT_SHEET_DIR);
    folder.createDirectory();
    auto file = folder.getChildFile (name + ".png");
    // FileOutputStream appends to an existing file, so an old picture has to go first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    if (! out.openedOk() || ! png.writeImageToStream (image, out))
        return {};
    return file;
}

void deleteContactSheets (const juce::String& pattern)
{
    for (const auto& old : juce::File (YND_CONTACT_SHEET_DIR).findChildFiles (juce::File::findFiles, false, pattern))
        old.deleteFile();
}

void Pointer::moveTo (juce::Point<int> p)
{
    if (auto* x = display())
        x->movePointer (p.x, p.y);
    pump (60);
}

void Pointer::click (juce::Point<int> p, int button)
{
    moveTo (p);
    if (auto* x = display())
    {
        x->pressButton (button, true);
        // Lets the window handle the press while the button is still down, before the release
        // arrives.
        pump (40);
        x->pressButton (button, false);
    }
    pump (120);
}

void Pointer::dragUp (juce::Point<int> at, int pixels)
{
    moveTo (at);
    if (auto* x = display())
    {
        x->pressButton (1, true);
        pump (40);
        // Each step is measured from the start point, and y grows downwards: 30 pixels means stops
        // at 10, 20 and 30 above it.
        for (int moved = 10; moved <= pixels; moved += 10)
            moveTo (at.translated (0, -moved));
        x->pressButton (1, false);
    }
    pump (120);
}

namespace
{
void collectMenuItems (juce::Component& parent, const juce::String& text, juce::Component*& found)
{
    for (auto* child : parent.getChildren())
    {
        // Set by a deeper call for an earlier child; the first match ends the whole search.
        if (found != nullptr)
            return;
        if (auto* handler = child->getAccessibilityHandler())
            if (handler->getTitle() == text && child->isShowing())
            {
                found = child;
                return;
            }
        collectMenuItems (*child, text, found);
    }
}

bool isMenuWindow (juce::Component& c) { return c.getName() == "menu" && c.isShowing(); }
} // namespace

juce::Component* findOpenMenuItem (const juce::String& text)
{
    auto& desktop = juce::Desktop::getInstance();
    juce::Component* found = nullptr;
    // Goes from the last desktop component to the first, so if two open menus hold the same text,
    // the one later in the list wins.
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* c = desktop.getComponent (i); c != nullptr && isMenuWindow (*c))
            collectMenuItems (*c, text, found);
    return found;
}

bool isAnyMenuOpen()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && isMenuWindow (*c))
            return true;
    return false;
}
} // namespace yndwindow
