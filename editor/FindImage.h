#pragma once

#include <juce_graphics/juce_graphics.h>

namespace motion
{
// The decoded embedded picture with this exact file name ("lamp-9@2x.jpg"),
// shared through the image cache; a null image when no entry of that name has data.
juce::Image findImage (const juce::String& fileName);
} // namespace motion
