#pragma once

// Painting the editor into images for pixel probes, and a graphics context that also records the
// texts drawn through it (glyph by glyph, with font, colour and position) while it renders them.

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

namespace painting_test
{
// The component and its children, painted with the software renderer into a new transparent image.
inline juce::Image paintComponent (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}

// One run of glyphs drawn by one text call (spaces are not drawn, so they are not in `text`).
struct DrawnText
{
    juce::String text;
    juce::String typefaceName;
    float fontHeight = 0.0f;
    juce::Colour colour;
    juce::Point<float> firstGlyph; // origin of the first glyph on its baseline, in image pixels
    juce::Rectangle<float> inked;  // the glyphs' outlines, in image pixels
};

// Renders into an image like the software renderer and records every glyph it draws. A text run
// ends at every call that starts another drawing (a text call first asks for the clip).
class RecordingContext : public juce::LowLevelGraphicsContext
{
public:
    explicit RecordingContext (const juce::Image& image) : renderer (image) {}

    // The texts drawn so far; ends the run being drawn.
    const std::vector<DrawnText>& texts()
    {
        endRun();
        return drawnTexts;
    }

    // The runs whose text is `text` with its spaces removed.
    std::vector<DrawnText> find (const juce::String& text)
    {
        const auto wanted = text.removeCharacters (" ");
        std::vector<DrawnText> found;
        for (const auto& drawn : texts())
            if (drawn.text == wanted)
                found.push_back (drawn);
        return found;
    }

    bool isVectorDevice() const override { return false; }
    void setOrigin (juce::Point<int> o) override
    {
        state.transform = juce::AffineTransform::translation ((float) o.x, (float) o.y).followedBy (state.transform);
        renderer.setOrigin (o);
    }
    void addTransform (const juce::AffineTransform& t) override
    {
        state.transform = t.followedBy (state.transform);
        renderer.addTransform (t);
    }
    float getPhysicalPixelScaleFactor() override { return renderer.getPhysicalPixelScaleFactor(); }
    bool clipToRectangle (const juce::Rectangle<int>& r) override { return renderer.clipToRectangle (r); }
    bool clipToRectangleList (const juce::RectangleList<int>& r) override { return renderer.clipToRectangleList (r); }
    void excludeClipRectangle (const juce::Rectangle<int>& r) override { renderer.excludeClipRectangle (r); }
    void clipToPath (const juce::Path& p, const juce::AffineTransform& t) override { renderer.clipToPath (p, t); }
    void clipToImageAlpha (const juce::Image& i, const juce::AffineTransform& t) override { renderer.clipToImageAlpha (i, t); }
    bool clipRegionIntersects (const juce::Rectangle<int>& r) override
    {
        endRun();
        return renderer.clipRegionIntersects (r);
    }
    juce::Rectangle<int> getClipBounds() const override { return renderer.getClipBounds(); }
    bool isClipEmpty() const override { return renderer.isClipEmpty(); }
    void saveState() override
    {
        savedStates.push_back (state);
        renderer.saveState();
    }
    void restoreState() override
    {
        if (! savedStates.empty())
        {
            state = savedStates.back();
            savedStates.pop_back();
        }
        renderer.restoreState();
    }
    void beginTransparencyLayer (float opacity) override { renderer.beginTransparencyLayer (opacity); }
    void endTransparencyLayer() override { renderer.endTransparencyLayer(); }
    void setFill (const juce::FillType& fill) override
    {
        state.fill = fill;
        renderer.setFill (fill);
    }
    void setOpacity (float opacity) override
    {
        state.opacity = opacity;
        renderer.setOpacity (opacity);
    }
    void setInterpolationQuality (juce::Graphics::ResamplingQuality q) override { renderer.setInterpolationQuality (q); }
    void fillRect (const juce::Rectangle<int>& r, bool replace) override
    {
        endRun();
        renderer.fillRect (r, replace);
    }
    void fillRect (const juce::Rectangle<float>& r) override
    {
        endRun();
        renderer.fillRect (r);
    }
    void fillRectList (const juce::RectangleList<float>& r) override
    {
        endRun();
        renderer.fillRectList (r);
    }
    void fillPath (const juce::Path& p, const juce::AffineTransform& t) override
    {
        endRun();
        renderer.fillPath (p, t);
    }
    void drawImage (const juce::Image& i, const juce::AffineTransform& t) override
    {
        endRun();
        renderer.drawImage (i, t);
    }
    void drawLine (const juce::Line<float>& l) override
    {
        endRun();
        renderer.drawLine (l);
    }
    void setFont (const juce::Font& f) override
    {
        state.font = f;
        renderer.setFont (f);
    }
    const juce::Font& getFont() override { return renderer.getFont(); }
    void drawGlyph (int glyphNumber, const juce::AffineTransform& t) override
    {
        recordGlyph (glyphNumber, t);
        renderer.drawGlyph (glyphNumber, t);
    }

private:
    struct State
    {
        juce::AffineTransform transform;
        juce::FillType fill;
        float opacity = 1.0f;
        juce::Font font;
    };

    void recordGlyph (int glyphNumber, const juce::AffineTransform& t)
    {
        const auto colour = state.fill.colour.withMultipliedAlpha (state.opacity);
        juce::Point<float> position (t.getTranslationX(), t.getTranslationY());
        position.applyTransform (state.transform);
        const auto typefaceName = state.font.getTypefaceName();
        juce::Path outline;
        if (auto typeface = state.font.getTypefacePtr())
            typeface->getOutlineForGlyph (glyphNumber, outline);
        const auto height = state.font.getHeight();
        const auto inked = outline.getBoundsTransformed (juce::AffineTransform::scale (height * state.font.getHorizontalScale(), height)
                                                             .followedBy (t)
                                                             .followedBy (state.transform));
        const bool sameRun = current.has_value() && current->colour == colour && current->typefaceName == typefaceName
                             && current->fontHeight == state.font.getHeight() && current->firstGlyph.y == position.y
                             && position.x > lastGlyphX;
        if (! sameRun)
        {
            endRun();
            current = DrawnText { {}, typefaceName, state.font.getHeight(), colour, position, inked };
        }
        current->inked = current->inked.getUnion (inked);
        // The embedded typefaces number their glyphs by character.
        current->text << juce::String::charToString ((juce::juce_wchar) glyphNumber);
        lastGlyphX = position.x;
    }

    void endRun()
    {
        if (current.has_value())
            drawnTexts.push_back (*current);
        current.reset();
    }

    juce::LowLevelGraphicsSoftwareRenderer renderer;
    State state;
    std::vector<State> savedStates;
    std::optional<DrawnText> current;
    float lastGlyphX = 0.0f;
    std::vector<DrawnText> drawnTexts;
};

// Paints the component and its children through a recording context over `image`.
inline void paintRecording (juce::Component& component, RecordingContext& context)
{
    juce::Graphics g (context);
    component.paintEntireComponent (g, false);
}
} // namespace painting_test
