#pragma once

#include "editor/ChoiceKeys.h"
#include "editor/DistanceStrip.h"
#include "editor/FootKey.h"
#include "editor/LampLeaf.h"
#include "editor/LogoView.h"
#include "editor/NoticesOverlay.h"
#include "editor/RoomKnob.h"
#include "editor/SceneAssets.h"
#include "ui/DarkKey.h"
#include "ui/EngageKey.h"
#include "ui/FontPair.h"
#include "ui/Layout.h"
#include "ui/LedMeter.h"
#include "ui/LookAndFeel.h"
#include "ui/PresetField.h"
#include "update/UpdateChecker.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class YNDProcessor;

// The plug-in's window. Every control sits on one fixed 960 x 600 canvas
// (Content), which the window scales as a whole to its own size. Everything
// runs on the message thread except parameterValueChanged, which only sets
// an atomic flag for the repaint timer.
class TesselEditor : public juce::AudioProcessorEditor,
                     public juce::Timer,
                     public juce::AudioProcessorParameter::Listener
{
public:
    // The fixed canvas the controls live on.
    class Content : public juce::Component
    {
    public:
        explicit Content (TesselEditor& owner);
        void paint (juce::Graphics& g) override;

        // The title runs (brand and subtitle), shrunk until they fit before x 234.
        tessel::Layout layout() const;

        TesselEditor* editor;
    };

    // Single-run timer that stores the window scale a while after the last resize.
    class SaveSize : public juce::Timer
    {
    public:
        ~SaveSize() override;
        void timerCallback() override;

        std::function<void()> action;
    };

    explicit TesselEditor (YNDProcessor& owner);
    ~TesselEditor() override;

    // Component
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void focusLost (FocusChangeType cause) override;
    void focusOfChildComponentChanged (FocusChangeType cause) override;

    // The canvas's scale in the window, and the whole pixels of the window it covers.
    float canvasScale() const;
    juce::Rectangle<int> canvasArea() const;

    // Parameter listener: may run on any thread.
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    // Layout and handlers
    void addKnob (std::unique_ptr<yndkit::RoomKnob>& knob, const juce::String& parameterId, int sizeClass,
                  const juce::String& caption, float diameter, juce::Point<float> centre,
                  const juce::String& tooltip);
    void handleTypeChange (int index);
    void handleLevelLockClick();
    void handleFollowClick();
    void handleEngageClick();
    void handleToolbarKey (const juce::String& keyName);
    // Tells the host when a window action has changed the current program.
    void reportProgramChange (int programBefore);
    bool isEngaged() const;

    // Title layout for any texts; Content::layout uses the product's own.
    static tessel::Layout titleLayout (const tessel::FontPair& fonts, const juce::String& brand,
                                       const juce::String& subtitle);

    // Repaint timer
    void updateTimerRate();
    void timerCallback() override;
    void updateMotion (bool engaged);
    void refreshControls();
    void updateLearnMarkers();
    static int timerIntervalFor (bool idle, double approximateScale);
    static float glowLevel (float hold);
    static float lampPosition (float metres);

    // Window-scale settings file
    static juce::PropertiesFile::Options settingsOptions (const juce::String& applicationName);
    static juce::File settingsFile();
    static float readWindowScale();
    void saveWindowScale();

    // SETTINGS popup and About box
    juce::PopupMenu::Options menuOptions (juce::Component& anchor);
    void showSettingsMenu();
    juce::PopupMenu buildSettingsMenu();
    void handleSettingsMenuResult (int result);
    static juce::String aboutTitle();
    static juce::String aboutMessage();
    std::unique_ptr<juce::AlertWindow> makeAboutBox();
    void showAboutBox();
    static juce::String makerWebsite();
    static juce::URL manualUrl();

    // Keyboard after a popup, alert or file dialog closes: back to the window, or to
    // the notices panel while it is open, unless another application has it; from
    // the host's own windows too when it closed with a choice (an item, a button).
    // The closing window's own focus counts as the window's.
    void takeKeyboardBack (juce::Component* closingWindow = nullptr, bool chosen = false);
    // Takes the keyboard back when this modal window (an alert) closes.
    void takeKeyboardBackAfter (juce::Component* modalWindow);
    // Takes it back when the file dialog closes, from the dialog's result callback.
    void takeKeyboardBackFromDialog();
    // Keeps the keyboard that a click into the window gave it when the host's
    // window around the view takes it a moment later for the same click.
    void keepKeyboardAfterClick();
    juce::Time keptAfterPress;
    int keptTimes = 0;

    // MIDI learn
    void showMidiLearnMenu (const juce::String& parameterId);
    juce::PopupMenu buildMidiLearnMenu (const juce::String& parameterId);
    void handleMidiLearnResult (int result, const juce::String& parameterId);
    void handleLearnChange();

    YNDProcessor& processor;
    tessel::FontPair fonts;
    tessel::FontPair kitFonts;
    std::unique_ptr<tessel::LookAndFeel> lookAndFeel;
    juce::Image wordmark;
    motion::SceneAssets sceneAssets;
    Content content;
    motion::LogoView logo;
    std::unique_ptr<motion::LampLeaf> lamps;
    std::unique_ptr<yndkit::RoomKnob> distanceKnob, spaceKnob, mixKnob;
    std::vector<std::unique_ptr<juce::SliderParameterAttachment>> attachments;
    std::unique_ptr<yndkit::ChoiceKeys> typeKeys;
    std::unique_ptr<yndkit::FootKey> levelLockKey, followKey;
    DistanceStrip distanceStrip;
    tessel::DarkKey menuKey, saveKey, previousKey, nextKey, aKey, bKey, copyKey, undoKey, redoKey, settingsKey,
        helpKey;
    tessel::PresetField presetField;
    tessel::LedMeter inMeter, outMeter;
    tessel::EngageKey engageKey;
    juce::TooltipWindow tooltipWindow;
    juce::AudioProcessorParameter* bypassParameter = nullptr;
    std::atomic<bool> parametersChanged { true };
    juce::String learnTarget;
    float outputHold = 0.0f;
    double lastTickMs = 0.0;
    double quietSeconds = 0.0;
    double meterElapsed = 0.0;
    bool idle = false;
    int frameCount = 0;
    SaveSize saveSize;
    bool constructed = false;
    hlvnotices::Overlay notices;
    halvern::update::UpdateChecker updateChecker;

    // Preset menu and preset file dialogs
    struct ChooserRequest
    {
        juce::String title;
        int flags = 0;
        juce::String filter;
        juce::File startFile;
    };
    using ChooserContinuation = std::function<void (const juce::File&)>;
    juce::String currentPresetName() const;
    void buildPresetMenu (juce::PopupMenu& result, bool withCommands);
    void showPresetMenu (bool withCommands, juce::Component& target);
    void handlePresetMenuResult (int id);
    void stepPreset (int delta);
    void launchFileChooser (const ChooserRequest& request, ChooserContinuation continuation);
    void savePreset();
    void saveChosenPreset (const juce::File& chosen);
    void writePreset (const juce::File& chosen);
    bool loadPreset (const juce::File& file);
    void showError (const juce::String& title, const juce::String& message);
    // Asks whether an existing file may be replaced; replace runs only on Overwrite.
    void askToReplace (const juce::File& file, std::function<void()> replace);
    std::unique_ptr<juce::FileChooser> fileChooser;
    juce::Array<juce::File> userPresetFiles;

    // Shows the chooser's dialog with the request's flags and later hands its result
    // (the empty file when cancelled) to done. Tests put their own in place, since no
    // test can drive the system dialog.
    using ChooserResult = std::function<void (const juce::File&)>;
    std::function<void (juce::FileChooser&, const ChooserRequest&, ChooserResult)> presentChooser =
        [] (juce::FileChooser& chooser, const ChooserRequest& request, ChooserResult done) {
            chooser.launchAsync (request.flags,
                                 [done = std::move (done)] (const juce::FileChooser& c) { done (c.getResult()); });
        };
    // Opens a folder in the system file manager; replaced in tests.
    std::function<bool (const juce::File&)> openFolder = openFolderInFileManager;
    static bool openFolderInFileManager (const juce::File& folder);
    // Counts dialogs launched; a result from a dialog that a newer one replaced is dropped.
    int chooserLaunches = 0;
    // Alerts still open (errors and the replace question). They draw with the
    // window's look-and-feel, so they close when the window goes.
    struct OpenAlerts
    {
        ~OpenAlerts();
        std::vector<juce::Component::SafePointer<juce::AlertWindow>> windows;
    };
    OpenAlerts errorAlerts;
    void rememberAlert (juce::AlertWindow& alert);

    // Replaceable outside world, so that tests need no display, clock or desktop.
    using MenuCallback = std::function<void (int)>;
    // Milliseconds of the repaint timer's clock.
    std::function<double()> clock = [] { return juce::Time::getMillisecondCounterHiRes(); };
    // Whether the window is on screen; the timer runs only then.
    std::function<bool()> windowShowing = [this] { return isShowing(); };
    // The host's display scaling of the window.
    std::function<double()> displayScale = [this] {
        return (double) juce::Component::getApproximateScaleFactorForComponent (this);
    };
    // The user area of the display holding the window; none when no display is known.
    std::function<std::optional<juce::Rectangle<int>>()> displayUserArea = [this] { return findUserArea(); };
    // Shows a popup asynchronously; the callback gets the chosen item ID.
    std::function<void (juce::PopupMenu, const juce::PopupMenu::Options&, MenuCallback)> presentMenu =
        [] (juce::PopupMenu menu, const juce::PopupMenu::Options& options, MenuCallback done) {
            menu.showMenuAsync (options, std::move (done));
        };
    // Shows an alert window that deletes itself when dismissed.
    std::function<void (std::unique_ptr<juce::AlertWindow>)> presentAlert = [] (std::unique_ptr<juce::AlertWindow> w) {
        w.release()->enterModalState (true, nullptr, true);
    };

    // Popups shown and not yet answered, and the About box while it is open.
    int menusOpen = 0;
    juce::Component::SafePointer<juce::AlertWindow> aboutBox;

    // When set, the window scale is kept in this file instead of the user's own.
    static juce::File settingsFileOverride;

    // The page of the manual, under the maker's web site.
    static constexpr const char* manualPath = "/brenlow-yondering-effect-manual";

private:
    std::optional<juce::Rectangle<int>> findUserArea() const;
    void setParameterWithGesture (const juce::String& parameterId, float plainValue);
    void layoutToolbar();
    void renderKnobBackdrops();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TesselEditor)
};
