// Pixels of the browser painted into an image: row fills, text and menu label colours; a PNG of
// the open browser for a person to look at.

#include "browser_test_support.h"
#include "colour_probes.h"

#include "editor/look/Palette.h"
#include "editor/look/ScopedDefaultLookAndFeel.h"

#include <cstdlib>

namespace
{
using browser_test::BrowserFixture;
using browser_test::writePreset;

// Counts exact matches only. Anti-aliased edges of a glyph are blends and do not count, so a text
// shows up through the pixels it covers fully. The right and bottom edges of the area are
// exclusive.
int countPixels (const juce::Image& image, juce::Rectangle<int> area, juce::uint32 argb)
{
    int n = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += image.getPixelAt (x, y).getARGB() == argb ? 1 : 0;

    return n;
}

// Opens the browser on a small library with Bass selected in column 0 and Round in column 1, so
// both kinds of row can be seen selected and unselected.
class BrowserPainting : public BrowserFixture
{
protected:
    void SetUp() override
    {
        // Gives column 0 the rows Bass, Lead, Solo and column 1 the rows Round, Square, Sub. The
        // tests address rows by these positions, so another file here can shift them.
        writePreset (library.getChildFile ("Bass/Round.vnpreset"), "Round");
        writePreset (library.getChildFile ("Bass/Square.vnpreset"), "Square");
        writePreset (library.getChildFile ("Bass/Sub/Low.vnpreset"), "Low");
        writePreset (library.getChildFile ("Lead/Bright.vnpreset"), "Bright");
        writePreset (library.getChildFile ("Solo.vnpreset"), "Solo");
        openBrowser();
        // Column 1 lists the content of the folder picked in column 0, so Bass has to be picked
        // before Round.
        pickRow (0, "Bass");
        pickRow (1, "Round");
    }

    // Left of a row's text, half way down: the row's fill alone.
    juce::Point<int> fillProbe (int columnIndex, int row)
    {
        // Rows are 28 high, so row 1 is probed at 28 + 14 = 42 below the column's top. This takes
        // the list to be unscrolled. Four pixels in is past the inset of the box.
        const auto& c = column (columnIndex);
        return { c.getX() + 4, c.getY() + row * 28 + 14 };
    }

    // The full band of a row, including the margin around its box; used to look for text colours.
    juce::Rectangle<int> rowArea (int columnIndex, int row)
    {
        const auto& c = column (columnIndex);
        return { c.getX(), c.getY() + row * 28, c.getWidth(), 28 };
    }

    // As a member it is constructed before SetUp opens the browser and stays in force through the
    // test body.
    ScopedDefaultLookAndFeel lookAndFeel;
};

TEST_F (BrowserPainting, RowsFillByKindAndSelection)
{
    // Unselected rows use the same colours as selected ones but mostly transparent: 0x26 is about
    // 15 % and 0x1a about 10 %.
    const struct { const char* what; bool folder; bool selected; juce::uint32 fill; } cases[] = {
        { "folder", true, false, Palette::accentRed.withAlpha ((juce::uint8) 0x26).getARGB() },
        { "selected folder", true, true, Palette::accentRed.getARGB() },
        { "preset", false, false, Palette::orange.withAlpha ((juce::uint8) 0x1a).getARGB() },
        { "selected preset", false, true, Palette::orange.getARGB() },
    };
    // Rows of column 1: 0 Round, 1 Square, 2 Sub.
    const int folderRow = 2, presetRow = 0;

    for (const auto& c : cases)
    {
        // Starts out fully transparent, so the alpha read back is that of the fill alone.
        juce::Image image (juce::Image::ARGB, 186, 28, true, juce::SoftwareImageType());
        {
            juce::Graphics g (image);
            // Paints the item directly with the flag of the case, so the selection made in SetUp
            // plays no part.
            column (1).paintListBoxItem (c.folder ? folderRow : presetRow, g, 186, 28, c.selected);
        }
        // The image stores premultiplied colours. At alpha 0x1a a channel has only 26 steps, so
        // the colour comes back rounded while the alpha stays exact.
        EXPECT_TRUE (colour_probe::colourNearWithExactAlpha (image.getPixelAt (4, 14), juce::Colour (c.fill), 4)) << c.what;
        EXPECT_EQ (image.getPixelAt (0, 14).getAlpha(), 0) << c.what << ": the box is inset";
    }

    // A row index past the end gives an empty item, filled like a preset; on a row thinner than
    // 0.4 unit the box has no size and nothing is drawn.
    const struct { int width, height; bool filled; } emptyItems[] = { { 186, 28, true }, { 2, 28, false }, { 186, 2, false } };

    // With 0.2 unit = 1.4 taken off each side, a width or height of 2 leaves 2 - 2.8, less than
    // nothing.
    for (const auto& e : emptyItems)
    {
        juce::Image image (juce::Image::ARGB, 186, 28, true, juce::SoftwareImageType());
        {
            juce::Graphics g (image);
            // Column 1 has rows 0 to 2, so 7 is past its end.
            column (1).paintListBoxItem (7, g, e.width, e.height, false);
        }

        if (e.filled)
            EXPECT_TRUE (colour_probe::colourNearWithExactAlpha (image.getPixelAt (4, 14),
                                                                 Palette::orange.withAlpha ((juce::uint8) 0x1a), 4))
                << "empty item";
        else
            EXPECT_EQ (countPixels (image, image.getBounds(), 0), 186 * 28) << e.width << "x" << e.height;
    }
}

TEST_F (BrowserPainting, TheOpenBrowserShowsFillsAndTextColours)
{
    const auto image = painting_test::paintComponent (*viewer);

    EXPECT_EQ (image.getPixelAt (300, 5).getARGB(), Palette::browserBackground.getARGB());
    // Column 0: 0 Bass (selected), 1 Lead, 2 Solo; column 1: 0 Round (selected), 1 Square, 2 Sub.
    EXPECT_EQ (image.getPixelAt (fillProbe (0, 0).x, fillProbe (0, 0).y).getARGB(), Palette::accentRed.getARGB());
    // Selected fills are opaque, so the background does not mix in and the colour must match
    // exactly.
    EXPECT_EQ (image.getPixelAt (fillProbe (1, 0).x, fillProbe (1, 0).y).getARGB(), Palette::orange.getARGB());

    // The dimmed fills over the panel's 0xff0a0a0a.
    const auto folder = image.getPixelAt (fillProbe (0, 1).x, fillProbe (0, 1).y);
    // Source-over blending: 10 + (217 - 10) * 38 / 255 gives 40 in integers. The tolerance of 2
    // takes up the renderer's rounding.
    EXPECT_NEAR (folder.getRed(), 0x0a + (0xd9 - 0x0a) * 0x26 / 255, 2);
    // The accent has next to no green, so the fill darkens this channel slightly: 10 - 1 = 9.
    EXPECT_NEAR (folder.getGreen(), 0x0a - 0x0a * 0x26 / 255, 2);
    const auto preset = image.getPixelAt (fillProbe (1, 1).x, fillProbe (1, 1).y);
    // The same blend with the preset colour at 26 / 255: 10 + 19 = 29 for red, and 10 + 8 = 18 for
    // green.
    EXPECT_NEAR (preset.getRed(), 0x0a + (0xc7 - 0x0a) * 0x1a / 255, 2);
    EXPECT_NEAR (preset.getGreen(), 0x0a + (0x5a - 0x0a) * 0x1a / 255, 2);

    EXPECT_GT (countPixels (image, rowArea (1, 0), Palette::browserBackground.getARGB()), 10) << "selected text";
    // Text on a selected row is dark, so no pixel of the light text colour may be left there.
    EXPECT_EQ (countPixels (image, rowArea (1, 0), Palette::lightText.getARGB()), 0);
    EXPECT_GT (countPixels (image, rowArea (1, 1), Palette::lightText.getARGB()), 10) << "unselected text";
    EXPECT_GT (countPixels (image, rowArea (0, 2), Palette::lightText.getARGB()), 10) << "unselected text";
}

TEST_F (BrowserPainting, MenuLabelIsFullyLightOnlyWhileHeldDown)
{
    auto& item = *viewer->menuButtons[0];

    // Sets the button's state directly, without a mouse event. The item is back to normal before
    // the second image, which the rest of the test mostly reads.
    item.setState (juce::Button::buttonDown);
    const auto held = painting_test::paintComponent (*viewer);
    item.setState (juce::Button::buttonNormal);
    const auto released = painting_test::paintComponent (*viewer);

    EXPECT_GT (countPixels (held, item.getBounds(), Palette::lightText.getARGB()), 10);
    EXPECT_EQ (countPixels (released, item.getBounds(), Palette::lightText.getARGB()), 0);

    // Holding one item down must not light up the other six.
    for (int i = 1; i < 7; ++i)
        EXPECT_EQ (countPixels (held, viewer->menuButtons[i]->getBounds(), Palette::lightText.getARGB()), 0) << i;

    // The dim label colour over the background: about 0x5f in every channel.
    int dimLabel = 0;

    for (juce::uint8 v = 0x5d; v <= 0x61; ++v)
        dimLabel += countPixels (released, item.getBounds(), juce::Colour (v, v, v).getARGB());

    EXPECT_GT (dimLabel, 5);

    // Separators below items 0 to 5 only.
    const int x = item.getBounds().getCentreX();
    // The item's box starts at 10 + 1.4 = 11.4 and is 39 - 2.8 = 36.2 high, so it ends at 47.6.
    // That rounds to 48, and the pixel row just above is 47.
    const int below0 = juce::roundToInt (10.0f + 1.4f + (39.0f - 2.8f)) - 1;
    EXPECT_GT (released.getPixelAt (x, below0).getRed(), 0x0a);
    const auto& last = *viewer->menuButtons[6];
    // Scans the last item over its full height, near its left edge, so a separator at another
    // height would be found too.
    for (int y = last.getY(); y < last.getBottom(); ++y)
        EXPECT_EQ (released.getPixelAt (last.getX() + 2, y).getARGB(), Palette::browserBackground.getARGB()) << y;
}

TEST_F (BrowserPainting, LongLabelsEndInAnEllipsisInsideTheirBox)
{
    const juce::String label ("A label far too long to fit into the menu item's box");
    // The item paints its name as its label, so a new name is all it takes to make it overflow.
    viewer->menuButtons[4]->setName (label);
    juce::Image image (juce::Image::ARGB, viewer->getWidth(), viewer->getHeight(), true, juce::SoftwareImageType());
    painting_test::RecordingContext context (image);
    painting_test::paintRecording (*viewer, context);

    // The label's box: the item inset by 0.2 unit.
    const auto box = viewer->menuButtons[4]->getBounds().toFloat().reduced (1.4f);
    std::vector<painting_test::DrawnText> inBox;
    // Texts are assigned to the item by where their first glyph lies, which leaves out the other
    // labels and the rows of the columns.
    for (const auto& drawn : context.texts())
        if (box.contains (drawn.firstGlyph))
            inBox.push_back (drawn);

    ASSERT_EQ (inBox.size(), 1u);
    const auto& drawn = inBox.front();
    EXPECT_TRUE (drawn.text.endsWith ("...")) << drawn.text;
    const auto kept = drawn.text.dropLastCharacters (3);
    // An empty string is a prefix of anything, so the next check means something only if enough of
    // the label was kept.
    EXPECT_GT (kept.length(), 5) << drawn.text;
    // The spaces are removed from the label because the recorded text is expected without them:
    // "Alabelfar" and so on.
    EXPECT_TRUE (label.removeCharacters (" ").startsWith (kept)) << drawn.text;
    EXPECT_GE (drawn.inked.getX(), box.getX());
    EXPECT_LE (drawn.inked.getRight(), box.getRight());
}

TEST_F (BrowserPainting, WritesASnapshotOfTheOpenBrowser)
{
    const juce::File folder (ZARVELIN_SNAPSHOT_FOLDER);
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("browser-700x600.png");
    // FileOutputStream appends to an existing file, so an image left by an earlier run would stay
    // in front of the new one.
    file.deleteFile();

    {
        // The inner scope closes the stream, so the whole image is on disk before it is read back.
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (painting_test::paintComponent (*viewer), out));
    }

    const auto readBack = juce::ImageFileFormat::loadFrom (file);
    ASSERT_EQ (readBack.getBounds(), juce::Rectangle<int> (700, 600));

    // The file holds the browser: its background, the selected folder and preset, a row's text.
    const struct
    {
        // The colours are written out as numbers here, not taken from Palette, so a changed
        // palette entry shows up as a failure.
        const char* what;
        juce::Point<int> at;
        juce::uint32 argb;
    } probes[] = {
        { "background", { 300, 300 }, 0xff0a0a0a },
        { "selected folder", fillProbe (0, 0), 0xffd90130 },
        { "selected preset", fillProbe (1, 0), 0xffc75a16 },
    };

    for (const auto& p : probes)
        EXPECT_TRUE (colour_probe::colourNear (readBack.getPixelAt (p.at.x, p.at.y), juce::Colour (p.argb), 2)) << p.what;

    EXPECT_GT (countPixels (readBack, rowArea (1, 1), 0xffe7e7e7), 10) << "the text of an unselected row";
}
} // namespace
