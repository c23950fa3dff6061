#pragma once

#include "ComponentHandler.h"
#include "HostApplication.h"
#include "HostWindows.h"
#include "ParameterChanges.h"
#include "PlugFrame.h"
#include "RunLoop.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace vst3host
{
class ConnectionProxy;
class Module;

// A small VST3 host written on the SDK's interfaces alone, that does what
// Ardour 7.3 does with a plug-in on Linux:
// - it creates the component and the edit controller, initialises both, gives
//   the controller its component handler, then connects the two through
//   connection proxies, in that order;
// - it processes stereo blocks at 48 kHz, 512 frames, on an audio thread of
//   its own, delivering the parameter changes it queued with the next block;
// - it shows the plug-in's view in a window of its own (HostWindows) and runs
//   the plug-in's message loop on its user-interface thread, which is the
//   thread that calls pump;
// - it lists the program-change parameter as no control: the plug-in's edits
//   of it change nothing here, while an edit of any other parameter marks the
//   preset shown in its selector as modified;
// - it answers IUnitHandler::notifyProgramListChange by reading the program
//   parameter from the controller and loading that factory program as its
//   selector does (selectProgram): the program goes out through the next
//   block's parameter changes and setParamNormalized, and the selector shows
//   the program's name, unmodified.
// Every call of the controller on the host is recorded (calls). Everything but
// process runs on the thread that made the host.
class Host
{
public:
    // What the host's preset selector shows: "(none)" until a program was loaded.
    struct Selector
    {
        std::string name = "(none)";
        bool modified = false;
    };

    // A host normally keeps the bundle's module loaded while instances come and
    // go (Module::shared); one made with its own module closes it when it goes.
    enum class ModuleUse
    {
        shared,
        own
    };
    explicit Host (const std::string& bundlePath, ModuleUse use = ModuleUse::shared);
    ~Host();
    Host (const Host&) = delete;
    Host& operator= (const Host&) = delete;

    // False (with a reason) when the plug-in could not be loaded and set up.
    bool isLoaded() const { return controller != nullptr && processor != nullptr; }
    const std::string& error() const { return failure; }

    // The plug-in's view in the host's plug-in window. False when it could not be shown.
    bool openView();
    void closeView();
    // Hides the host's plug-in window with the view still in it, and shows it
    // again, as Ardour does when the user closes and reopens it.
    void hideView() { windows.hidePluginWindow(); }
    void showView() { windows.showPluginWindow(); }
    // The host's own X connection (Display*), the one its windows live on.
    void* connection() const { return windows.connection(); }

    // The host's windows (see HostWindows) and the plug-in's own window inside the socket.
    unsigned long mainWindow() const { return windows.mainWindow(); }
    unsigned long pluginWindow() const { return windows.pluginWindow(); }
    unsigned long socketWindow() const { return windows.socketWindow(); }
    unsigned long viewWindow() const { return windows.viewWindow(); }
    unsigned long focusWindowOf (unsigned long topLevel) const { return windows.focusWindowOf (topLevel); }
    // Keys the host's own windows received, in order.
    const std::vector<KeyRecord>& keys() const { return windows.keys; }
    void clearKeys() { windows.keys.clear(); }
    // Answers the window manager's focus requests for a click into the plug-in
    // only after the plug-in took the keyboard (see HostWindows::answerFocusLate).
    void answerFocusRequestsLate (bool late) { windows.answerFocusLate = late; }

    // Runs the host's user-interface loop for this long: the plug-in's file
    // descriptors and timers, and the events of the host's windows.
    void pump (int milliseconds);
    // Pumps until the condition holds or the time is up; true when it held.
    bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds);

    // Processes blocks of silence on the host's audio thread; the queued
    // parameter changes go with the first block.
    void process (int blocks = 1);

    // The component's saved state (IComponent::getState).
    std::string saveState();
    // The controller's normalised value of a parameter.
    double parameterValue (Steinberg::Vst::ParamID id);
    // The ID of the parameter with this title; kNoParamId when there is none.
    Steinberg::Vst::ParamID parameterId (const std::string& title);

    // The program-change parameter and the factory programs, as the host found them.
    Steinberg::Vst::ParamID programParameterId() const { return programParameter; }
    int programCount() const { return programs; }
    std::string programName (int index);
    // The program list's ID as IUnitInfo reports it: for the root unit
    // (getUnitInfo) and for the first list (getProgramListInfo).
    Steinberg::Vst::ProgramListID rootUnitProgramListId();
    Steinberg::Vst::ProgramListID firstProgramListId();

    // Loads a factory program as the host's preset selector does.
    void selectProgram (int index);
    const Selector& selector() const { return shown; }

    // Every call of the controller on the host, in order; and only the program list changes.
    const std::vector<HandlerCall>& calls() const { return handler.calls; }
    std::vector<HandlerCall> programListChanges() const;
    void clearCalls() { handler.calls.clear(); }
    // The plug-in's output parameter changes of the blocks processed so far.
    std::vector<std::pair<Steinberg::Vst::ParamID, double>> outputChanges;

private:
    bool load (const std::string& bundlePath, ModuleUse use);
    bool connect();
    void findParameters();
    bool startProcessing();
    void observe (HandlerCall& call);
    void answer (const HandlerCall& call);
    void queueChange (Steinberg::Vst::ParamID id, double value);
    void resizeWindows (int width, int height);

    HostApplication& application = HostApplication::shared(); // before the module: it outlives it
    std::shared_ptr<Module> module;
    std::string failure;
    ComponentHandler handler;
    HostWindows windows;
    RunLoop runLoop;
    PlugFrame frame;

    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    Steinberg::Vst::IUnitInfo* unitInfo = nullptr;
    std::unique_ptr<ConnectionProxy> componentProxy, controllerProxy;
    bool separateController = false, active = false;
    Steinberg::IPlugView* view = nullptr;

    Steinberg::Vst::ParamID programParameter = Steinberg::Vst::kNoParamId;
    int programs = 0;
    // The host's copy of every control's value, as its mixer strip shows it.
    std::map<Steinberg::Vst::ParamID, double> controls;
    Selector shown;

    std::mutex queueLock;
    ParameterChanges queued; // under queueLock
};
} // namespace vst3host
