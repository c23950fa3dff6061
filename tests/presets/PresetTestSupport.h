#pragma once

#include "editor/TesselEditor.h"
#include "processor/ProcessorTestSupport.h"
#include "processor/PresetFiles.h"
#include "processor/YNDProcessor.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace presettest
{
// The menu as lines: "id text", " [x]" when ticked, " (disabled)" when greyed
// out, "---" for a separator, "> title" for a submenu with its items indented.
inline juce::StringArray outline (const juce::PopupMenu& menu, const juce::String& indent = {})
{
    juce::StringArray lines;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
            lines.add (indent + "---");
        else if (item.subMenu != nullptr)
        {
            lines.add (indent + "> " + item.text);
            lines.addArray (outline (*item.subMenu, indent + "  "));
        }
        else
            lines.add (indent + juce::String (item.itemID) + " " + item.text + (item.isTicked ? " [x]" : "")
                       + (item.isEnabled ? "" : " (disabled)"));
    }
    return lines;
}

// Every item id of a menu and its submenus.
inline std::vector<int> itemIds (const juce::PopupMenu& menu)
{
    std::vector<int> ids;
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().subMenu == nullptr && ! it.getItem().isSeparator)
            ids.push_back (it.getItem().itemID);
    return ids;
}

// A press and release of the left button on a component, as a user's click.
inline void click (juce::Component& c)
{
    const auto centre = c.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), centre,
                              juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                              juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                              juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                              juce::MouseInputSource::defaultTiltY, &c, &c, now, centre, now, 1, false);
    c.mouseDown (e);
    c.mouseUp (e.withNewPosition (centre));
}

inline juce::File presetsFolder() { return ynd::getPresetsFolder(); }

inline juce::File writePreset (const juce::String& name, const juce::String& text)
{
    auto file = ynd::ensurePresetsFolder().getChildFile (name + ".yonderingpreset");
    file.replaceWithText (text, false, false, "\n");
    return file;
}

using yndtest::drag;
using yndtest::values;

// A window on a fresh processor with the outside world caught: popups, file
// dialogs and the file manager are recorded, never shown; alerts are recorded.
struct EditorFixture : ::testing::Test
{
    struct ShownMenu
    {
        juce::PopupMenu menu;
        juce::PopupMenu::Options options;
        TesselEditor::MenuCallback done;
    };
    struct ShownDialog
    {
        TesselEditor::ChooserRequest request;
        juce::FileChooser* chooser;
        TesselEditor::ChooserResult done;
    };

    void SetUp() override
    {
        presetsFolder().deleteRecursively();
        editor = std::make_unique<TesselEditor> (processor);
        catchOutsideEffects (*editor);
    }

    void TearDown() override
    {
        editor.reset();
        presetsFolder().deleteRecursively();
    }

    void catchOutsideEffects (TesselEditor& e)
    {
        e.presentMenu = [this] (juce::PopupMenu m, const juce::PopupMenu::Options& o, TesselEditor::MenuCallback done) {
            menus.push_back ({ std::move (m), o, std::move (done) });
        };
        e.presentChooser = [this] (juce::FileChooser& c, const TesselEditor::ChooserRequest& r,
                                   TesselEditor::ChooserResult done) {
            dialogs.push_back ({ r, &c, std::move (done) });
        };
        // Alerts need a display; they are shown as the window shows them, and recorded.
        e.presentAlert = [this] (std::unique_ptr<juce::AlertWindow> w) {
            alerts.emplace_back (w.get());
            w.release()->enterModalState (true, nullptr, true);
        };
        e.openFolder = [this] (const juce::File& f) {
            openedFolders.push_back (f);
            return true;
        };
    }

    // Clicks the key and returns the popup it showed.
    ShownMenu& openMenuFrom (juce::Component& key)
    {
        const auto before = menus.size();
        click (key);
        EXPECT_EQ (menus.size(), before + 1);
        return menus.back();
    }

    // Opens the MENU popup and picks the item.
    void choose (int id) { openMenuFrom (editor->menuKey).done (id); }

    YNDProcessor processor;
    std::unique_ptr<TesselEditor> editor;
    std::vector<ShownMenu> menus;
    std::vector<ShownDialog> dialogs;
    std::vector<juce::Component::SafePointer<juce::AlertWindow>> alerts;
    std::vector<juce::File> openedFolders;
};
} // namespace presettest
