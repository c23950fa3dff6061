/*
 * Builds the preset popup and carries out what is picked in it: factory programs, the user's
 * preset files, and commands such as save and load. A pick comes back as one int whose range tells
 * handlePresetMenuResult what to do, so the ids given out while building and userPresetFiles,
 * filled at the same time, have to stay in step until the result arrives. File dialogs and alerts
 * answer through callbacks, which check that the editor still exists before they touch it. A
 * failed load or save ends in an alert, and the controls are refreshed in either case.
 */
#include "editor/TesselEditor.h"

#include "processor/FactoryPresets.h"
#include "processor/PresetFiles.h"
#include "processor/YNDProcessor.h"

#if JUCE_LINUX || JUCE_BSD
 #include <sys/wait.h>
 #include <unistd.h>
#endif

// The MENU popup, preset stepping, the preset file dialogs and their alerts.

namespace
{
// Factory presets use ids from 1 to 9999 and user files 10000 to 20000, both ends included. The
// command ids start just above, so a new id must stay clear of these ranges.
constexpr int firstUserId = 10000, lastUserId = 20000;
constexpr int resetId = 20001, saveId = 20002, loadId = 20003, openFolderId = 20004, checkUpdatesId = 20005;
constexpr const char* presetPattern = "*.yonderingpreset";
constexpr const char* presetExtension = ".yonderingpreset";

juce::String withEllipsis (const char* text) { return juce::String (text) + juce::String::fromUTF8 ("\xe2\x80\xa6"); }

// The preset files directly inside the folder, by name in natural order ignoring
// case ("Take 2" before "Take 10"); names equal but for case keep a fixed order.
// The menu has ids for at most 10001 of them.
juce::Array<juce::File> findUserPresetFiles (const juce::File& folder)
{
    if (! folder.isDirectory())
        return {};
    auto files = folder.findChildFiles (juce::File::findFiles, false, presetPattern);
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
        const auto order = a.getFileName().compareNatural (b.getFileName(), false);
        return order != 0 ? order < 0 : a.getFileName().compare (b.getFileName()) < 0;
    });
    // Keeps indexes 0 to 10000, so the last file gets id 20000 and none reaches resetId at 20001.
    files.removeRange (lastUserId - firstUserId + 1, files.size());
    return files;
}
} // namespace

juce::String TesselEditor::currentPresetName() const
{
    if (processor.userPresetName.isNotEmpty())
        return processor.userPresetName;
    return processor.getProgramName (processor.getCurrentProgram());
}

void TesselEditor::buildPresetMenu (juce::PopupMenu& result, bool withCommands)
{
    result.setLookAndFeel (lookAndFeel.get());
    const bool userCurrent = processor.userPresetName.isNotEmpty();

    std::vector<std::pair<juce::String, juce::PopupMenu>> categories;
    const auto& presets = ynd::getFactoryPresets();
    for (int i = 0; i < (int) presets.size(); ++i)
    {
        // With a user preset loaded no factory item is ticked, though getCurrentProgram still
        // gives an index.
        const bool ticked = ! userCurrent && processor.getCurrentProgram() == i;
        const auto category = ynd::presetCategory (presets[(size_t) i]);
        // Presets without a category go straight into the top level; the others are collected in
        // categories and added as submenus after the loop, in the order in which each category
        // first appears.
        if (category.isEmpty())
        {
            // The id is the index plus one, because 0 means that the menu was dismissed: preset 0
            // has id 1.
            result.addItem (i + 1, presets[(size_t) i].name, true, ticked);
            continue;
        }
        auto found = std::find_if (categories.begin(), categories.end(),
                                   [&] (const auto& entry) { return entry.first == category; });
        if (found == categories.end())
            found = categories.insert (categories.end(), { category, juce::PopupMenu() });
        found->second.addItem (i + 1, presets[(size_t) i].name.fromFirstOccurrenceOf (" / ", false, false), true,
                               ticked);
    }
    result.addSeparator();
    for (auto& [category, submenu] : categories)
        result.addSubMenu (category, submenu, true);

    // Kept in the member because a picked id is only an index into this list: id 10003 loads
    // userPresetFiles[3]. Building the menu again replaces the list.
    userPresetFiles = findUserPresetFiles (ynd::getPresetsFolder());
    juce::PopupMenu user;
    for (int i = 0; i < userPresetFiles.size(); ++i)
    {
        const auto name = userPresetFiles[i].getFileNameWithoutExtension();
        user.addItem (firstUserId + i, name, true, name == processor.userPresetName);
    }
    if (userPresetFiles.isEmpty())
        user.addItem (-1, "No saved presets yet", false, false);
    result.addSeparator();
    result.addSubMenu ("User", user, true);

    if (! withCommands)
        return;
    result.addSeparator();
    result.addItem (resetId, "Reset to default");
    result.addItem (saveId, withEllipsis ("Save preset"));
    result.addItem (loadId, withEllipsis ("Load preset"));
    result.addItem (openFolderId, "Open presets folder");
    result.addSeparator();
    result.addItem (checkUpdatesId, withEllipsis ("Check for updates"));
}

void TesselEditor::showPresetMenu (bool withCommands, juce::Component& target)
{
    juce::PopupMenu menu;
    buildPresetMenu (menu, withCommands);
    juce::Component::SafePointer<TesselEditor> self (this);
    ++menusOpen;
    presentMenu (std::move (menu), menuOptions (target), [self] (int id) {
        if (auto* editor = self.getComponent())
        {
            --editor->menusOpen;
            editor->takeKeyboardBack (nullptr, id != 0);
            editor->handlePresetMenuResult (id);
        }
    });
}

void TesselEditor::handlePresetMenuResult (int id)
{
    if (id < 1)
        return;

    const int program = processor.getCurrentProgram();
    if (id < firstUserId)
        processor.setCurrentProgram (id - 1);
    else if (id <= lastUserId)
    {
        if (id - firstUserId < userPresetFiles.size())
            loadPreset (userPresetFiles[id - firstUserId]);
    }
    else if (id == resetId)
        processor.resetToDefault();
    else if (id == saveId)
        savePreset();
    else if (id == loadId)
    {
        const int flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
        launchFileChooser ({ "Load preset", flags, presetPattern, ynd::ensurePresetsFolder() },
                           [this] (const juce::File& file) {
                               // The dialog may answer after handlePresetMenuResult has made its
                               // own report, so the program is read again here and this load is
                               // reported separately.
                               const int before = processor.getCurrentProgram();
                               loadPreset (file);
                               reportProgramChange (before);
                           });
    }
    else if (id == openFolderId)
        openFolder (ynd::ensurePresetsFolder());
    else if (id == checkUpdatesId)
        updateChecker.checkForUpdates();

    reportProgramChange (program);
    refreshControls();
}

void TesselEditor::stepPreset (int delta)
{
    const auto& order = ynd::getFactoryPresetOrder();
    if (order.empty())
        return;
    const int count = (int) order.size();

    int target = 0;
    // A user preset has no place in the order, so a step forward lands on the first factory preset
    // and a step back on the last.
    if (processor.userPresetName.isNotEmpty())
        target = delta < 1 ? order.back() : order.front();
    else
    {
        const auto found = std::find (order.begin(), order.end(), processor.getCurrentProgram());
        const int position = found == order.end() ? 0 : (int) (found - order.begin());
        // A remainder in C++ takes the sign of the dividend, so count is added before the second
        // one. With 5 presets, position 0 and delta -1: -1 % 5 is -1, and 5 - 1 gives 4, the last
        // entry. Position 4 and delta 1 wrap to 0.
        target = order[(size_t) ((count + (delta + position) % count) % count)];
    }
    processor.setCurrentProgram (target);
    refreshControls();
}

void TesselEditor::launchFileChooser (const ChooserRequest& request, ChooserContinuation continuation)
{
    fileChooser.reset();
    fileChooser = std::make_unique<juce::FileChooser> (request.title, request.startFile, request.filter, true, false,
                                                       nullptr);
    // Each launch has its own number, and an answer whose number is no longer the latest is
    // dropped, so a replaced dialog can't run its continuation.
    const int launch = ++chooserLaunches;
    juce::Component::SafePointer<TesselEditor> self (this);
    presentChooser (*fileChooser, request, [self, launch, continuation] (const juce::File& chosen) {
        auto* editor = self.getComponent();
        if (editor == nullptr || editor->chooserLaunches != launch)
            return;
        // Done for a cancelled dialog too, and before the continuation, which can open an alert
        // that takes the keyboard itself.
        editor->takeKeyboardBackFromDialog();
        // An empty File means that nothing was chosen.
        if (chosen != juce::File())
            continuation (chosen);
    });
}

void TesselEditor::savePreset()
{
    const auto proposed = ynd::ensurePresetsFolder().getChildFile (ynd::defaultPresetName (currentPresetName())
                                                                   + presetExtension);
    const int flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                      | juce::FileBrowserComponent::warnAboutOverwriting;
    launchFileChooser ({ "Save preset", flags, presetPattern, proposed },
                       [this] (const juce::File& file) { saveChosenPreset (file); });
}

void TesselEditor::saveChosenPreset (const juce::File& chosen)
{
    // The dialog asks before it returns a file that exists; the preset extension
    // forced on afterwards can name another file that exists, so that one is
    // asked about here.
    const auto target = ynd::normalisePresetFile (chosen);
    if (target != chosen && target.existsAsFile())
    {
        juce::Component::SafePointer<TesselEditor> self (this);
        askToReplace (target, [self, chosen] {
            if (auto* editor = self.getComponent())
                editor->writePreset (chosen);
        });
        return;
    }
    writePreset (chosen);
}

void TesselEditor::writePreset (const juce::File& chosen)
{
    const auto result = ynd::savePresetFile (processor, chosen);
    if (! result.ok)
        showError ("The preset was not saved", result.message);
    refreshControls();
}

void TesselEditor::askToReplace (const juce::File& file, std::function<void()> replace)
{
    // The words and buttons of the file dialog's own warning.
    auto alert = std::make_unique<juce::AlertWindow> (
        "File already exists",
        "There's already a file called: " + file.getFullPathName() + "\n\nAre you sure you want to overwrite it?",
        juce::MessageBoxIconType::NoIcon, this);
    alert->setLookAndFeel (lookAndFeel.get());
    alert->addButton ("Overwrite", 1, juce::KeyPress (juce::KeyPress::returnKey));
    alert->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    // Ownership moves into presentAlert, which leaves alert empty; the safe pointer still finds
    // the window, and is null if it has been deleted.
    const juce::Component::SafePointer<juce::AlertWindow> shown (alert.get());
    rememberAlert (*alert);
    presentAlert (std::move (alert));

    // Only the Overwrite button writes; an alert closed any other way, or never
    // shown, writes nothing.
    if (auto* window = shown.getComponent())
        juce::ModalComponentManager::getInstance()->attachCallback (
            window, juce::ModalCallbackFunction::create ([replace] (int result) {
                if (result == 1)
                    replace();
            }));
    takeKeyboardBackAfter (shown.getComponent());
}

bool TesselEditor::loadPreset (const juce::File& file)
{
    const auto result = ynd::loadPresetFile (processor, file);
    if (! result.ok)
        showError ("The preset was not loaded", result.message);
    refreshControls();
    return result.ok;
}

void TesselEditor::showError (const juce::String& title, const juce::String& message)
{
    auto alert = std::make_unique<juce::AlertWindow> (title, message, juce::MessageBoxIconType::NoIcon, this);
    alert->setLookAndFeel (lookAndFeel.get());
    alert->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));
    const juce::Component::SafePointer<juce::AlertWindow> shown (alert.get());
    rememberAlert (*alert);
    presentAlert (std::move (alert));
    takeKeyboardBackAfter (shown.getComponent());
}

void TesselEditor::rememberAlert (juce::AlertWindow& alert)
{
    auto& open = errorAlerts.windows;
    // Entries whose window has been deleted have turned null and are dropped first, so the list
    // doesn't grow with each alert.
    open.erase (std::remove (open.begin(), open.end(), nullptr), open.end());
    open.emplace_back (&alert);
}

// Alerts still open when the editor is destroyed are deleted with it; for those already gone the
// pointer is null and delete does nothing.
TesselEditor::OpenAlerts::~OpenAlerts()
{
    for (auto& window : windows)
        delete window.getComponent();
}

bool TesselEditor::openFolderInFileManager (const juce::File& folder)
{
#if JUCE_LINUX || JUCE_BSD
    // The library's own call hands the path to a shell inside double quotes, where a
    // folder name holding $( ) or a quote would run as a command. The opener gets the
    // path as one argument instead; the double fork leaves no child to reap.
    const auto path = folder.getFullPathName();
    // Taken before the fork: the child of a process with several threads may only make
    // async-signal-safe calls, so it must not build strings. path has to outlive this pointer.
    const char* const pathText = path.toRawUTF8();
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0)
    {
        setsid();
        // The grandchild becomes the opener. Its parent exits at once, so the system adopts the
        // grandchild and reaps it later.
        if (fork() == 0)
            execlp ("xdg-open", "xdg-open", pathText, (char*) nullptr);
        // Also reached by the grandchild when execlp fails. _exit skips the exit handlers and
        // stream flushing inherited from the host process.
        _exit (0);
    }
    int status = 0;
    // Reaps the first child only, so there is no wait for the file manager. Returning true says
    // that the first fork worked, not that a folder opened.
    waitpid (child, &status, 0);
    return true;
#else
    return folder.startAsProcess();
#endif
}
