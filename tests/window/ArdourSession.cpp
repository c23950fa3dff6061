/*
 * Drives Ardour as a child process: builds a session by script, patches its XML, starts the
 * program, steers it with xdotool, keys and pointer events, and reads results back from the
 * session file. The calls build on one another: make() writes the file that start() opens, and
 * start() fills in the window ids that the mixer, close, reopen and save steps use. Those ids are
 * looked up by window title and may be refreshed by view(), even from const code. Setup steps
 * report failure as text, where an empty string means success; read() reports it inside its
 * result.
 */
#include "ArdourSession.h"

#include "Keyboard.h"
#include "WindowTestSupport.h"

#include <string>

#ifndef YND_ARDOUR_FILES
#error "YND_ARDOUR_FILES names the folder with the session script and Ardour's configuration"
#endif

namespace yndwindow
{
namespace
{
constexpr const char* pluginName = "Brenlow Yondering Effect";
constexpr const char* sessionName = "yondering";
const juce::File ardourFiles (YND_ARDOUR_FILES);

// The processor element of the plug-in in a session document.
juce::XmlElement* findPlugin (juce::XmlElement& session)
{
    // The first match in route order wins. The pointer belongs to the parsed document, so that
    // document must outlive it.
    if (auto* routes = session.getChildByName ("Routes"))
        for (auto* route : routes->getChildWithTagNameIterator ("Route"))
            for (auto* processor : route->getChildWithTagNameIterator ("Processor"))
                if (processor->getStringAttribute ("name") == pluginName)
                    return processor;
    return nullptr;
}

juce::String routeIdOf (juce::XmlElement& session, juce::XmlElement& processor)
{
    // Routes is used unchecked here: the processor must come from findPlugin() on the same
    // document, which proves the element exists. Routes are matched by the element's address, not
    // by name.
    for (auto* route : session.getChildByName ("Routes")->getChildWithTagNameIterator ("Route"))
        if (route->containsChildElement (&processor))
            return route->getStringAttribute ("id");
    return {};
}

// The plug-in's own state inside Ardour's chunk: its XML after the wrapper's header.
std::unique_ptr<juce::XmlElement> pluginState (const juce::String& chunk)
{
    // Line breaks and indentation in the XML text are not base64, so they are stripped before
    // decoding.
    juce::MemoryOutputStream bytes;
    if (! juce::Base64::convertFromBase64 (bytes, chunk.removeCharacters (" \t\r\n")))
        return nullptr;
    // The header holds zero bytes, so the XML is found in the raw bytes.
    const std::string raw (static_cast<const char*> (bytes.getData()), bytes.getDataSize());
    const auto start = raw.find ("<Yondering");
    const auto end = raw.find ("</Yondering>");
    if (start == std::string::npos || end == std::string::npos || end < start)
        return nullptr;
    // The closing tag is 12 characters long and has to be included: with start 40 and end 300 the
    // length is 272, which stops just after the tag.
    return juce::parseXML (juce::String (raw.substr (start, end + 12 - start)));
}
} // namespace

// JUCE expands "~" when the File is built, so HOME must already point at the wanted folder by
// then. folder is derived from home, which works because home is declared first in the class.
ArdourSession::ArdourSession() : home ("~"), folder (home.getChildFile ("ardour-session")) {}

ArdourSession::~ArdourSession() { stop(); }

juce::File ArdourSession::sessionFile() const { return folder.getChildFile (juce::String (sessionName) + ".ardour"); }

juce::String ArdourSession::run (const juce::StringArray& command, int timeoutMs) const
{
    // Output and error texts come back in the same string, so a caller has to look for a known
    // phrase to tell success from failure, as make() does with "session made".
    juce::ChildProcess process;
    if (! process.start (command))
        return "cannot start " + command[0];
    auto output = process.readAllProcessOutput();
    if (! process.waitForProcessToFinish (timeoutMs))
    {
        process.kill();
        return command[0] + " did not finish";
    }
    return output;
}

juce::String ArdourSession::make (const juce::File& bundle)
{
    if (! juce::File ("/usr/bin/ardour7-lua").existsAsFile())
        return "Ardour 7 is not installed (scripts/setup.sh installs it)";

    // The plug-in where Ardour looks for VST3 bundles, indexed by Ardour's scanner.
    const auto plugins = home.getChildFile (".vst3");
    plugins.createDirectory();
    const auto link = plugins.getChildFile (bundle.getFileName());
    if (! link.exists() && ! bundle.createSymbolicLink (link, true))
        return "cannot link the bundle into ~/.vst3";
    const auto config = home.getChildFile (".config/ardour7");
    config.createDirectory();
    config.getChildFile (".a7").create(); // no first-run wizard
    if (! ardourFiles.getChildFile ("config").copyFileTo (config.getChildFile ("config")))
        return "cannot write Ardour's configuration";
    // The scanner's result is not checked here. env sets the library path for this one process
    // only.
    run ({ "env", "LD_LIBRARY_PATH=/usr/lib/ardour7", "/usr/lib/ardour7/ardour-vst3-scanner", "-q", "-f",
           link.getFullPathName() },
         60000);

    // An earlier session is removed first, so the script starts from an empty place.
    folder.deleteRecursively();
    const auto made = run ({ "ardour7-lua", ardourFiles.getChildFile ("make-session.lua").getFullPathName(),
                             folder.getFullPathName(), sessionName, pluginName },
                           60000);
    if (! made.contains ("session made"))
        return "ardour7-lua did not make the session:\n" + made;

    // Ardour opens the plug-in's window at load when the session says it was open.
    auto text = sessionFile().loadFileAsString();
    // The parsed document only supplies the ids; the edit itself is made in the text, so Ardour's
    // XML is not written out anew by JUCE. Route 120 and processor 345 would give the window name
    // "P-120-345".
    auto document = juce::parseXML (text);
    auto* processor = document != nullptr ? findPlugin (*document) : nullptr;
    if (processor == nullptr)
        return "the session has no plug-in";
    const auto window = "P-" + routeIdOf (*document, *processor) + "-" + processor->getStringAttribute ("id");
    text = text.replace ("</Session>", "  <Extra>\n    <UI>\n      <Window name=\"" + window
                                           + "\" visible=\"1\" x-off=\"20\" y-off=\"20\" x-size=\"-1\""
                                             " y-size=\"-1\" custom-ui=\"1\"/>\n    </UI>\n  </Extra>\n</Session>");
    return sessionFile().replaceWithText (text) ? juce::String() : "cannot write the session";
}

juce::String ArdourSession::start()
{
    ardour = std::make_unique<juce::ChildProcess>();
    // The 0 asks for no output pipes. Nothing reads Ardour's output while it runs, and a full pipe
    // would block it.
    if (! ardour->start (juce::StringArray { "ardour", "-n", "-a", sessionFile().getFullPathName() }, 0))
        return "cannot start Ardour";
    // A start on a busy machine can take long: a bound, not a pause.
    const bool shown = pumpUntil (
        [this] {
            // The lookup comes first in each round, because view() has nothing to search inside
            // until plugin is set.
            findTheWindows();
            return main != 0 && plugin != 0 && view() != 0;
        },
        90000);
    if (! shown)
        return "Ardour's windows did not show";
    pump (1500); // the plug-in's first paint and Ardour's last settling
    return {};
}

void ArdourSession::stop()
{
    // Ardour is killed, not asked to quit, so changes not saved before this are lost. A second
    // call finds no process and only clears the ids again.
    if (ardour != nullptr && ardour->isRunning())
        ardour->kill();
    ardour.reset();
    main = plugin = 0;
}

void ArdourSession::showMixer()
{
    // Typed keys go to the window with the keyboard, so the main window is activated first.
    activate (main);
    typeKeys ("alt+m");
    pump (800);
}

bool ArdourSession::closePluginWindow()
{
    display()->askToClose (plugin);
    // plugin keeps its id after the close, so reopenPluginWindow() can wait for that same window
    // to become viewable.
    return pumpUntil ([this] { return ! display()->isViewable (plugin); }, 10000);
}

bool ArdourSession::reopenPluginWindow()
{
    // Where Ardour 7.3 lays out the first processor of the first strip in its
    // mixer, from the main window's corner, on the tests' screen.
    const juce::Point<int> pluginInStrip { 336, 215 };
    int x = 0, y = 0;
    display()->windowOrigin (main, x, y);
    // With the main window's corner at (10, 30), the pointer goes to (346, 245).
    Pointer().moveTo ({ x + pluginInStrip.x, y + pluginInStrip.y });
    for (int press = 0; press < 2; ++press)
    {
        display()->pressButton (1, true);
        display()->pressButton (1, false);
        pump (60);
    }
    return pumpUntil ([this] { return display()->isViewable (plugin) && view() != 0; }, 15000);
}

void ArdourSession::findTheWindows() const
{
    // xdotool treats the pattern as a regular expression: this one may match anywhere in a title,
    // the next only at its start. With several matches the first is taken, with none the id
    // becomes 0.
    const auto mains = findWindows (juce::String (sessionName) + " - Ardour");
    const auto plugins = findWindows ("^Voice: " + juce::String (pluginName));
    main = mains.isEmpty() ? 0 : mains.getFirst();
    plugin = plugins.isEmpty() ? 0 : plugins.getFirst();
}

unsigned long ArdourSession::view() const
{
    // Ardour's window holds a socket window, and the socket the plug-in's own.
    const auto inside = [this] {
        for (const auto socket : display()->childWindows (plugin))
            for (const auto inner : display()->childWindows (socket))
                return inner;
        // The suffix matters: both returns of the lambda must deduce the same type, unsigned long.
        return 0ul;
    };
    if (plugin == 0 || ardour == nullptr)
        return 0;
    // While a session loads on a busy machine, Ardour may replace the plug-in's
    // window it showed first by another: then that one is looked for again.
    if (const auto found = inside())
        return found;
    // This renews main as well as plugin, so ids copied earlier by a caller may be stale after
    // view().
    findTheWindows();
    return plugin != 0 ? inside() : 0;
}

bool ArdourSession::activate (unsigned long window)
{
    juce::ChildProcess xdotool;
    if (! xdotool.start (juce::StringArray { "xdotool", "windowactivate", "--sync", juce::String (window) }))
        return false;
    xdotool.waitForProcessToFinish (5000);
    pump (200);
    return xdotool.getExitCode() == 0;
}

juce::Array<unsigned long> ArdourSession::findWindows (const juce::String& pattern)
{
    juce::ChildProcess xdotool;
    juce::Array<unsigned long> found;
    if (! xdotool.start (juce::StringArray { "xdotool", "search", "--onlyvisible", "--name", pattern }))
        return found;
    // JUCE captures the error stream too by default, so lines that are not plain numbers are
    // skipped. containsOnly() is true for an empty string, hence the second test.
    for (const auto& line : juce::StringArray::fromLines (xdotool.readAllProcessOutput()))
        if (line.trim().containsOnly ("0123456789") && line.trim().isNotEmpty())
            found.add ((unsigned long) line.trim().getLargeIntValue());
    return found;
}

SavedSession ArdourSession::save()
{
    // The time is taken before the keys are typed; otherwise a quick save could go unnoticed and
    // the wait would run its full 20 seconds.
    const auto before = sessionFile().getLastModificationTime();
    activate (main);
    typeKeys ("ctrl+s");
    pumpUntil ([&] { return sessionFile().getLastModificationTime() != before; }, 20000);
    pump (300);
    return read();
}

SavedSession ArdourSession::read() const
{
    SavedSession saved;
    auto document = juce::parseXML (sessionFile());
    // Each lookup yields null when the one before it did, so a single test of state covers the
    // whole chain.
    auto* processor = document != nullptr ? findPlugin (*document) : nullptr;
    auto* vst3 = processor != nullptr ? processor->getChildByName ("vst3") : nullptr;
    auto* chunk = vst3 != nullptr ? vst3->getChildByName ("chunk") : nullptr;
    const auto state = chunk != nullptr ? pluginState (chunk->getAllSubText()) : nullptr;
    if (state == nullptr)
    {
        // The first missing link names the problem; a missing vst3 element is reported as a
        // missing chunk. Past this block document and vst3 cannot be null.
        saved.problem = document == nullptr ? "the session file does not parse"
                        : processor == nullptr ? "the session has no plug-in"
                        : chunk == nullptr     ? "the plug-in has no saved chunk"
                                               : "the chunk holds no state of the plug-in";
        return saved;
    }

    saved.found = true;
    saved.program = state->getIntAttribute ("program", -1);
    for (auto* p : state->getChildWithTagNameIterator ("PARAM"))
        saved.parameters[p->getStringAttribute ("id")] = p->getDoubleAttribute ("value");
    saved.presetLabel = vst3->getStringAttribute ("last-preset-label");
    // A missing attribute counts as modified, so a test expecting an unmodified preset fails
    // instead of passing by accident.
    saved.presetModified = vst3->getBoolAttribute ("parameter-changed-since-last-preset", true);
    if (auto* locations = document->getChildByName ("Locations"))
        for (auto* location : locations->getChildWithTagNameIterator ("Location"))
            if (location->getStringAttribute ("flags").contains ("IsMark"))
                ++saved.markers;
    return saved;
}
} // namespace yndwindow
