// ScopedDefaultLookAndFeel: one shared CustomLookAndFeel is the framework's default while any holder
// lives; the last holder puts the framework's own default back and releases the instance.

#include "editor/look/ScopedDefaultLookAndFeel.h"

#include "editor/look/EmbeddedTypefaces.h"
#include "editor/look/Palette.h"

#include "look_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The cast is made on a pointer, so a default of another type gives null instead of throwing.
bool defaultIsCustom()
{
    return dynamic_cast<CustomLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()) != nullptr;
}

// Holders are released in the order they were made, so the instance has to outlive the holder that
// first brought it into being.
TEST (ScopedDefaultLookAndFeel, TheDefaultStaysUntilTheLastHolderGoes)
{
    // The test needs a clean start: a holder still alive from elsewhere would make every later
    // check on release meaningless.
    ASSERT_FALSE (defaultIsCustom());

    auto first = std::make_unique<ScopedDefaultLookAndFeel>();
    auto second = std::make_unique<ScopedDefaultLookAndFeel>();

    EXPECT_EQ (&first->getLookAndFeel(), &second->getLookAndFeel());
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &first->getLookAndFeel());

    // The shared instance holds its typeface until it is released.
    const auto typeface = first->getLookAndFeel().getTypefaceForFont ({});
    // The count is taken as a baseline, not compared with a fixed number, because it includes this
    // local pointer and every other owner at this point.
    const auto heldWhileAlive = typeface->getReferenceCount();

    // With one holder left nothing may change, neither the default nor the number of owners of the
    // typeface.
    first.reset();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &second->getLookAndFeel());
    EXPECT_EQ (typeface->getReferenceCount(), heldWhileAlive);

    second.reset();
    EXPECT_FALSE (defaultIsCustom());
    // V4 is the framework's built-in default, so this checks what was restored and not only that
    // the custom one has gone.
    EXPECT_NE (dynamic_cast<juce::LookAndFeel_V4*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    // The one remaining reference is the local pointer, so the instance and any cache have let go
    // of the typeface.
    EXPECT_EQ (typeface->getReferenceCount(), 1);
}

// The label exists before the holder and outlives it. Its look-and-feel is therefore resolved at
// each call, and no pointer to the released instance stays behind in it.
TEST (ScopedDefaultLookAndFeel, ComponentsWithoutTheirOwnFollowTheDefault)
{
    juce::Label label;
    {
        ScopedDefaultLookAndFeel holder;
        EXPECT_EQ (&label.getLookAndFeel(), &holder.getLookAndFeel());
        EXPECT_EQ (label.findColour (juce::Label::textColourId), Palette::lightText);
    }
    EXPECT_EQ (dynamic_cast<CustomLookAndFeel*> (&label.getLookAndFeel()), nullptr);
}

// In each cycle the older holder goes first, so the newer one alone keeps the instance alive for a
// while. Repeating this would expose an instance or typeface left over from an earlier cycle.
TEST (ScopedDefaultLookAndFeel, OverlappingCyclesReleaseEveryInstanceAndTypeface)
{
    juce::Typeface::Ptr lastTypeface;

    for (int cycle = 0; cycle < 200; ++cycle)
    {
        auto older = std::make_unique<ScopedDefaultLookAndFeel>();
        auto newer = std::make_unique<ScopedDefaultLookAndFeel>();
        older.reset();

        ASSERT_TRUE (defaultIsCustom()) << cycle;
        // Holding the previous typeface keeps its memory from being reused, so the pointer
        // comparison below really tells two objects apart. In the first cycle it is null.
        const auto previousTypeface = lastTypeface;
        // This goes through an ordinary Font, so a stale entry in the framework's typeface cache
        // would return the previous cycle's typeface and fail the next two checks.
        lastTypeface = juce::Font (20.0f).getTypefacePtr();
        ASSERT_EQ (lastTypeface.get(), newer->getLookAndFeel().getTypefaceForFont ({}).get()) << cycle;
        ASSERT_NE (lastTypeface.get(), previousTypeface.get()) << cycle;

        // Once the last holder is gone, lastTypeface must be the sole owner; previousTypeface
        // refers to a different object and does not add to the count.
        newer.reset();
        ASSERT_FALSE (defaultIsCustom()) << cycle;
        // Neither a look-and-feel nor the typeface cache still holds the typeface: the instance is gone.
        ASSERT_EQ (lastTypeface->getReferenceCount(), 1) << cycle;
    }

    // Fonts resolved afterwards no longer come from the released instance.
    EXPECT_NE (juce::Font (20.0f).getTypefacePtr().get(), lastTypeface.get());
}

// Without any system font, plain fonts still draw: they resolve to the embedded typeface.
TEST (ScopedDefaultLookAndFeel, PlainFontsDrawTextWithTheEmbeddedTypeface)
{
    ScopedDefaultLookAndFeel holder;
    const juce::Colour background (0xff000000);
    auto image = look_test::filledImage (200, 60, background);

    // No family is named, so the typeface depends entirely on the default look-and-feel that the
    // holder installed.
    const juce::Font font (30.0f);
    EXPECT_EQ (font.getTypefacePtr()->getName(), "DINCond-Medium");

    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (font);
        g.drawText ("Zarvelin Oru", image.getBounds(), juce::Justification::centred, false);
    }

    // The threshold is a lower bound out of 12000 pixels: it shows that text was drawn without
    // fixing the exact rasterised shapes.
    EXPECT_GT (look_test::countPixelsNotEqualTo (image, background), 300);
}

// A sample of both typefaces and some knobs, written for a person to look at.
TEST (ScopedDefaultLookAndFeel, WritesASampleSheet)
{
    ScopedDefaultLookAndFeel holder;
    auto image = look_test::filledImage (700, 300, Palette::darkBackground);
    {
        juce::Graphics g (image);
        g.setColour (Palette::lightText);
        g.setFont (juce::Font (40.0f));
        g.drawText ("ZARVELIN ORU  AVATAR To LT 0123456789", 10, 10, 680, 50, juce::Justification::left, false);
        // Black has to be loaded explicitly, because a plain font resolves to Medium while the
        // holder lives.
        g.setFont (juce::Font (EmbeddedTypefaces::loadBlack()).withHeight (40.0f));
        // The accented letters are given as UTF-8 bytes, so the text does not depend on the source
        // file's encoding.
        g.drawText (juce::String::fromUTF8 ("AUDIO VANTOREL  \xc3\x84\xc3\x96\xc3\x9c \xc3\xa9\xc3\xa8"), 10, 60, 680, 50, juce::Justification::left, false);
        g.setFont (juce::Font (18.0f));
        g.drawText ("abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ !?&%()[]", 10, 115, 680, 30, juce::Justification::left, false);

        juce::Slider knob;
        knob.setColour (juce::Slider::rotarySliderFillColourId, Palette::lightText);
        knob.setColour (juce::Slider::rotarySliderOutlineColourId, Palette::accentRed);
        const auto pi = juce::MathConstants<float>::pi;
        // Knobs 120 wide advance by 140, at x = 10, 150, 290 and 430. That leaves x = 570 for the
        // last one, whose width of 130 ends exactly at the image's edge of 700.
        int x = 10;
        for (float position : { 0.0f, 0.25f, 0.5f, 1.0f })
        {
            holder.getLookAndFeel().drawRotarySlider (g, x, 160, 120, 120, position, 1.2f * pi, 2.8f * pi, knob);
            x += 140;
        }
        holder.getLookAndFeel().drawRotarySlider (g, x, 180, 130, 80, 0.6f, 1.2f * pi, 2.8f * pi, knob);
    }

    const auto folder = juce::File (ZARVELIN_SNAPSHOT_FOLDER);
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("look_sample.png");
    // A FileOutputStream opened on an existing file appends to it, so an old image must be deleted
    // first or the new one would be written behind it.
    file.deleteFile();
    {
        // The scope closes the stream, which flushes its buffer, before the file size is read.
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }
    EXPECT_GT (file.getSize(), 1000);
}
} // namespace
