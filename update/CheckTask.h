#pragma once

#include "update/UpdateChecker.h"

namespace halvern::update
{
// What the check task needs, copied when the check starts so that the worker never reads
// the checker.
struct CheckTaskInputs
{
    juce::String manifestUrl;
    PublicKey publicKey{};
    bool allowLocalHttp = false;
    juce::String platformKey;
    std::optional<Version> systemVersion;
    juce::String productKey;
    Version current;
};

// Fetches and verifies the manifest, picks this product's release and posts the outcome:
// the check result, or the error state with its texts. A cancelled check posts nothing.
void checkTask (const CheckTaskInputs& inputs, UpdateChecker::Job& job);
} // namespace halvern::update
