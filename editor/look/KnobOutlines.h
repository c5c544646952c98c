#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <tuple>

// The shapes a knob is filled with (its body, the body's rim, the track, the value arc and the
// pointer, every stroke already turned into the outline that stroking fills), kept for the last
// knob geometries drawn: a knob that is drawn again at the same place, size, angle and pixel scale
// costs the fills only, with the same pixels as stroking anew.
class KnobOutlines
{
public:
    struct Shapes
    {
        juce::Path body, rim, track, value, pointer;
    };

    // x, y, width, height: the knob's box; the angles in radians clockwise from twelve o'clock.
    const Shapes& get (int x, int y, int width, int height, float startAngle, float endAngle, float angle,
                       float pixelScale);

private:
    using Key = std::tuple<int, int, int, int, float, float, float, float>;
    static Shapes build (int x, int y, int width, int height, float startAngle, float endAngle, float angle,
                         float pixelScale);

    std::map<Key, Shapes> shapes;
};
