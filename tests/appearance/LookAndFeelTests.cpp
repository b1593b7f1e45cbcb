/*
 * Paints buttons, combo boxes and tooltips through the look-and-feel into off-screen images and
 * compares single pixels with colours worked out from the palette. The fixture owns one
 * look-and-feel and reads currentPalette through a reference, so expected colours follow when a
 * test swaps the palette. Captions are also painted without their background, which leaves
 * unpainted pixels transparent and lets the scanning helpers find the dot and the text. The theme
 * reset inherited from AppearanceTest keeps a palette changed by one test from reaching the next.
 */
#include "AppearanceTest.h"
#include "ImageChecks.h"

#include "ButtonProperties.h"
#include "Fonts.h"
#include "TurquesaLookAndFeel.h"

namespace
{
// The fixed coordinates in the tests, such as (4, 12), rely on this size: row 12 is the middle of
// a 24-pixel button, where the dot is looked for.
constexpr int buttonWidth = 100;
constexpr int buttonHeight = 24;

// The image starts fully transparent, so an alpha of 0 afterwards means that nothing was painted
// there. Sizes below 1 are raised to 1, which gives a button of width 0 an image to paint into.
juce::Image paintImage (int width, int height, const std::function<void (juce::Graphics&)>& paint)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (width, 1), juce::jmax (height, 1), true);
    juce::Graphics g (image);
    paint (g);
    return image;
}

// Written four times enlarged into the build folder, for people to look at.
void saveForReview (const juce::Image& image, const juce::String& name)
{
    saveReviewImage (image, juce::File (ZELA_REVIEW_IMAGE_DIR), name, 4);
}

// Searches the whole image. The leading :: is needed because this overload hides the global one of
// the same name from an unqualified call made here.
juce::Colour strongestPixel (const juce::Image& image)
{
    return ::strongestPixel (image, image.getBounds());
}

// The first run of painted pixels along a row: [start, end).
juce::Range<int> firstPaintedRun (const juce::Image& image, int y)
{
    // On a row with nothing painted, start runs to the width and end stays equal to it, so the
    // result is an empty range at the right edge rather than an error.
    int start = 0;

    while (start < image.getWidth() && image.getPixelAt (start, y).getAlpha() == 0)
        ++start;

    int end = start;

    while (end < image.getWidth() && image.getPixelAt (end, y).getAlpha() != 0)
        ++end;

    return { start, end };
}

// Scans columns from the right and returns -1 for a blank image. Together with the start of the
// first run this gives the extent of dot plus text.
int lastPaintedColumn (const juce::Image& image)
{
    for (int x = image.getWidth(); --x >= 0;)
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return x;

    return -1;
}
} // namespace

// Each test gets a new look-and-feel. Members are built before SetUp runs, so its colour table
// comes from the palette that the previous TearDown left behind.
class LookAndFeelTest : public AppearanceTest
{
protected:
    // Background first, then text on top, both into one image. The red handed over as background
    // colour is in none of the expected results: the plate must come from the palette and not from
    // this argument.
    juce::Image renderButton (juce::TextButton& button, bool mouseOver)
    {
        return paintImage (button.getWidth(), button.getHeight(), [&] (juce::Graphics& g) {
            lookAndFeel.drawButtonBackground (g, button, juce::Colours::red, mouseOver, false);
            lookAndFeel.drawButtonText (g, button, mouseOver, false);
        });
    }

    // Without the background, the first painted run on the middle row is the dot itself. On a full
    // button it would be the plate.
    juce::Image renderCaption (juce::TextButton& button, bool mouseOver)
    {
        return paintImage (button.getWidth(), button.getHeight(), [&] (juce::Graphics& g) {
            lookAndFeel.drawButtonText (g, button, mouseOver, false);
        });
    }

    static void makeButton (juce::TextButton& button, const juce::String& caption, int width = buttonWidth)
    {
        button.setButtonText (caption);
        button.setSize (width, buttonHeight);
    }

    ui::TurquesaLookAndFeel lookAndFeel;
    // A reference and not a copy, so it shows the new colours as soon as a test assigns to
    // currentPalette.
    const Palette& p = currentPalette;
};

TEST_F (LookAndFeelTest, aSelfTogglingButtonSwitchedOnIsTintedOutlinedAndLit)
{
    juce::TextButton button;
    makeButton (button, "ALINEAR");
    button.setClickingTogglesState (true);
    button.setToggleState (true, juce::dontSendNotification);

    const auto image = renderButton (button, false);
    saveForReview (image, "dot-toggle-on");
    // Switched on, the plate moves a fifth of the way from placa to acento.
    const auto plate = p.placa.interpolatedWith (p.acento, 0.2f);

    EXPECT_TRUE (near (image.getPixelAt (4, 12), plate));
    // Column 1 holds the outline, acento at alpha 0x66 (102 of 255, or 40 %) laid over the tinted
    // plate. Column 4 is already inside it, and column 0 stays unpainted.
    EXPECT_TRUE (near (image.getPixelAt (1, 12), plate.overlaidWith (p.acento.withAlpha ((juce::uint8) 0x66))));
    EXPECT_EQ (image.getPixelAt (0, 12).getAlpha(), 0);

    const auto caption = renderCaption (button, false);
    const auto dot = firstPaintedRun (caption, buttonHeight / 2);
    EXPECT_EQ (dot.getLength(), 6);
    // The dot is 6 pixels wide, so start + 3 falls in its middle, away from the softened edges.
    EXPECT_TRUE (near (caption.getPixelAt (dot.getStart() + 3, buttonHeight / 2), p.acento));
    // The middle between the dot's first column and the text's last one must lie within 2.5 pixels
    // of column 50. Centring the text alone would push the pair off to one side.
    EXPECT_NEAR ((dot.getStart() + lastPaintedColumn (caption)) / 2.0, buttonWidth / 2.0, 2.5); // dot and text centred
    // Cutting away everything up to the dot's end leaves the text, so the accent of the dot cannot
    // be taken for the caption's colour.
    EXPECT_TRUE (near (strongestPixel (caption, caption.getBounds().withTrimmedLeft (dot.getEnd())), p.texto));
}

TEST_F (LookAndFeelTest, aSelfTogglingButtonSwitchedOffIsPlainWithADimDotAndCaption)
{
    juce::TextButton button;
    makeButton (button, "ALINEAR");
    button.setClickingTogglesState (true);

    const auto image = renderButton (button, false);
    saveForReview (image, "dot-toggle-off");
    EXPECT_TRUE (near (image.getPixelAt (4, 12), p.placa, 0));
    EXPECT_TRUE (near (image.getPixelAt (1, 12), p.placa, 0)); // no outline

    const auto caption = renderCaption (button, false);
    const auto dot = firstPaintedRun (caption, buttonHeight / 2);
    EXPECT_TRUE (near (caption.getPixelAt (dot.getStart() + 3, buttonHeight / 2), p.placa.brighter (0.35f)));
    // 0xCC is 204 of 255, so the caption of a switched-off toggle is drawn at 80 % until the mouse
    // is over it.
    EXPECT_TRUE (near (strongestPixel (caption, caption.getBounds().withTrimmedLeft (dot.getEnd())),
                       p.texto.withAlpha ((juce::uint8) 0xCC)));

    const auto hovered = renderButton (button, true);
    EXPECT_TRUE (near (hovered.getPixelAt (4, 12), p.placa.brighter (0.12f)));
    const auto hoveredCaption = renderCaption (button, true);
    // Reuses the dot's range measured without the mouse, which holds as long as hovering changes
    // colours and not positions.
    EXPECT_TRUE (near (strongestPixel (hoveredCaption, hoveredCaption.getBounds().withTrimmedLeft (dot.getEnd())), p.texto));
}

TEST_F (LookAndFeelTest, theDotPropertyMakesAnyButtonADotToggleButAPlainButtonSetOnStaysPlain)
{
    // Three buttons with the same caption: one switched on without the property, one switched on
    // with it, and one left off as the standard to compare with.
    juce::TextButton plain, dotted, plainOff;

    for (auto* b : { &plain, &dotted, &plainOff })
        makeButton (*b, "A/B");

    plain.setToggleState (true, juce::dontSendNotification);
    dotted.setToggleState (true, juce::dontSendNotification);
    dotted.getProperties().set (ui::dotProperty, true);

    const auto plainImage = renderButton (plain, false);
    const auto plainOffImage = renderButton (plainOff, false);
    // A plain button must ignore its toggle state down to the last pixel. ASSERT stops at the
    // first difference instead of reporting up to 2400 of them.
    for (int y = 0; y < buttonHeight; ++y)
        for (int x = 0; x < buttonWidth; ++x)
            ASSERT_EQ (plainImage.getPixelAt (x, y), plainOffImage.getPixelAt (x, y)) << x << "," << y;

    const auto dottedCaption = renderCaption (dotted, false);
    const auto dot = firstPaintedRun (dottedCaption, buttonHeight / 2);
    EXPECT_TRUE (near (dottedCaption.getPixelAt (dot.getStart() + 3, buttonHeight / 2), p.acento));
    EXPECT_TRUE (near (renderButton (dotted, false).getPixelAt (4, 12), p.placa.interpolatedWith (p.acento, 0.2f)));
}

TEST_F (LookAndFeelTest, theColourPropertyColoursThePlainCaptionDimmedUnlessHovered)
{
    // The second button has the same caption but no colour of its own, and shows that the dimming
    // applies to the palette's text colour too.
    juce::TextButton button, standard;
    makeButton (button, "GUARDAR");
    makeButton (standard, "GUARDAR");
    ui::setCaptionColour (button, juce::Colour (0xFF3CC8B4u));
    // The colour is kept as text, in lower-case hexadecimal with alpha first, so the property can
    // also hold text that is no colour.
    EXPECT_EQ (button.getProperties()[ui::colourProperty].toString(), "ff3cc8b4");

    saveForReview (renderButton (button, false), "coloured-caption");
    // 0xD9 is 217 of 255: a plain caption is drawn at 85 % of its colour, and at full strength
    // under the mouse.
    EXPECT_TRUE (near (strongestPixel (renderCaption (button, false)), juce::Colour (0xD93CC8B4u)));
    EXPECT_TRUE (near (strongestPixel (renderCaption (button, true)), juce::Colour (0xFF3CC8B4u)));
    EXPECT_TRUE (near (strongestPixel (renderCaption (standard, false)), p.texto.withAlpha ((juce::uint8) 0xD9)));

    button.getProperties().set (ui::colourProperty, "not a colour"); // bad text draws, whatever it means
    EXPECT_NO_FATAL_FAILURE (renderCaption (button, true));
}

TEST_F (LookAndFeelTest, aNarrowDotToggleStillDrawsItsDot)
{
    // At these widths the long caption cannot fit beside the 6-pixel dot: 10 pixels leave 4 for
    // it. The dot has to survive whatever happens to the text.
    for (const int width : { 20, 10 })
    {
        juce::TextButton button;
        makeButton (button, "POLARIDAD", width);
        button.setClickingTogglesState (true);
        button.setToggleState (true, juce::dontSendNotification);

        const auto caption = renderCaption (button, false);
        const auto dotCentre = firstPaintedRun (caption, buttonHeight / 2).getStart() + 3;
        EXPECT_TRUE (near (caption.getPixelAt (dotCentre, buttonHeight / 2), p.acento)) << width;
    }

    juce::TextButton empty;
    makeButton (empty, "POLARIDAD", 0);
    empty.setClickingTogglesState (true);
    renderButton (empty, true); // nothing to see, nothing to break
}

// A caption and the font height expected for it. The caption is raw UTF-8, so one character may
// take several bytes.
struct FontCase
{
    const char* captionUtf8;
    float height;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FontCase. It makes failures name the caption instead of dumping the bytes of the struct.
void PrintTo (const FontCase& c, std::ostream* os) { *os << '"' << c.captionUtf8 << '"'; }

class ButtonFontTest : public LookAndFeelTest, public ::testing::WithParamInterface<FontCase>
{
};

TEST_P (ButtonFontTest, loneSymbolsGetTheLargerBoldFont)
{
    juce::TextButton button (juce::String::fromUTF8 (GetParam().captionUtf8));
    // The button height of 40 must not influence the result: the font is 15 or 11 high, depending
    // on the caption alone.
    const auto font = lookAndFeel.getTextButtonFont (button, 40);
    EXPECT_FLOAT_EQ (font.getHeight(), GetParam().height) << GetParam().captionUtf8;
    EXPECT_TRUE (font.isBold());
}

INSTANTIATE_TEST_SUITE_P (Captions, ButtonFontTest,
                          ::testing::Values (FontCase { "?", 15.0f }, FontCase { "\xe2\x88\x92", 15.0f },
                                             FontCase { "\xc3\x98", 11.0f }, FontCase { "+", 15.0f },
                                             FontCase { "A", 11.0f }, FontCase { "EN", 11.0f },
                                             FontCase { "??", 11.0f }, FontCase { "", 11.0f }));

TEST_F (LookAndFeelTest, menusAndComboBoxesUseTheirBoldSizes)
{
    juce::ComboBox box;
    EXPECT_FLOAT_EQ (lookAndFeel.getPopupMenuFont().getHeight(), 13.0f);
    EXPECT_TRUE (lookAndFeel.getPopupMenuFont().isBold());
    EXPECT_FLOAT_EQ (lookAndFeel.getComboBoxFont (box).getHeight(), 12.0f);
    EXPECT_TRUE (lookAndFeel.getComboBoxFont (box).isBold());
    // A height of 0 comes out as 0.1, so a font never has exactly zero height.
    EXPECT_FLOAT_EQ (boldFont (0.0f).getHeight(), 0.1f);
    EXPECT_FALSE (plainFont (13.0f).isBold());
}

TEST_F (LookAndFeelTest, theComboBoxIsAFlatPlateWithAnArrowAndInsetBoldText)
{
    juce::ComboBox box;
    // The box does not own the look-and-feel. It is a local of the test and so is destroyed before
    // the fixture's member it points to.
    box.setLookAndFeel (&lookAndFeel);
    box.addItem ("Todo", 1);
    box.setSelectedId (1, juce::dontSendNotification);
    box.setSize (120, 24);

    const auto image = box.createComponentSnapshot (box.getLocalBounds());
    saveForReview (image, "combo-box");

    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_TRUE (near (image.getPixelAt (3, 12), p.placa, 0));
    // The arrow covers (108, 11) but has ended by row 17, where the bare plate shows again.
    EXPECT_TRUE (near (image.getPixelAt (108, 11), p.rotulos));
    EXPECT_TRUE (near (image.getPixelAt (108, 17), p.placa, 0));
    // The search covers columns 6 to 95, which keeps the arrow out of it, so the pixel furthest
    // from the plate's colour belongs to the text.
    EXPECT_TRUE (near (mostDifferentPixel (image, { 6, 0, 90, 24 }, p.placa), p.texto));

    auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    // The label runs from column 6 to 102 and leaves the last 18 of the 120 pixels to the arrow.
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (6, 0, 96, 24));
    EXPECT_FLOAT_EQ (label->getFont().getHeight(), 12.0f);
    EXPECT_TRUE (label->getFont().isBold());

    box.setLookAndFeel (nullptr);
}

TEST_F (LookAndFeelTest, tooltipsAreAFullPlateWithPlainTextInsideTheMargins)
{
    const auto image = paintImage (220, 40, [&] (juce::Graphics& g) {
        lookAndFeel.drawTooltip (g, "Alinea la pista con la referencia", 220, 40);
    });
    saveForReview (image, "tooltip");

    // Opposite corners already have the plate's colour, so the tooltip is a full rectangle without
    // rounded or transparent corners.
    EXPECT_TRUE (near (image.getPixelAt (0, 0), p.placa, 0));
    EXPECT_TRUE (near (image.getPixelAt (219, 39), p.placa, 0));

    // Columns 0 to 6 must be bare plate over the whole height: text starting too far left fails
    // here.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 7; ++x)
            ASSERT_TRUE (near (image.getPixelAt (x, y), p.placa, 0)) << x << "," << y;

    EXPECT_TRUE (near (mostDifferentPixel (image, image.getBounds(), p.placa), p.texto));
}

TEST_F (LookAndFeelTest, theColourTableFollowsThePaletteOnlyWhenAskedButDrawingsFollowAtOnce)
{
    Palette distinct;

    // Gives each role a colour of its own, for example 0xFF102030 for role 0 and 0xFF132333 for
    // role 3. With the built-in theme, where rotulos equals secundario, a table entry taken from
    // the wrong one of the two would go unnoticed.
    for (int i = 0; i < numRoles; ++i)
        distinct[static_cast<RoleIndex> (i)] = juce::Colour (static_cast<juce::uint32> (0xFF102030u + 0x10101u * i));

    currentPalette = distinct;
    // Built after the palette was replaced, so its table has to hold the new colours, while the
    // fixture's own object was built before.
    ui::TurquesaLookAndFeel fresh;
    const auto none = juce::Colour (0x00000000u);

    const std::pair<int, juce::Colour> table[] {
        { juce::ResizableWindow::backgroundColourId, distinct.fondo },
        { juce::TextButton::buttonColourId, distinct.placa },
        { juce::TextButton::textColourOffId, distinct.texto },
        { juce::TextButton::textColourOnId, distinct.texto },
        { juce::ComboBox::backgroundColourId, distinct.placa },
        { juce::ComboBox::textColourId, distinct.texto },
        { juce::ComboBox::outlineColourId, none },
        { juce::ComboBox::arrowColourId, distinct.rotulos },
        { juce::PopupMenu::backgroundColourId, distinct.panel },
        { juce::PopupMenu::textColourId, distinct.texto },
        { juce::PopupMenu::highlightedBackgroundColourId, distinct.placa },
        { juce::PopupMenu::highlightedTextColourId, distinct.acento },
        { juce::TextEditor::backgroundColourId, distinct.placa },
        { juce::TextEditor::textColourId, distinct.texto },
        { juce::TextEditor::outlineColourId, none },
        { juce::TextEditor::focusedOutlineColourId, distinct.acento },
        { juce::CaretComponent::caretColourId, distinct.acento },
        { juce::ScrollBar::thumbColourId, distinct.placa.brighter (0.2f) },
        { juce::TooltipWindow::backgroundColourId, distinct.placa },
        { juce::TooltipWindow::textColourId, distinct.texto },
        { juce::AlertWindow::backgroundColourId, distinct.panel },
        { juce::AlertWindow::textColourId, distinct.texto },
        { juce::AlertWindow::outlineColourId, distinct.placa },
        { juce::Label::textColourId, distinct.texto } };

    for (const auto& [id, colour] : table)
        EXPECT_EQ (fresh.findColour (id), colour) << std::hex << id;

    // The look-and-feel made before the change keeps its table until asked, but draws anew.
    EXPECT_EQ (lookAndFeel.findColour (juce::CaretComponent::caretColourId), turquesaPalette.acento);
    juce::TextButton button;
    makeButton (button, "X");
    // Drawing reads the palette at the time of painting, so the older object already paints the
    // new plate although its table still has the old colours.
    EXPECT_TRUE (near (renderButton (button, false).getPixelAt (4, 4), distinct.placa, 0));

    lookAndFeel.applyPaletteColours();
    EXPECT_EQ (lookAndFeel.findColour (juce::CaretComponent::caretColourId), distinct.acento);
}
