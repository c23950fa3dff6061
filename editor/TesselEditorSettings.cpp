/*
 * Builds the settings popup and acts on its choice, and supplies the shared menu options, the
 * usable screen area and the about box. Window sizes are scales of a 960 by 600 base, and each
 * scale travels through the menu as an id of 100 plus its percentage, which
 * handleSettingsMenuResult turns back into a size. When the menu or the about box closes, the
 * editor asks for the keyboard back.
 */
#include "editor/TesselEditor.h"

#include "processor/YNDProcessor.h"
#include "update/UpdateAddresses.h"

namespace
{
constexpr const char* productName = "Brenlow Yondering Effect";
constexpr const char* versionText = "1.0.0";
constexpr float windowScales[] = { 0.75f, 1.0f, 1.25f, 1.5f, 2.0f };
// Must stay below the size ids, which start at 175 (scale 0.75 gives 100 + 75).
constexpr int aboutId = 1, clearMappingsId = 2;
} // namespace

juce::String TesselEditor::makerWebsite() { return halvern::update::makerWebSite; }

juce::URL TesselEditor::manualUrl() { return juce::URL (makerWebsite() + manualPath); }

juce::PopupMenu::Options TesselEditor::menuOptions (juce::Component& anchor)
{
    const float scale = lookAndFeel != nullptr ? lookAndFeel->menuScale : 1.0f;
    // withTargetComponent also sets the target area to the whole editor, so withTargetScreenArea
    // has to come after it to put the menu at the anchor.
    return juce::PopupMenu::Options()
        .withTargetComponent (this)
        .withStandardItemHeight (juce::roundToInt (28.0f * scale))
        .withTargetScreenArea (anchor.getScreenBounds());
}

std::optional<juce::Rectangle<int>> TesselEditor::findUserArea() const
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    // An editor that isn't showing has no useful screen position, so the display at the desktop's
    // origin is used instead.
    const auto* display = isShowing() ? displays.getDisplayForRect (getScreenBounds())
                                      : displays.getDisplayForRect ({ 0, 0, 1, 1 });
    if (display == nullptr)
        display = displays.getPrimaryDisplay();
    if (display == nullptr)
        return std::nullopt;
    return display->userArea;
}

juce::PopupMenu TesselEditor::buildSettingsMenu()
{
    const float current = (float) getWidth() / 960.0f;
    const auto userArea = displayUserArea();

    juce::PopupMenu sizes;
    for (const float s : windowScales)
    {
        const int percent = juce::roundToInt (100.0f * s);
        const bool ticked = std::abs (current - s) < 0.01f;
        // A size is offered if it fits the user area: on 1920 by 1080, scale 1.5 needs 1440 by 932
        // and fits, while 2.0 needs 1920 by 1232 and doesn't. The current size stays enabled even
        // if it doesn't fit, and without a known area all sizes do.
        const bool enabled = ! userArea.has_value()
                             || ((float) userArea->getWidth() >= 960.0f * s
                                 && (float) userArea->getHeight() >= 600.0f * s + 32.0f)
                             || ticked;
        sizes.addItem (100 + percent, juce::String (percent) + " %", enabled, ticked);
    }

    juce::PopupMenu menu;
    menu.setLookAndFeel (lookAndFeel.get());
    menu.addSubMenu ("Window size", sizes, true);
    menu.addSeparator();
    menu.addSectionHeader ("MIDI");
    menu.addItem (-1, "Right-click a control to learn it", false, false);

    bool anyMapped = false;
    for (auto* parameter : processor.getParameters())
    {
        int cc = 0, channel = 0;
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            if (processor.midiLearn.findMapping (withId->getParameterID(), cc, channel))
            {
                anyMapped = true;
                break;
            }
    }
    menu.addItem (clearMappingsId, "Clear all MIDI mappings", anyMapped, false);
    menu.addSeparator();

    // The notices item runs its own action, so handleSettingsMenuResult has no branch for it. The
    // overlay may be gone by then, hence the safe pointer.
    juce::Component::SafePointer<hlvnotices::Overlay> panel (&notices);
    menu.addItem (juce::String::fromUTF8 ("Third-party notices\xe2\x80\xa6"), [panel] {
        if (auto* overlay = panel.getComponent())
            overlay->show();
    });
    menu.addSeparator();
    menu.addItem (aboutId, "About " + juce::String (productName) + juce::String::fromUTF8 ("\xe2\x80\xa6"));
    menu.addItem (-1, "Version " + juce::String (versionText), false, false);
    return menu;
}

void TesselEditor::showSettingsMenu()
{
    juce::Component::SafePointer<TesselEditor> self (this);
    ++menusOpen;
    presentMenu (buildSettingsMenu(), menuOptions (settingsKey), [self] (int result) {
        if (auto* editor = self.getComponent())
        {
            --editor->menusOpen;
            editor->takeKeyboardBack (nullptr, result != 0);
            editor->handleSettingsMenuResult (result);
        }
    });
}

void TesselEditor::handleSettingsMenuResult (int result)
{
    if (result <= 0)
        return;
    if (result == aboutId)
        showAboutBox();
    else if (result == clearMappingsId)
        processor.midiLearn.clearAll();
    else if (result > 100)
    {
        // Id 175 gives 0.75 and a window of 720 by 450; id 300 gives 2.0 and 1920 by 1200.
        const float s = juce::jlimit (0.75f, 2.0f, (float) (result - 100) / 100.0f);
        setSize (juce::roundToInt (960.0f * s), juce::roundToInt (600.0f * s));
    }
}

juce::String TesselEditor::aboutTitle() { return productName; }

juce::String TesselEditor::aboutMessage()
{
    // getDomain cuts the address down to its host name.
    return juce::StringArray { "Version " + juce::String (versionText), "Halvern",
                               juce::URL (makerWebsite()).getDomain() }
        .joinIntoString ("\n");
}

std::unique_ptr<juce::AlertWindow> TesselEditor::makeAboutBox()
{
    auto box = std::make_unique<juce::AlertWindow> (aboutTitle(), aboutMessage(), juce::MessageBoxIconType::NoIcon,
                                                    this);
    box->setLookAndFeel (lookAndFeel.get());
    box->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));
    return box;
}

void TesselEditor::showAboutBox()
{
    auto box = makeAboutBox();
    // Taken before the move, which leaves box empty.
    aboutBox = box.get();
    presentAlert (std::move (box));
    takeKeyboardBackAfter (aboutBox);
}
