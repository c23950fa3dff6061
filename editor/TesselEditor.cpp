/*
 * Builds the plug-in window on a fixed 960 x 600 canvas, paints its background and title, and
 * turns clicks and shortcuts into processor calls. The constructor fills the members in an order
 * later steps rely on, and the destructor detaches what was registered outside the window before
 * any member goes. Handlers write a parameter or call the processor, then run refreshControls so
 * the controls follow. Toolbar and keyboard actions also compare the current program before and
 * after, to tell the host of a change. On a resize only the canvas transform changes; the controls
 * keep their canvas coordinates.
 */
#include "editor/TesselEditor.h"

#include "editor/FindImage.h"
#include "editor/LogoShade.h"
#include "processor/ValueTexts.h"
#include "processor/YNDProcessor.h"
#include "ui/Palette.h"
#include "update/WebPageOpener.h"

namespace
{
// Canvas units, the same rectangle as the lamp pictures in SceneAssets. Its edges are whole
// numbers, so the integer bounds derived from it match it exactly.
const juce::Rectangle<float> lampArea { 472.0f, 180.0f, 134.0f, 172.0f };

// A value equal to a limit takes the higher word: 0.05 reads SOFT, 0.35 LIVE and 0.7 VERY LIVE.
juce::String roomCharacter (double value)
{
    // Compared as float so that the limits land as written. 0.05f is slightly larger than the
    // double 0.05, so without the cast a value of 0.05 would count as below it and read NO ROOM.
    const auto v = (float) value;
    if (v < 0.05f)
        return "NO ROOM";
    if (v < 0.35f)
        return "SOFT";
    if (v < 0.7f)
        return "LIVE";
    return "VERY LIVE";
}

juce::String tip (const juce::String& title, const juce::String& body) { return title + "\n" + body; }
} // namespace

//==============================================================================
TesselEditor::Content::Content (TesselEditor& owner) : editor (&owner) {}

// Paints from back to front, beneath all the child controls. The canvas is marked opaque, so these
// layers have to cover all of it: the scene fills y 40 to 544 and the two bars fill 0 to 40 and
// 544 to 600.
void TesselEditor::Content::paint (juce::Graphics& g)
{
    const auto& p = tessel::palette();
    editor->sceneAssets.drawScene (g, {});
    motion::drawLogoShade (g, {});

    g.setColour (p[0]);
    g.fillRect (0, 0, 960, 40);
    g.fillRect (0, 544, 960, 56);
    // Hairlines between the groups of the bottom bar: x 346 falls between the OUT meter (ends at
    // 332) and LEVEL LOCK (starts at 362), x 786 between DISTANCE NOW (ends at 774) and ENGAGE
    // (starts at 800).
    g.setColour (juce::Colours::white.withAlpha (0.16f));
    g.fillRect (346, 554, 1, 36);
    g.fillRect (786, 554, 1, 36);

    const auto& mark = editor->wordmark;
    if (mark.isValid())
    {
        // Images are drawn with the opacity of the current colour, which is still the 16 % white
        // of the hairlines; without this the wordmark would be almost invisible.
        g.setOpacity (1.0f);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        // The height is fixed at 10 units and the width follows the picture's shape: a 300 x 50
        // picture is drawn 60 wide.
        const float w = (float) mark.getWidth() * 10.0f / (float) mark.getHeight();
        g.drawImage (mark, { 24.0f, 8.0f, w, 10.0f });
    }

    for (const auto& run : layout().runs)
        tessel::drawRun (g, run, run.colour);
}

tessel::Layout TesselEditor::Content::layout() const
{
    return titleLayout (editor->fonts, "BRENLOW", "YONDERING EFFECT");
}

// Tries sizes from 9.5 downwards in steps of 0.25 until both texts fit the 210 units between left
// and right. The last size measured is 7.75; if that is still too wide, 7.5 is used without
// measuring, so the loop ends for any text. The right limit of 234 stays clear of the first
// toolbar key at x 240.
tessel::Layout TesselEditor::titleLayout (const tessel::FontPair& fonts, const juce::String& brand,
                                          const juce::String& subtitle)
{
    constexpr float left = 24.0f, right = 234.0f, kerning = 0.1f;
    float h = 9.5f;
    for (;;)
    {
        const auto bold = fonts.font (true, h, kerning);
        const auto regular = fonts.font (false, h, kerning);
        if (left + bold.getStringWidthFloat (brand + " ") + regular.getStringWidthFloat (subtitle) <= right)
            break;
        h -= 0.25f;
        if (! (h > 7.5f))
            break;
    }

    // Made again because the loop's fonts end with its scope and h may have dropped after they
    // were measured.
    const auto bold = fonts.font (true, h, kerning);
    const auto regular = fonts.font (false, h, kerning);
    // Rounded up so the subtitle starts clear of the brand. A brand 61.3 wide gives 62: its box is
    // 63 wide and the subtitle starts at 87 plus one regular space.
    const float bw = std::ceil (bold.getStringWidthFloat (brand));
    const auto& p = tessel::palette();

    tessel::Layout result;
    result.runs.push_back ({ brand, bold, { left, 21.0f, bw + 1.0f, 14.0f }, juce::Justification::centredLeft, p[4] });
    const float x = left + bw + 1.0f + regular.getStringWidthFloat (" ");
    result.runs.push_back (
        { subtitle, regular, { x, 21.0f, right - x, 14.0f }, juce::Justification::centredLeft, p[5] });
    return result;
}

//==============================================================================
TesselEditor::SaveSize::~SaveSize()
{
    // The action captures the editor, so it is dropped along with the timer that would run it.
    action = nullptr;
    stopTimer();
}

void TesselEditor::SaveSize::timerCallback()
{
    // JUCE timers repeat until stopped; stopping before the action makes this a single run and
    // lets the action start the timer again.
    stopTimer();
    // Empty until the end of the editor's constructor.
    if (action)
        action();
}

//==============================================================================
TesselEditor::TesselEditor (YNDProcessor& owner)
    : juce::AudioProcessorEditor (owner),
      processor (owner),
      content (*this),
      logo (sceneAssets, fonts, "YONDERING EFFECT"),
      distanceStrip (&fonts),
      menuKey (&fonts, "Menu", 1, {}),
      saveKey (&fonts, "Save", 2, {}),
      previousKey (&fonts, "Previous preset", 3, {}),
      nextKey (&fonts, "Next preset", 4, {}),
      aKey (&fonts, "A", 0, "A"),
      bKey (&fonts, "B", 0, "B"),
      copyKey (&fonts, "A>B", 0, "A>B"),
      undoKey (&fonts, "Undo", 5, {}),
      redoKey (&fonts, "Redo", 6, {}),
      settingsKey (&fonts, "Settings", 7, {}),
      helpKey (&fonts, "Help", 8, {}),
      presetField (&fonts),
      inMeter (&fonts, "IN"),
      outMeter (&fonts, "OUT"),
      engageKey (&fonts),
      tooltipWindow (this, 700),
      updateChecker ("Yondering", "1.0.0", this, nullptr)
{
    // 3-5: children that need nothing but the (still empty) fonts.
    logo.setName ("logo");
    // Opaque children spare JUCE from painting the canvas behind them, on condition that they fill
    // their whole bounds themselves.
    logo.setOpaque (true);
    logo.setInterceptsMouseClicks (false, false);
    distanceStrip.setName ("DISTANCE NOW meter");
    distanceStrip.setOpaque (true);
    // Unlike the logo, the strip has to catch the mouse, or its tooltip would never appear.
    distanceStrip.setInterceptsMouseClicks (true, false);
    presetField.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    presetField.setTitle ("Preset");
    presetField.setName ("Preset");
    // A click here then leaves the keyboard to the editor, whose keyPressed handles undo and redo.
    presetField.setWantsKeyboardFocus (false);
    engageKey.lit = true;
    engageKey.setName ("Engage");
    engageKey.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    engageKey.setTitle ("Engage");
    engageKey.setWantsKeyboardFocus (false);

    // 7-8: fonts, wordmark and look-and-feel.
    fonts = tessel::FontPair::fromEmbeddedFonts();
    // Content::paint tests this picture and leaves the wordmark out when it is not valid.
    wordmark = motion::findImage ("halvern-wordmark-white.png");
    // The members built in the initialiser list hold the address of fonts, and the knobs and keys
    // made below hold that of kitFonts. Both objects must therefore stay in place for the life of
    // the window; assigning to them, as here, keeps those pointers good.
    kitFonts = fonts;
    lookAndFeel = std::make_unique<tessel::LookAndFeel> (fonts);
    // Components do not own their look-and-feel, so the destructor has to detach it from both the
    // editor and the tooltip window.
    setLookAndFeel (lookAndFeel.get());
    tooltipWindow.setLookAndFeel (lookAndFeel.get());

    // 9-10: the canvas, the title picture and the lamps.
    addAndMakeVisible (content);
    // These bounds never follow the window; resized() scales the canvas through its transform
    // instead.
    content.setBounds (0, 0, 960, 600);
    content.setOpaque (true);
    lamps = std::make_unique<motion::LampLeaf> (sceneAssets, lampArea);
    lamps->setName ("lamps");
    lamps->setOpaque (true);
    lamps->setInterceptsMouseClicks (false, false);
    lamps->setBounds (lampArea.getSmallestIntegerContainer());
    // Added before the controls, so that anything overlapping these pictures lies above them.
    content.addAndMakeVisible (logo);
    content.addAndMakeVisible (*lamps);
    logo.setBounds (284, 44, 392, 110);

    // 11: the knobs.
    addKnob (distanceKnob, "distance", 0, "Distance", 150.0f, { 168.0f, 318.0f },
             tip ("DISTANCE", "How far away the sound is, from half a metre to 100 metres. Further is duller, "
                              "thinner, softer, narrower and more of the place around it. 0 to 100 %."));
    addKnob (spaceKnob, "space", 0, "Space", 150.0f, { 792.0f, 318.0f },
             tip ("SPACE", "How reflective the place is: 0 is no room at all, 100 is a very live place. Outdoors, "
                           "the ground: grass to paving. 0 to 100 %."));
    addKnob (mixKnob, "mix", 2, "Mix", 22.0f, { 178.0f, 572.0f },
             tip ("MIX", "The whole effect against your dry signal. DISTANCE does the work, so this normally stays "
                         "at 100 %."));
    // Has to follow the addKnob calls, which create the knobs.
    for (auto* knob : { distanceKnob.get(), spaceKnob.get(), mixKnob.get() })
        knob->valueToText = [] (double v) { return ynd::percentText ((float) v); };
    distanceKnob->valueToDetail = [] (double v) { return ynd::distanceValueText ((float) v); };
    spaceKnob->valueToDetail = roomCharacter;
    for (auto* knob : { distanceKnob.get(), spaceKnob.get() })
    {
        knob->rangeStartLabel = "0";
        knob->rangeEndLabel = "100";
    }

    // 12: TYPE.
    const auto accent = tessel::palette()[7];
    // The order of the labels is the value of the "type" parameter: ROOM 0, HALL 1, OUTDOORS 2.
    // Reordering them would change what handleTypeChange writes; the tooltips below follow the
    // same order.
    typeKeys = std::make_unique<yndkit::ChoiceKeys> (&kitFonts, 5, "Type",
                                                     juce::StringArray { "ROOM", "HALL", "OUTDOORS" }, accent);
    typeKeys->segmentTooltips = { tip ("ROOM", "Indoors: the other side of a room."),
                                  tip ("HALL", "A big, long space: down a hall, a stairwell, the back of a stage."),
                                  tip ("OUTDOORS", "Open air: the ground and the air, almost no reflections.") };
    typeKeys->setTooltip (tip ("TYPE", "Where the sound is."));
    typeKeys->setBounds (330, 474, 300, 32);
    typeKeys->onChange = [this] (int i) { handleTypeChange (i); };
    typeKeys->rightClick = [this] (const juce::MouseEvent&) { showMidiLearnMenu ("type"); };
    content.addAndMakeVisible (*typeKeys);

    // 13: LEVEL LOCK and FOLLOW.
    levelLockKey = std::make_unique<yndkit::FootKey> (&kitFonts, 5, "Level Lock", "LEVEL LOCK", accent, true, 0);
    levelLockKey->setTooltip (tip ("LEVEL LOCK", "On: the sound keeps its loudness as it moves away. Off: it gets "
                                                 "quieter, as a real sound does."));
    levelLockKey->setBounds (362, 558, 120, 28);
    // A click must not flip the key by itself. The handler inverts the processor's value and
    // refreshControls then updates the key, so key and parameter cannot drift apart.
    levelLockKey->setClickingTogglesState (false);
    levelLockKey->onClick = [this] { handleLevelLockClick(); };
    levelLockKey->rightClick = [this] (const juce::MouseEvent&) { showMidiLearnMenu ("levelLock"); };
    content.addAndMakeVisible (*levelLockKey);

    followKey = std::make_unique<yndkit::FootKey> (&kitFonts, 5, "Follow", "FOLLOW", accent, true, 0);
    followKey->setTooltip (tip ("FOLLOW", "Louder is farther: the louder the sound, the further away it moves."));
    followKey->setBounds (494, 558, 96, 28);
    followKey->setClickingTogglesState (false);
    followKey->onClick = [this] { handleFollowClick(); };
    followKey->rightClick = [this] (const juce::MouseEvent&) { showMidiLearnMenu ("follow"); };
    content.addAndMakeVisible (*followKey);

    // 14: DISTANCE NOW.
    distanceStrip.setBounds (610, 544, 164, 56);
    distanceStrip.setTooltip (tip ("DISTANCE NOW", "The distance in use: DISTANCE, plus FOLLOW's push on loud words. "
                                                   "The lamp on the pier standing there lights up."));
    content.addAndMakeVisible (distanceStrip);

    // 15: toolbar and preset field.
    layoutToolbar();

    // 16: meters and ENGAGE.
    content.addAndMakeVisible (inMeter);
    inMeter.setBounds (24, 544, 120, 56);
    content.addAndMakeVisible (outMeter);
    outMeter.setBounds (212, 544, 120, 56);
    content.addAndMakeVisible (engageKey);
    engageKey.setBounds (800, 552, 136, 40);
    engageKey.onClick = [this] { handleEngageClick(); };
    engageKey.rightClick = [this] (const juce::MouseEvent&) { showMidiLearnMenu ("bypass"); };
    engageKey.setTooltip (tip ("ENGAGE", "The effect on or off (the host's bypass)."));

    // 17-18: parameters, keyboard and MIDI learn.
    bypassParameter = processor.apvts.getParameter ("bypass");
    // Each of these registrations is undone in the destructor, since the processor outlives its
    // window.
    for (auto* parameter : processor.getParameters())
        parameter->addListener (this);
    // Needed for keyPressed to receive Escape and the undo and redo keys.
    setWantsKeyboardFocus (true);
    // Captures the window, so the destructor clears it.
    processor.midiLearn.onChange = [this] { handleLearnChange(); };

    // 19: resizing.
    setOpaque (true);
    setResizable (true, false);
    // Three quarters to twice the canvas size: 960 x 0.75 = 720 and 600 x 2 = 1200. The ratio set
    // below is 960 / 600.
    setResizeLimits (720, 450, 1920, 1200);
    if (auto* constrainer = getConstrainer())
        constrainer->setFixedAspectRatio (1.6);

    // 20: the notices panel, over everything.
    const auto& p = tessel::palette();
    notices.panelColour = p[9];
    notices.textColour = p[4];
    notices.buttonColour = p[4];
    notices.fieldColour = p[1];
    notices.repaint();
    // Added hidden, and after the canvas so that it covers it when shown.
    addChildComponent (notices);

    // 21-22
    renderKnobBackdrops();
    // Relies on the knobs, keys and bypass parameter set up above.
    refreshControls();
    updateMotion (isEngaged());

    // 23-24
    const float s = readWindowScale();
    // Runs resized() at once, so everything that uses must exist by now. A stored scale of 1.25
    // opens the window at 1200 x 750. As constructed is still false, opening the window does not
    // start the timer that saves its size.
    setSize (juce::roundToInt (960.0f * s), juce::roundToInt (600.0f * s));
    saveSize.action = [this] { saveWindowScale(); };
    constructed = true;
    updateTimerRate();
}

TesselEditor::~TesselEditor()
{
    // Timers go first, so that no tick reaches the window during the steps below.
    saveSize.stopTimer();
    stopTimer();
    // Other threads may call this listener, so it must be gone before the window's members are.
    for (auto* parameter : processor.getParameters())
        parameter->removeListener (this);
    // Cleared before cancelLearn, so that a change reported from there cannot call into a window
    // being destroyed.
    processor.midiLearn.onChange = nullptr;
    // Otherwise a learn begun here would go on waiting with no window to show or cancel it.
    if (processor.midiLearn.uiMode.load() != 0)
        processor.midiLearn.cancelLearn();
    // This call closes every JUCE menu in the process, so it is made only while a menu of this
    // window is open.
    if (menusOpen > 0)
        juce::PopupMenu::dismissAllActiveMenus();
    // The safe pointer becomes null once the box has deleted itself, so only a box still open is
    // deleted here.
    if (auto* box = aboutBox.getComponent())
        delete box;
    // Done before lookAndFeel is destroyed; JUCE requires that no component still uses it by then.
    tooltipWindow.setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

// Places the keys in the 40-unit top bar. Neighbours within a group are 4 units apart, and the
// last key ends at 908 + 28 = 936, in line with the right edge of ENGAGE.
void TesselEditor::layoutToolbar()
{
    struct Place
    {
        tessel::DarkKey* key;
        int x, width;
        const char* title;
        // Null gives a tooltip with the title alone.
        const char* body;
    };
    const Place places[] = {
        { &menuKey, 240, 28, "MENU", "Presets, reset to default, save and load preset files, check for updates." },
        { &saveKey, 272, 28, "SAVE", "Save these settings as a preset file." },
        { &previousKey, 524, 28, "PREVIOUS PRESET", nullptr },
        { &nextKey, 556, 28, "NEXT PRESET", nullptr },
        { &aKey, 684, 28, "A", "Edit settings A." },
        { &bKey, 716, 28, "B", "Edit settings B." },
        { &copyKey, 748, 44, "A>B", "On A: copy A to B. On B: copy A over these settings." },
        { &undoKey, 804, 28, "UNDO", "Ctrl+Z" },
        { &redoKey, 836, 28, "REDO", "Ctrl+Shift+Z or Ctrl+Y" },
        { &settingsKey, 876, 28, "SETTINGS",
          "Window size, MIDI learn of the controls, third-party notices and about this plug-in." },
        { &helpKey, 908, 28, "HELP", "Opens the manual." },
    };

    for (const auto& place : places)
    {
        auto* key = place.key;
        content.addAndMakeVisible (*key);
        // The key pointer is copied, since the table is gone once this method returns. The name
        // doubles as the command that handleToolbarKey compares, so a renamed key needs the same
        // change there.
        key->onClick = [this, key] { handleToolbarKey (key->getName()); };
    }
    for (const auto& place : places)
        place.key->setBounds (place.x, 6, place.width, 28);

    content.addAndMakeVisible (presetField);
    presetField.onClick = [this] { showPresetMenu (false, presetField); };

    for (const auto& place : places)
        place.key->setTooltip (place.body != nullptr ? tip (place.title, place.body) : juce::String (place.title));
    // Fills the gap between SAVE, which ends at 300, and PREVIOUS PRESET, which starts at 524,
    // leaving 4 units on each side.
    presetField.setBounds (304, 6, 216, 28);
    presetField.setTooltip (tip ("PRESET", "The preset these settings came from. Click for the list."));
}

// Creates the knob in the caller's member and ties it to its parameter. If the parameter ID is
// unknown, the knob still appears but controls nothing.
void TesselEditor::addKnob (std::unique_ptr<yndkit::RoomKnob>& knob, const juce::String& parameterId, int sizeClass,
                            const juce::String& caption, float diameter, juce::Point<float> centre,
                            const juce::String& tooltip)
{
    knob = std::make_unique<yndkit::RoomKnob> (&kitFonts, 5, sizeClass, caption, tessel::palette()[7], centre,
                                               diameter);
    knob->setTooltip (tooltip);
    // Borrowed from the processor, which outlives the window.
    knob->undoHistory = &processor.undoHistory;
    if (auto* parameter = processor.apvts.getParameter (parameterId))
    {
        // attachments is declared after the knobs, so it is destroyed first and each attachment
        // can still detach from a living knob.
        attachments.push_back (std::make_unique<juce::SliderParameterAttachment> (*parameter, *knob, nullptr));
        // The attachment makes the slider work in the parameter's plain units, so the normalised
        // default is converted first. Alt is the modifier for the single-click reset.
        knob->setDoubleClickReturnValue (true, parameter->convertFrom0to1 (parameter->getDefaultValue()),
                                         juce::ModifierKeys::altModifier);
    }
    knob->rightClick = [this, parameterId] (const juce::MouseEvent&) { showMidiLearnMenu (parameterId); };
    content.addAndMakeVisible (*knob);
}

// Gives the two large knobs a picture of the scene behind their faces; the mix knob gets none. The
// knobs must already have their positions, because the face is found from them. With a face centre
// at (168, 318) and a size of 150, the region is (93, 243, 150, 150), or 300 x 300 pixels at scale
// 2, the largest scale the resize limits allow.
void TesselEditor::renderKnobBackdrops()
{
    for (auto* knob : { distanceKnob.get(), spaceKnob.get() })
    {
        const auto face = juce::Rectangle<float> (knob->size, knob->size)
                              .withCentre (knob->centre + knob->getPosition().toFloat());
        knob->setBackdrop (sceneAssets.renderRegion (face.getSmallestIntegerContainer(), 2.0f));
    }
}

//==============================================================================
bool TesselEditor::isEngaged() const { return bypassParameter == nullptr || bypassParameter->getValue() < 0.5f; }

// The begin and end calls mark the change as one user action, which hosts need for recording
// automation. plainValue is in the parameter's own units, while the host call takes 0 to 1. An
// unknown ID does nothing.
void TesselEditor::setParameterWithGesture (const juce::String& parameterId, float plainValue)
{
    if (auto* parameter = processor.apvts.getParameter (parameterId))
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
        parameter->endChangeGesture();
    }
}

void TesselEditor::handleTypeChange (int index)
{
    setParameterWithGesture ("type", (float) juce::jlimit (0, 2, index));
    refreshControls();
}

// Works out the new state from the engine's current value, not from how the key looks, so a change
// made by the host in the meantime is respected.
void TesselEditor::handleLevelLockClick()
{
    setParameterWithGesture ("levelLock", processor.getEngineParameters().levelLock ? 0.0f : 1.0f);
    refreshControls();
}

void TesselEditor::handleFollowClick()
{
    setParameterWithGesture ("follow", processor.getEngineParameters().follow ? 0.0f : 1.0f);
    refreshControls();
}

// The parameter is the bypass, so its sense is reversed: an engaged effect reads below 0.5 and a
// click writes 1. Without the parameter the click does nothing, and isEngaged reports true.
void TesselEditor::handleEngageClick()
{
    if (bypassParameter == nullptr)
        return;
    bypassParameter->beginChangeGesture();
    bypassParameter->setValueNotifyingHost (bypassParameter->getValue() < 0.5f ? 1.0f : 0.0f);
    bypassParameter->endChangeGesture();
    refreshControls();
}

void TesselEditor::handleToolbarKey (const juce::String& keyName)
{
    // Read before the action so that reportProgramChange can compare. Only changes made before the
    // chosen branch returns are noticed here; a menu's answer arrives later through its callback.
    const int program = processor.getCurrentProgram();
    if (keyName == "Menu")
        showPresetMenu (true, menuKey);
    else if (keyName == "Save")
        savePreset();
    else if (keyName == "Previous preset")
        stepPreset (-1);
    else if (keyName == "Next preset")
        stepPreset (1);
    else if (keyName == "A")
        processor.selectCompareSlot (0);
    else if (keyName == "B")
        processor.selectCompareSlot (1);
    else if (keyName == "A>B")
        processor.copyAToB();
    else if (keyName == "Undo")
        processor.undoHistory.undo();
    else if (keyName == "Redo")
        processor.undoHistory.redo();
    else if (keyName == "Settings")
        showSettingsMenu();
    else if (keyName == "Help")
        halvern::update::openWebPage (manualUrl());
    reportProgramChange (program);
    refreshControls();
}

void TesselEditor::reportProgramChange (int programBefore)
{
    // The host shows the current program through a parameter of its own, which
    // only follows when told. Programs the host sets itself are not reported
    // back: they never pass through here.
    const int program = processor.getCurrentProgram();
    // An undo that only moves a knob within the same program ends here, and the host hears
    // nothing.
    if (program == programBefore)
        return;
    // On the message thread the wrapper sets its program parameter before this
    // returns, so a host that reads that parameter when told below (Ardour)
    // finds the new program there.
    processor.updateHostDisplay (juce::AudioProcessor::ChangeDetails().withProgramChanged (true));
    // Hosts that show the program by name hear of it only this way. Undo, redo
    // and A/B can land on a program whose settings were changed since: then the
    // host is not told, and keeps marking its display as modified rather than
    // showing the name as if the settings were the program's.
    if (processor.isFactoryProgramInForce())
        processor.hostUnits.notifyProgramChosen (program);
}

// Returning false hands the key on, so the host keeps its own shortcuts. Escape is taken only
// while a learn target is set.
bool TesselEditor::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::escapeKey) && learnTarget.isNotEmpty())
    {
        learnTarget.clear();
        // The learn may already have ended on the processor's side while the target was still
        // shown.
        if (processor.midiLearn.uiMode.load() != 0)
            processor.midiLearn.cancelLearn();
        return true;
    }

    const auto mods = key.getModifiers();
    if (! mods.isCtrlDown())
        return false;

    const auto code = key.getKeyCode();
    // Key codes for letters can arrive in either case.
    const bool z = code == 'Z' || code == 'z';
    const bool y = code == 'Y' || code == 'y';
    const int program = processor.getCurrentProgram();
    // With Shift held, Z falls through to redo. Y means redo with or without Shift.
    if (z && ! mods.isShiftDown())
        processor.undoHistory.undo();
    else if (z || y)
        processor.undoHistory.redo();
    else
        return false;

    reportProgramChange (program);
    refreshControls();
    return true;
}

// A 1200 x 750 window gives 1.25. At 1001 x 625 the width scale asks for a height of 625.6, within
// a pixel, so the width decides. At 1200 x 600 it would ask for 750, so the height scale of 1 is
// used.
float TesselEditor::canvasScale() const
{
    const float byWidth = (float) getWidth() / 960.0f;
    const float byHeight = (float) getHeight() / 600.0f;
    // A window of the canvas's shape, to within a pixel of rounding, scales by
    // its width as it always has; any other shape (a host that ignores the
    // aspect ratio) by the smaller scale, so no part of the canvas is cut off.
    if (std::abs (600.0f * byWidth - (float) getHeight()) < 1.0f)
        return byWidth;
    return std::min (byWidth, byHeight);
}

// For a 1200 x 600 window the scale is 1 and the spare width is 240, so the result is (120, 0,
// 960, 600).
juce::Rectangle<int> TesselEditor::canvasArea() const
{
    const float s = canvasScale();
    // Whole-pixel offsets keep the centred canvas as sharp as an unmoved one.
    const int x = std::max (0, (int) (((float) getWidth() - 960.0f * s) / 2.0f));
    const int y = std::max (0, (int) (((float) getHeight() - 600.0f * s) / 2.0f));
    // The pixels it covers entirely; the small allowance absorbs rounding in the scale.
    return { x, y, (int) (960.0f * s + 0.01f), (int) (600.0f * s + 0.01f) };
}

void TesselEditor::paint (juce::Graphics& g)
{
    // Only the bands beside a centred canvas, and under its part-covered edge, are seen.
    g.excludeClipRegion (canvasArea());
    // The editor is marked opaque, so the pixels the canvas does not fully cover have to be filled
    // here.
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

// First runs from the constructor's setSize, later on each change of size by the host or the user.
void TesselEditor::resized()
{
    const float s = canvasScale();
    const auto area = canvasArea();
    // Scaled first and moved second, so the offset stays in whole window pixels and is not scaled
    // itself.
    content.setTransform (juce::AffineTransform::scale (s).translated ((float) area.getX(), (float) area.getY()));
    // The overlay is a child of the editor, not of the canvas, so it takes window pixels and is
    // not scaled.
    notices.setBounds (getLocalBounds());
    // Menus follow the canvas only up to 1.5: at a window scale of 2 they stay at 1.5, to remain a
    // usable size.
    if (lookAndFeel != nullptr)
        lookAndFeel->menuScale = juce::jlimit (0.75f, 1.5f, s);
    // Each call restarts the half second, so dragging the window's edge stores the scale once,
    // after the last move.
    if (constructed)
        saveSize.startTimer (500);
    updateTimerRate();
}

// By default the window counts as on screen only if it and all its parents are visible, so a
// change in either has to re-evaluate the timer.
void TesselEditor::visibilityChanged() { updateTimerRate(); }
void TesselEditor::parentHierarchyChanged() { updateTimerRate(); }

// May run on the audio thread, so it touches no component and takes no lock; the flag is all it
// leaves for the message thread.
void TesselEditor::parameterValueChanged (int, float) { parametersChanged.store (true); }
// Required by the listener interface; the window reacts to values, not to the start or end of a
// gesture.
void TesselEditor::parameterGestureChanged (int, bool) {}
