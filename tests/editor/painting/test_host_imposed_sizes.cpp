// Sizes a host imposes off 7 : 6: the whole face shows, laid out by the limiting dimension and
// centred, the rest of the window background. Writes PNGs of them into the snapshot folder.

#include "editor_fixture.h"
#include "painting_support.h"

#include "editor/widgets/Krossover.h"

#include <gtest/gtest.h>

namespace
{
using editor_test::EditorFixture;
using painting_test::DrawnText;
using painting_test::RecordingContext;

std::vector<DrawnText> textsOfOnePaint (ZarvelinOruAudioProcessorEditor& editor)
{
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true, juce::SoftwareImageType());
    RecordingContext context (image);
    painting_test::paintRecording (editor, context);
    return context.texts();
}

void fadeInFully (ZarvelinOruAudioProcessorEditor& editor)
{
    for (int tick = 0; tick < 20; ++tick)
        editor.timerCallback();
}

// The framework's badge, where a build shows it, sits in the window's corner, not on the face.
void hideBadge (juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (dynamic_cast<juce::JUCESplashScreen*> (child) != nullptr)
            child->setVisible (false);
}

void writeSnapshot (const juce::Image& image, const juce::String& name)
{
    const juce::File folder (ZARVELIN_SNAPSHOT_FOLDER);
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out)) << name;
}

struct ImposedSize
{
    int width, height;
    float unit;
};

void PrintTo (const ImposedSize& size, std::ostream* stream)
{
    *stream << size.width << "x" << size.height;
}

class HostImposedSize : public ::testing::TestWithParam<ImposedSize>
{
};

// Every child and every drawn glyph inside the window; the version below the band boxes, which
// end at 81 units below the face's top.
TEST_P (HostImposedSize, ShowsTheWholeFace)
{
    const auto size = GetParam();
    EditorFixture fixture (size.width, size.height);
    auto& editor = *fixture.editor;
    fadeInFully (editor);
    const auto texts = textsOfOnePaint (editor);
    const auto window = editor.getLocalBounds();

    EXPECT_FLOAT_EQ (editor.unit, size.unit);
    // The about area reaches a unit past the face's right edge by design.
    for (auto* child : editor.getChildren())
    {
        if (child->isVisible() && child != &editor.aboutButton)
        {
            EXPECT_TRUE (window.contains (child->getBounds())) << child->getBounds().toString();
        }
    }

    ASSERT_GT (texts.size(), 40u);
    float bandBoxesBottom = 0.0f;
    for (const auto& text : texts)
    {
        EXPECT_TRUE (window.toFloat().expanded (0.5f).contains (text.inked)) << text.text << " " << text.inked.toString();
        if (text.text == "LOW" && text.colour.getAlpha() == 255)
            bandBoxesBottom = text.inked.getY() + 49.0f * editor.unit;
    }
    const auto version = std::find_if (texts.begin(), texts.end(), [] (const auto& t) { return t.text == "VERSION3.1.0"; });
    ASSERT_NE (version, texts.end());
    EXPECT_GT (version->inked.getY(), bandBoxesBottom);

    const auto name = "editor-" + juce::String (size.width) + "x" + juce::String (size.height) + ".png";
    writeSnapshot (fixture.paint(), name);
}

INSTANTIATE_TEST_SUITE_P (Sizes, HostImposedSize,
                          ::testing::Values (ImposedSize { 392, 300, 3.5f }, ImposedSize { 700, 500, 500.0f * 7.0f / 600.0f },
                                             ImposedSize { 350, 400, 3.5f }, ImposedSize { 2100, 1500, 17.5f }),
                          [] (const auto& info) {
                              return std::to_string (info.param.width) + "x" + std::to_string (info.param.height);
                          });

// 392 x 300 holds the 350 x 300 face, 21 pixels in from either side, pixel for pixel; only the
// resize grip keeps to the window's corner.
TEST (HostImposedSize, WiderWindowCentresTheFaceOfItsHeight)
{
    EditorFixture narrow (350, 300), wide (392, 300);
    for (auto* fixture : { &narrow, &wide })
    {
        fadeInFully (*fixture->editor);
        hideBadge (*fixture->editor);
    }
    const auto face = narrow.paint();
    const auto window = wide.paint();
    const juce::Rectangle<int> grip (350 - 9, 300 - 9, 9, 9);

    int different = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 350; ++x)
            if (! grip.contains (x, y))
                different += face.getPixelAt (x, y) != window.getPixelAt (x + 21, y) ? 1 : 0;
    EXPECT_EQ (different, 0);

    // The margins continue the background, darker away from the face's centre.
    EXPECT_EQ (window.getPixelAt (5, 150).getAlpha(), 255);
    EXPECT_LT (window.getPixelAt (5, 280).getBrightness(), window.getPixelAt (5, 150).getBrightness() + 0.001f);
}
} // namespace
