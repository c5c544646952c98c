/*
 * Turns a knob's geometry into ready-to-fill paths and remembers them. get looks up the exact
 * arguments and calls build on a miss; build depends on nothing but those arguments, which is what
 * makes a stored result reusable.
 */
#include "editor/look/KnobOutlines.h"

namespace
{
constexpr size_t maximumKept = 64;

juce::Path arc (float cx, float cy, float radius, float fromAngle, float toAngle)
{
    juce::Path path;
    // The last argument starts a new sub-path at the arc's first point; otherwise a line from the
    // origin would be joined to it.
    path.addCentredArc (cx, cy, radius, radius, 0.0f, fromAngle, toAngle, true);
    return path;
}

// What Graphics::strokePath fills for the path.
juce::Path outline (const juce::Path& path, const juce::PathStrokeType& stroke, float pixelScale)
{
    juce::Path filled;
    stroke.createStrokedPath (filled, path, {}, pixelScale);
    return filled;
}
} // namespace

const KnobOutlines::Shapes& KnobOutlines::get (int x, int y, int width, int height, float startAngle, float endAngle,
                                               float angle, float pixelScale)
{
    const Key key { x, y, width, height, startAngle, endAngle, angle, pixelScale };
    // Floats are compared exactly, so the slightest change of angle makes a new entry.
    if (const auto found = shapes.find (key); found != shapes.end())
        return found->second;
    // The 65th distinct geometry empties the map, which invalidates references returned earlier.
    // Clearing before the insertion keeps the new one valid.
    if (shapes.size() >= maximumKept)
        shapes.clear();
    return shapes.emplace (key, build (x, y, width, height, startAngle, endAngle, angle, pixelScale)).first->second;
}

KnobOutlines::Shapes KnobOutlines::build (int x, int y, int width, int height, float startAngle, float endAngle,
                                          float angle, float pixelScale)
{
    const auto w = (float) width;
    const auto h = (float) height;
    const auto thickness = 0.075f * w;
    // For a 100 by 100 box the thickness is 7.5 and the radius 42.5, so the stroke's outer edge,
    // at 46.25, stays inside the box.
    const auto radius = (float) juce::jmin (width / 2, height / 2) - thickness;
    const auto cx = (float) x + 0.5f * w;
    const auto cy = (float) y + 0.5f * h;
    const juce::PathStrokeType roundedStroke (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded);

    Shapes knob;
    knob.body.addEllipse ((float) x + 0.01f * w, (float) y + 0.01f * w, w - 0.02f * w, h - 0.02f * w);
    knob.body.applyTransform (juce::AffineTransform::scale (0.65f, 0.65f, cx, cy));
    knob.rim = outline (knob.body, { 0.01f * w, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded }, pixelScale);
    knob.track = outline (arc (cx, cy, radius, startAngle, endAngle), roundedStroke, pixelScale);
    knob.value = outline (arc (cx, cy, radius, startAngle, angle), roundedStroke, pixelScale);

    auto pointer = arc (cx, cy, radius, angle - 0.1f, angle + 0.1f);
    // Scaled before stroking, so the arc's radius shrinks from 42.5 to about 23.4 while its
    // thickness stays 7.5. Butt ends keep the short pointer from growing by half a thickness at
    // both ends.
    pointer.applyTransform (juce::AffineTransform::scale (0.55f, 0.55f, cx, cy));
    knob.pointer = outline (pointer, { thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt }, pixelScale);
    return knob;
}
