#pragma once

#include "update/UpdateChecker.h"
#include "update/UpdatesFolder.h"

namespace halvern::update
{
// What the download task needs, copied when it starts so that the worker never reads
// the checker.
struct DownloadTaskInputs
{
    Installer installer;
    juce::String productKey;
    Version version;
    juce::String platformKey;
    bool addressAccepted = false;
    juce::File updatesFolder = defaultUpdatesFolder();
};

struct ReverifyTaskInputs
{
    juce::String installerPath;
    Installer installer;
};

// Clears this product's old downloads, downloads the installer into a fresh folder and
// verifies it; posts refusal, progress, failure, verification and ready calls.
void downloadTask (const DownloadTaskInputs& inputs, UpdateChecker::Job& job);

// Checks the installer once more just before it is opened and posts the launch call.
void reverifyTask (const ReverifyTaskInputs& inputs, UpdateChecker::Job& job);
} // namespace halvern::update
