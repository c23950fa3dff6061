/*
 * Loads a plug-in, sets it up and drives its view, parameters and audio for the tests. The
 * constructor runs load, connect, findParameters and startProcessing in that order, each using the
 * interfaces the earlier ones obtained; the destructor takes them down again. Calls from the
 * controller pass through observe and answer, which update the selector and the host's copy of the
 * controls. Parameter changes gather in queued under queueLock until process hands them to the
 * audio thread. The view lives between openView and closeView, and pump keeps its events and
 * timers running.
 */
#include "Vst3Host.h"

#include "ConnectionProxy.h"
#include "MemoryStream.h"
#include "Module.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>
#include <pluginterfaces/vst/vstspeaker.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace vst3host
{
using namespace Steinberg;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Works per UTF-16 unit, so an accented letter gives one question mark and a character stored as a
// surrogate pair gives two. The text must end with a zero.
std::string toAscii (const Vst::TChar* text)
{
    std::string result;
    for (; *text != 0; ++text)
        result += *text < 128 ? (char) *text : '?';
    return result;
}

// A successful query hands over a reference, so every non-null result has to be released by the
// caller. A null object gives null, which lets optional interfaces be asked for without a check
// first.
template <typename Interface>
Interface* queryFrom (FUnknown* object)
{
    void* found = nullptr;
    if (object == nullptr || object->queryInterface (Interface::iid, &found) != kResultOk)
        return nullptr;
    return static_cast<Interface*> (found);
}

// Takes the pointer by reference and clears it, so releasing twice does nothing the second time
// and later null checks hold.
template <typename Interface>
void releaseAndClear (Interface*& object)
{
    if (object != nullptr)
        object->release();
    object = nullptr;
}
} // namespace

Host::Host (const std::string& bundlePath, ModuleUse use)
    : frame (runLoop, [this] (int width, int height) { resizeWindows (width, height); })
{
    handler.observe = [this] (HandlerCall& call) { observe (call); };
    handler.answer = [this] (const HandlerCall& call) { answer (call); };
    if (! windows.isOpen())
        failure = windows.error();
    else if (load (bundlePath, use) && connect())
    {
        findParameters();
        if (! startProcessing())
            failure = "the plug-in refused stereo processing at 48 kHz";
    }
    // Dropping the processor is what makes isLoaded false after a late failure, even though
    // controller and component may still exist for the destructor to terminate.
    if (! failure.empty())
        releaseAndClear (processor);
}

// Order matters: the view goes before the controller that made it, processing stops before the
// component is deactivated, and the proxies disconnect while both ends are still alive. Interfaces
// are released last, within the body, because the module member is destroyed after it and their
// code must still be loaded.
Host::~Host()
{
    closeView();
    if (processor != nullptr && active)
    {
        processor->setProcessing (false);
        component->setActive (false);
    }
    componentProxy.reset(); // disconnects
    controllerProxy.reset();
    if (controller != nullptr)
    {
        controller->setComponentHandler (nullptr);
        // A controller queried from the component is the same plug-in object, which
        // component->terminate covers; terminating it here too would do so twice.
        if (separateController)
            controller->terminate();
    }
    if (component != nullptr)
        component->terminate();
    releaseAndClear (unitInfo);
    releaseAndClear (processor);
    releaseAndClear (controller);
    releaseAndClear (component);
}

bool Host::load (const std::string& bundlePath, ModuleUse use)
{
    module = use == ModuleUse::shared ? Module::shared (bundlePath) : std::make_shared<Module> (bundlePath);
    auto* factory = module->factory();
    if (factory == nullptr)
    {
        failure = module->error();
        return false;
    }
    if (auto* factory3 = queryFrom<IPluginFactory3> (factory))
    {
        factory3->setHostContext (&application);
        factory3->release();
    }
    for (int32 i = 0; i < factory->countClasses(); ++i)
    {
        PClassInfo info {};
        if (factory->getClassInfo (i, &info) != kResultOk || std::string (info.category) != kVstAudioEffectClass)
            continue;
        void* made = nullptr;
        if (factory->createInstance (info.cid, Vst::IComponent::iid, &made) == kResultOk)
            component = static_cast<Vst::IComponent*> (made);
        // The first audio effect class decides: if it cannot be made, later classes are not tried
        // and the null component is reported below.
        break;
    }
    if (component == nullptr || component->initialize (&application) != kResultOk)
    {
        failure = "no audio effect component could be made";
        return false;
    }

    // A single-object plug-in answers this query itself and was initialised as the component.
    // Otherwise the controller is a class of its own, which needs its own initialize and, through
    // separateController, its own terminate and connection.
    controller = queryFrom<Vst::IEditController> (component);
    if (controller == nullptr)
    {
        TUID controllerId;
        void* made = nullptr;
        if (component->getControllerClassId (controllerId) == kResultOk
            && factory->createInstance (controllerId, Vst::IEditController::iid, &made) == kResultOk)
            controller = static_cast<Vst::IEditController*> (made);
        separateController = true;
        if (controller == nullptr || controller->initialize (&application) != kResultOk)
        {
            failure = "no edit controller could be made";
            releaseAndClear (controller);
            return false;
        }
    }
    return true;
}

bool Host::connect()
{
    // The handler first, the connection after: the controller then has the
    // handler when it meets the processor.
    if (controller->setComponentHandler (&handler) != kResultOk)
    {
        failure = "the controller refused the component handler";
        return false;
    }
    auto* componentPoint = queryFrom<Vst::IConnectionPoint> (component);
    auto* controllerPoint = queryFrom<Vst::IConnectionPoint> (controller);
    // A combined plug-in would be connected to itself, so the proxies are made for separate
    // objects alone. Each proxy wraps one side and is connected to the other side's point.
    if (componentPoint != nullptr && controllerPoint != nullptr && separateController)
    {
        componentProxy = std::make_unique<ConnectionProxy> (componentPoint);
        controllerProxy = std::make_unique<ConnectionProxy> (controllerPoint);
        componentProxy->connect (controllerPoint);
        controllerProxy->connect (componentPoint);
    }
    releaseAndClear (componentPoint);
    releaseAndClear (controllerPoint);

    // Hands the component's state to the controller, so that its parameter values match the
    // processor before findParameters copies them. The rewind makes the controller read from the
    // start of what the component wrote.
    MemoryStream state;
    if (component->getState (&state) == kResultOk)
    {
        state.rewind();
        controller->setComponentState (&state);
    }
    processor = queryFrom<Vst::IAudioProcessor> (component);
    unitInfo = queryFrom<Vst::IUnitInfo> (controller);
    if (processor == nullptr)
        failure = "the component is no audio processor";
    return processor != nullptr;
}

void Host::findParameters()
{
    for (int32 i = 0; i < controller->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};
        if (controller->getParameterInfo (i, info) != kResultOk)
            continue;
        // The program parameter stays out of controls, and answer relies on that to ignore edits
        // of it. Should several parameters carry the flag, the last one is kept.
        if ((info.flags & Vst::ParameterInfo::kIsProgramChange) != 0)
            programParameter = info.id;
        else
            controls[info.id] = controller->getParamNormalized (info.id);
    }
    // Without a program list, programs stays 0 and selectProgram turns down every index.
    Vst::ProgramListInfo list {};
    if (unitInfo != nullptr && unitInfo->getProgramListCount() > 0
        && unitInfo->getProgramListInfo (0, list) == kResultOk)
        programs = list.programCount;
}

// Buses and the processing setup have to be settled while the component is inactive, hence before
// setActive; setProcessing follows activation. The active flag is set last, so the destructor
// stops only what was fully started.
bool Host::startProcessing()
{
    Vst::SpeakerArrangement in = Vst::SpeakerArr::kStereo, out = Vst::SpeakerArr::kStereo;
    if (processor->setBusArrangements (&in, 1, &out, 1) != kResultTrue)
        return false;
    component->activateBus (Vst::kAudio, Vst::kInput, 0, true);
    component->activateBus (Vst::kAudio, Vst::kOutput, 0, true);
    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, blockSize, sampleRate };
    if (processor->setupProcessing (setup) != kResultOk || component->setActive (true) != kResultOk)
        return false;
    processor->setProcessing (true);
    active = true;
    return true;
}

bool Host::openView()
{
    if (! isLoaded() || view != nullptr)
        return view != nullptr;
    view = controller->createView (Vst::ViewType::kEditor);
    if (view == nullptr)
        return false;
    // The size is asked for before attaching because the socket window must exist, with its
    // dimensions, when the view is given it.
    ViewRect size;
    if (view->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID) != kResultTrue
        || view->getSize (&size) != kResultOk)
    {
        releaseAndClear (view);
        return false;
    }
    windows.openPluginWindow (size.getWidth(), size.getHeight());
    // Set before attached, so the plug-in already has its frame if it needs it while attaching. On
    // failure the frame is taken back before the view is released.
    view->setFrame (&frame);
    // The X11 window ID itself travels in the pointer argument; it is not the address of anything.
    if (view->attached (reinterpret_cast<void*> (windows.socketWindow()), kPlatformTypeX11EmbedWindowID) != kResultOk)
    {
        view->setFrame (nullptr);
        releaseAndClear (view);
        windows.closePluginWindow();
        return false;
    }
    // Attaching may have changed the size, so the window follows the view's present one.
    if (view->getSize (&size) == kResultOk)
        resizeWindows (size.getWidth(), size.getHeight());
    return true;
}

void Host::closeView()
{
    if (view == nullptr)
        return;
    view->removed();
    view->setFrame (nullptr);
    releaseAndClear (view);
    windows.closePluginWindow();
    // Lets the loop serve the events and callbacks that closing the view leaves behind.
    pump (50);
}

void Host::resizeWindows (int width, int height) { windows.resizePluginWindow (width, height); }

// Runs the loop in waits of at most 10 ms until the time is up: pump (25) waits about 10, 10 and
// then 5 if nothing happens. Zero still gives one pass, because the loop tests at its end. The
// lower bound of 0 matters, as poll takes a negative timeout as endless.
void Host::pump (int milliseconds)
{
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds (milliseconds);
    do
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (end - Clock::now()).count();
        runLoop.runOnce ((int) std::max<long long> (0, std::min<long long> (left, 10)), windows.connectionFd(),
                         [this] { windows.handleEvents(); });
    } while (Clock::now() < end);
}

// The condition is tested before the clock, so one that already holds returns true without
// pumping, and one met during the last slice still counts. The wait can overrun by about one 10 ms
// slice.
bool Host::pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds (timeoutMilliseconds);
    while (! condition())
    {
        if (Clock::now() >= end)
            return false;
        pump (10);
    }
    return true;
}

void Host::process (int blocks)
{
    if (! isLoaded())
        return;
    ParameterChanges input;
    {
        // The lock covers just the hand-over from queued to input. Clearing the queue under the
        // same lock means that a change is neither lost in between nor delivered again by the next
        // call.
        const std::lock_guard<std::mutex> lock (queueLock);
        for (const auto& [id, value] : queued.lastValues())
            input.add (id, value);
        queued.clear();
    }
    std::vector<std::pair<Vst::ParamID, double>> output;
    // The audio thread: JUCE's wrapper treats the thread that runs its message
    // loop differently, as a host's audio thread is never that one.
    std::thread audio ([&] {
        // Both channels share one buffer: the left takes samples 0 to 511, the right 512 to 1023.
        std::vector<float> silence ((size_t) blockSize * 2, 0.0f), result ((size_t) blockSize * 2, 0.0f);
        float* inputs[] = { silence.data(), silence.data() + blockSize };
        float* outputs[] = { result.data(), result.data() + blockSize };
        Vst::AudioBusBuffers inBus, outBus;
        inBus.numChannels = outBus.numChannels = 2;
        inBus.channelBuffers32 = inputs;
        outBus.channelBuffers32 = outputs;
        Vst::ProcessContext context {};
        context.sampleRate = sampleRate;
        for (int block = 0; block < blocks; ++block)
        {
            ParameterChanges none, changes;
            Vst::ProcessData data;
            data.processMode = Vst::kRealtime;
            data.symbolicSampleSize = Vst::kSample32;
            data.numSamples = blockSize;
            data.numInputs = data.numOutputs = 1;
            data.inputs = &inBus;
            data.outputs = &outBus;
            // The queued changes go to block 0 alone; later blocks get an empty list, so nothing
            // is applied twice.
            data.inputParameterChanges = block == 0 ? &input : &none;
            data.outputParameterChanges = &changes;
            data.processContext = &context;
            processor->process (data);
            for (const auto& change : changes.lastValues())
                output.push_back (change);
            // The position starts at 0 in each call of process: three blocks see 0, 512 and 1024.
            context.projectTimeSamples += blockSize;
        }
    });
    // Joining keeps the locals captured by reference alive for the thread, and lets output be read
    // without a lock.
    audio.join();
    outputChanges.insert (outputChanges.end(), output.begin(), output.end());
}

std::string Host::saveState()
{
    MemoryStream state;
    if (component == nullptr || component->getState (&state) != kResultOk)
        return {};
    return state.contents();
}

double Host::parameterValue (Vst::ParamID id)
{
    // Normalised values lie between 0 and 1, so -1 marks a missing controller.
    return controller != nullptr ? controller->getParamNormalized (id) : -1.0;
}

// Compares after toAscii, so a title with other characters must be given with question marks in
// their place. The first match wins.
Vst::ParamID Host::parameterId (const std::string& title)
{
    for (int32 i = 0; controller != nullptr && i < controller->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};
        if (controller->getParameterInfo (i, info) == kResultOk && toAscii (info.title) == title)
            return info.id;
    }
    return Vst::kNoParamId;
}

std::string Host::programName (int index)
{
    Vst::String128 name {};
    // Names come from the first list, the one findParameters took the program count from.
    if (unitInfo == nullptr || unitInfo->getProgramName (firstProgramListId(), index, name) != kResultOk)
        return {};
    return toAscii (name);
}

Vst::ProgramListID Host::rootUnitProgramListId()
{
    for (int32 i = 0; unitInfo != nullptr && i < unitInfo->getUnitCount(); ++i)
    {
        Vst::UnitInfo info {};
        if (unitInfo->getUnitInfo (i, info) == kResultOk && info.id == Vst::kRootUnitId)
            return info.programListId;
    }
    return Vst::kNoProgramListId;
}

Vst::ProgramListID Host::firstProgramListId()
{
    Vst::ProgramListInfo list {};
    if (unitInfo == nullptr || unitInfo->getProgramListInfo (0, list) != kResultOk)
        return Vst::kNoProgramListId;
    return list.id;
}

void Host::selectProgram (int index)
{
    if (programParameter == Vst::kNoParamId || index < 0 || index >= programs)
        return;
    // Spreads the indices over 0 to 1: with 5 programs, index 2 gives 2 / 4 = 0.5. The max keeps a
    // single program from dividing by zero.
    const float value = (float) index / (float) std::max (1, programs - 1);
    // The processor gets the value with the next block, the controller gets it directly; both are
    // needed to keep the two in step.
    queueChange (programParameter, value);
    controller->setParamNormalized (programParameter, value);
    // Set last, so that an edit or restart the controller reports during setParamNormalized does
    // not leave the new program marked as modified.
    shown = { programName (index), false };
}

std::vector<HandlerCall> Host::programListChanges() const
{
    std::vector<HandlerCall> result;
    for (const auto& call : handler.calls)
        if (call.kind == HandlerCall::notifyProgramListChange)
            result.push_back (call);
    return result;
}

// Completes a program list call with the controller's program value and the component's state at
// that moment. answer picks the program from call.value, so this has to run before it.
void Host::observe (HandlerCall& call)
{
    if (call.kind != HandlerCall::notifyProgramListChange)
        return;
    call.value = programParameter != Vst::kNoParamId ? controller->getParamNormalized (programParameter) : 0.0;
    call.stateAtCall = saveState();
}

// Program list calls turn the value back into an index, the reverse of selectProgram: 0.5 with 5
// programs gives 0.5 * 4 = 2.
void Host::answer (const HandlerCall& call)
{
    if (call.kind == HandlerCall::performEdit)
    {
        const auto control = controls.find (call.id);
        if (control == controls.end())
            return; // the program parameter is no control
        control->second = call.value;
        queueChange (call.id, call.value);
        shown.modified = true;
    }
    else if (call.kind == HandlerCall::restartComponent && (call.id & Vst::kParamValuesChanged) != 0)
    {
        // For a restart, call.id holds flag bits. Each control is compared with the host's copy,
        // and one difference is enough to mark the program modified; the copy is then renewed, so
        // the next restart reports new differences only.
        for (auto& [id, value] : controls)
        {
            const double now = controller->getParamNormalized (id);
            shown.modified = shown.modified || now != value;
            value = now;
        }
    }
    else if (call.kind == HandlerCall::notifyProgramListChange && programParameter != Vst::kNoParamId)
    {
        // The program the parameter holds, whatever index the call named.
        selectProgram ((int) ((float) call.value * (float) std::max (1, programs - 1)));
    }
}

void Host::queueChange (Vst::ParamID id, double value)
{
    const std::lock_guard<std::mutex> lock (queueLock);
    queued.add (id, value);
}
} // namespace vst3host
