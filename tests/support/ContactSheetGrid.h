#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>

namespace ynd::test
{
// A contact sheet for a person to look at: captioned pictures laid out in rows on
// a dark ground. captionSlack lets a caption run past the width of its picture.
struct ContactSheetGrid
{
    ContactSheetGrid (int width, int height, int captionSlack = 0)
        : image (juce::Image::RGB, width, height, true), g (image), slack (captionSlack)
    {
        g.fillAll (juce::Colour (0xff2b2e33));
    }

    void add (const juce::Image& tile, const juce::String& caption)
    {
        if (x + tile.getWidth() > image.getWidth() - 20)
            newRow();
        g.drawImageAt (tile, x, y + 22);
        g.setColour (juce::Colours::white.withAlpha (0.8f));
        g.setFont (juce::Font (15.0f));
        g.drawText (caption, x, y, tile.getWidth() + slack, 20, juce::Justification::centredLeft);
        x += tile.getWidth() + 20;
        rowHeight = std::max (rowHeight, tile.getHeight() + 22);
    }

    void newRow()
    {
        x = 20;
        y += rowHeight + 20;
        rowHeight = 0;
    }

    juce::Image image;
    juce::Graphics g;
    int slack;
    int x = 20, y = 20, rowHeight = 0;
};
} // namespace ynd::test
