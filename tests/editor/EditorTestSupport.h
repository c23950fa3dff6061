#pragma once

#include "editor/TesselEditor.h"
#include "processor/YNDProcessor.h"
#include "update/WebPageOpener.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace editortest
{
// A settings file of the test's own: the user's real one is never read or written.
struct TemporarySettings
{
    TemporarySettings()
    {
        TesselEditor::settingsFileOverride = folder.getFile().getChildFile ("Halvern").getChildFile ("Yondering.settings");
    }
    ~TemporarySettings() { TesselEditor::settingsFileOverride = juce::File(); }

    juce::File file() const { return TesselEditor::settingsFileOverride; }
    juce::String storedScale() const
    {
        const juce::PropertiesFile properties (file(), TesselEditor::settingsOptions ("Yondering"));
        return properties.getValue ("windowScale");
    }
    void store (const juce::String& value) const
    {
        juce::PropertiesFile properties (file(), TesselEditor::settingsOptions ("Yondering"));
        properties.setValue ("windowScale", value);
        properties.saveIfNeeded();
    }

    juce::TemporaryFile folder;
};

// A popup the editor asked to show, kept instead of opening a window.
struct ShownMenu
{
    juce::PopupMenu menu;
    juce::PopupMenu::Options options;
    TesselEditor::MenuCallback callback;
};

// One item of a popup, as a person reads it.
struct MenuItem
{
    int id;
    juce::String text;
    bool enabled, ticked, separator, header, hasSubMenu;
};

inline std::vector<MenuItem> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<MenuItem> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        items.push_back ({ item.itemID, item.text, item.isEnabled, item.isTicked, item.isSeparator,
                           item.isSectionHeader, item.subMenu != nullptr });
    }
    return items;
}

inline const MenuItem* findItem (const std::vector<MenuItem>& items, const juce::String& text)
{
    for (const auto& item : items)
        if (item.text == text)
            return &item;
    return nullptr;
}

inline const juce::PopupMenu* subMenuOf (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == text)
            return it.getItem().subMenu.get();
    return nullptr;
}

// An editor on a prepared processor, with the outside world replaced: popups,
// alerts and web pages are recorded, the clock is the test's.
struct EditorFixture : ::testing::Test
{
    EditorFixture()
    {
        processor.prepareToPlay (48000.0, 512);
        halvern::update::openWebPage = [this] (const juce::URL& url) {
            openedPages.push_back (url.toString (false));
            return true;
        };
    }

    ~EditorFixture() override
    {
        editor.reset();
        halvern::update::openWebPage = [] (const juce::URL&) { return false; };
    }

    TesselEditor& open()
    {
        editor = std::make_unique<TesselEditor> (processor);
        seal (*editor);
        return *editor;
    }

    void seal (TesselEditor& e)
    {
        e.clock = [this] { return nowMs; };
        e.presentMenu = [this] (juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                                TesselEditor::MenuCallback done) {
            menus.push_back ({ std::move (menu), options, std::move (done) });
        };
        e.presentAlert = [this] (std::unique_ptr<juce::AlertWindow> w) { alerts.push_back (std::move (w)); };
        e.displayUserArea = [this] { return userArea; };
        // The preset file dialog and the file manager: never opened from a test.
        e.presentChooser = [] (juce::FileChooser&, const TesselEditor::ChooserRequest&, TesselEditor::ChooserResult) {};
        e.openFolder = [] (const juce::File&) { return true; };
    }

    juce::RangedAudioParameter& param (const juce::String& id) { return *processor.apvts.getParameter (id); }

    // Audio through the processor, as the host's audio thread would run it.
    void play (float amplitude, int blocks = 1, juce::MidiBuffer midi = {})
    {
        juce::AudioBuffer<float> buffer (2, 512);
        for (int b = 0; b < blocks; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (ch, i, amplitude * (float) std::sin (0.05 * i + ch));
            processor.processBlock (buffer, midi);
            midi.clear();
        }
    }

    TemporarySettings settings;
    YNDProcessor processor;
    std::unique_ptr<TesselEditor> editor;
    double nowMs = 1000.0;
    std::vector<ShownMenu> menus;
    std::vector<std::unique_ptr<juce::AlertWindow>> alerts;
    std::vector<juce::String> openedPages;
    std::optional<juce::Rectangle<int>> userArea;
};

// The window painted into an image at its own size (or at a pixel scale).
inline juce::Image render (juce::Component& c, float scale = 1.0f)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) c.getWidth() * scale),
                       juce::roundToInt ((float) c.getHeight() * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    c.paintEntireComponent (g, true);
    return image;
}

// A mouse event on a component, as JUCE's mouse source would deliver it.
inline juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> position, juce::ModifierKeys mods)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto when = juce::Time::getCurrentTime();
    return juce::MouseEvent (source, position, mods, juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &c, &c, when,
                             position, when, 1, false);
}

// A left click (press and release) in the middle of a component.
inline void click (juce::Component& c)
{
    const auto centre = c.getLocalBounds().getCentre().toFloat();
    c.mouseDown (mouseEvent (c, centre, juce::ModifierKeys::leftButtonModifier));
    c.mouseUp (mouseEvent (c, centre, juce::ModifierKeys()));
}

// A right press in the middle of a component.
inline void rightClick (juce::Component& c)
{
    const auto centre = c.getLocalBounds().getCentre().toFloat();
    c.mouseDown (mouseEvent (c, centre, juce::ModifierKeys::rightButtonModifier));
    c.mouseUp (mouseEvent (c, centre, juce::ModifierKeys()));
}

inline juce::KeyPress ctrl (int key, bool shift = false)
{
    return juce::KeyPress (key, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier
                                                    | (shift ? juce::ModifierKeys::shiftModifier : 0)),
                           0);
}

// Runs the message loop for a while (timers and posted calls).
inline void runMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace editortest
