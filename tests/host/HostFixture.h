/*
 * Gives each test a loaded plug-in and the sample rate and block size to run it with.
 */
#pragma once

#include "host/PluginHost.h"

#include <gtest/gtest.h>

// Loads a fresh instance of the built bundle for each test.
class HostFixture : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    void SetUp() override
    {
        juce::String error;
        plugin = host.load (juce::File (YND_BUNDLE_PATH), sampleRate, blockSize, error);
        ASSERT_NE (plugin, nullptr) << error;
    }

    // Throws because the ASSERT macros of GoogleTest need a function that returns void, and a
    // reference cannot be null.
    juce::AudioProcessorParameter& param (const juce::String& name)
    {
        auto* p = yndhost::findParameter (*plugin, name);
        if (p == nullptr)
            throw std::runtime_error (("no parameter " + name).toStdString());
        return *p;
    }

    // Declared before plugin, so it is destroyed after the instance it loaded.
    yndhost::PluginHost host;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
