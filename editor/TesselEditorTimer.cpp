/*
 * Runs the editor's periodic refresh from one timer whose rate follows window visibility, idleness
 * and the combined display and canvas scale. Each tick measures the time since the last one,
 * passes the engine's peaks to the meters and keeps a decaying hold of the output peak. That hold
 * helps decide idleness, which sets the timer rate again, and drives the glow of the lamps and
 * logo. The tick ends by bringing the controls and learn markers into line with the processor's
 * state.
 */
#include "editor/TesselEditor.h"

#include "processor/YNDProcessor.h"

#include <cmath>

namespace
{
// Linear amplitude, about -70 dB relative to 1.0.
constexpr float silence = 3.16e-4f;
constexpr double maxStepSeconds = 0.25;
constexpr double holdTimeConstant = 0.3;
} // namespace

int TesselEditor::timerIntervalFor (bool isIdle, double approximateScale)
{
    // Integer division below turns these rates into 250, 66 and 33 ms; idleness takes precedence
    // over scale.
    const int rate = isIdle ? 4 : (approximateScale > 1.5 ? 15 : 30);
    return 1000 / rate;
}

void TesselEditor::updateTimerRate()
{
    if (! windowShowing())
    {
        stopTimer();
        return;
    }

    const int interval = timerIntervalFor (idle, displayScale() * (double) canvasScale());
    // A timer already at this interval is left alone, since starting it again would restart its
    // countdown.
    if (! isTimerRunning() || getTimerInterval() != interval)
        startTimer (interval);
}

void TesselEditor::timerCallback()
{
    auto& engine = processor.engine;

    const double now = clock();
    // The first tick has no predecessor and assumes 1/30 s. The upper limit keeps a long stall
    // from counting as a long silence.
    const double dt = lastTickMs > 0.0 ? juce::jlimit (0.0, maxStepSeconds, (now - lastTickMs) / 1000.0) : 1.0 / 30.0;
    lastTickMs = now;

    const int interval = getTimerInterval();
    // Of the timer's intervals only 33 ms passes, so meters and motion alternate there; at 66 or
    // 250 ms each tick does both.
    const bool fast = ! idle && interval >= 1 && interval <= 49;
    ++frameCount;
    const bool meterTick = ! fast || frameCount % 2 == 0;
    const bool motionTick = ! fast || frameCount % 2 != 0;

    meterElapsed += dt;
    const bool engaged = isEngaged();

    float outL, outR;
    if (meterTick)
    {
        // Taking a peak resets it to zero. Ticks without a meter update only load the output
        // peaks, leaving them for the next meter update.
        const float inL = engine.inputPeak[0].exchange (0.0f);
        const float inR = engine.inputPeak[1].exchange (0.0f);
        outL = engine.outputPeak[0].exchange (0.0f);
        outR = engine.outputPeak[1].exchange (0.0f);
        inMeter.update (inL, inR, (float) meterElapsed);
        outMeter.update (outL, outR, (float) meterElapsed);
        distanceStrip.setDistance (engine.distanceMetres.load());
        meterElapsed = 0.0;
    }
    else
    {
        outL = engine.outputPeak[0].load();
        outR = engine.outputPeak[1].load();
    }

    // Idle detection: a decaying hold of the output peak.
    const float pk = std::max (outL, outR);
    outputHold = std::max (outputHold * (float) std::exp (-dt / holdTimeConstant), pk);
    quietSeconds = pk > silence ? 0.0 : quietSeconds + dt;
    // Both conditions must hold: after a peak of 1.0 the hold needs about 2.4 s to fall below the
    // threshold, so the glow fades before the timer slows.
    const bool nowIdle = quietSeconds > 1.0 && outputHold < silence;
    if (nowIdle != idle)
    {
        idle = nowIdle;
        updateTimerRate();
    }

    if (motionTick)
        updateMotion (engaged);

    if (parametersChanged.exchange (false))
        for (auto* knob : { distanceKnob.get(), spaceKnob.get(), mixKnob.get() })
            knob->repaint();

    refreshControls();
    updateLearnMarkers();
}

float TesselEditor::glowLevel (float hold)
{
    const float db = hold > 0.0f ? std::max (20.0f * std::log10 (hold), -100.0f) : -100.0f;
    // Maps -42 dB to 0, -24 dB to 0.5 and -6 dB to 1.
    return juce::jlimit (0.0f, 1.0f, (db + 42.0f) / 36.0f);
}

float TesselEditor::lampPosition (float d)
{
    // The pieces meet at their limits: 0.5 gives -1, 4 gives 0, 36 gives 8, and 100 or more gives
    // 9.
    if (d <= 4.0f)
        return -juce::jlimit (0.0f, 1.0f, (4.0f - d) / 3.5f);
    if (d <= 36.0f)
        return d / 4.0f - 1.0f;
    return std::min (8.0f + (d - 36.0f) / 64.0f, 9.0f);
}

void TesselEditor::updateMotion (bool engaged)
{
    const float level = glowLevel (outputHold);
    lamps->setState (lampPosition (processor.engine.distanceMetres.load()), level, engaged);
    logo.setLevel (level);
}

void TesselEditor::refreshControls()
{
    // 1: A/B.
    const bool onB = processor.compareSlot == 1;
    if (aKey.lit == onB || bKey.lit != onB)
    {
        aKey.lit = ! onB;
        bKey.lit = onB;
        aKey.repaint();
        bKey.repaint();
    }

    // 2-3: undo and redo.
    auto& history = processor.undoHistory;
    undoKey.setEnabled (history.findUndoIndex() >= 0);
    // Redo is offered only while the current state still equals the last recorded one.
    redoKey.setEnabled (! history.redoStack.empty() && history.capture() == history.lastRecorded);

    // 4: preset field.
    const bool user = processor.userPresetName.isNotEmpty();
    const juce::String tag = user ? "USER" : "FACTORY";
    const auto name = user ? processor.userPresetName : processor.getProgramName (processor.getCurrentProgram());
    if (name != presetField.name || tag != presetField.tag)
    {
        presetField.name = name;
        presetField.tag = tag;
        presetField.repaint();
    }

    // 5: ENGAGE.
    const bool lit = isEngaged();
    if (engageKey.lit != lit)
    {
        engageKey.lit = lit;
        engageKey.repaint();
    }

    // 6-7: TYPE and the two switches.
    const auto p = processor.getEngineParameters();
    if (typeKeys->selected != p.type)
    {
        const int index = p.type < 0 ? 0 : std::min (p.type, typeKeys->labels.size() - 1);
        // An out-of-range type differs from the selection on every tick; comparing the clamped
        // index avoids repainting each time.
        if (index != typeKeys->selected)
        {
            typeKeys->setSelected (index);
            typeKeys->repaint();
        }
    }
    levelLockKey->syncToggleState (p.levelLock);
    followKey->syncToggleState (p.follow);
}

void TesselEditor::updateLearnMarkers()
{
    const bool assigned = processor.midiLearn.uiMode.load() == 3;
    const std::pair<yndkit::RoomKnob*, const char*> knobs[] = {
        { distanceKnob.get(), "distance" }, { spaceKnob.get(), "space" }, { mixKnob.get(), "mix" }
    };
    for (const auto& [knob, id] : knobs)
        knob->setLearnMarked (learnTarget.isNotEmpty() && learnTarget == id && ! assigned);
}
