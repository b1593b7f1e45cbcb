// The window rendered in its main states, kept as PNG files in the build folder for people to
// look at, with a few pixels checked in each.

#include "WindowTest.h"

#include "ImageChecks.h"
#include "MaterialPlayer.h"
#include "MessagePump.h"

using zela::AlignState;
using zela::test::Material;

namespace
{
constexpr int meterRow = 83;        // through the middle of the meter bar
constexpr float meterCentre = 474.0f;
constexpr float meterHalfWidth = 70.0f;

const juce::Rectangle<int> phaseToggleArea { 16, 228, 88, 20 };
const juce::Rectangle<int> phaseValueArea { 118, 230, 40, 16 };  // the number, left of the unit

Palette lightPalette()
{
    auto palette = turquesaPalette;
    palette.fondo = juce::Colour (0xffeef2f1u);
    palette.panel = juce::Colour (0xffdde5e3u);
    palette.placa = juce::Colour (0xffc9d6d3u);
    palette.acento = juce::Colour (0xff0f8a7au);
    palette.texto = juce::Colour (0xff15201eu);
    palette.rotulos = juce::Colour (0xff4d5f5bu);
    return palette;
}
} // namespace

class WindowPictureTest : public WindowTest
{
protected:
    /** Polls, renders the window at its size and saves it under the name. */
    juce::Image picture (const juce::String& name)
    {
        editor->timerCallback();
        auto image = editor->createComponentSnapshot (editor->getLocalBounds());
        saveReviewImage (image, juce::File (ZELA_REVIEW_IMAGE_DIR), "window-" + name, 1);
        return image;
    }

    /** Plays a second of the material so that a reference is present and the meter has a reading. */
    void playSecond (const Material& material)
    {
        player.processRange (material, 0, 48000);
    }

    void expectPanelBands (const juce::Image& image, float scale = 1.0f)
    {
        const auto at = [&] (float x, float y) { return image.getPixelAt (juce::roundToInt (x * scale), juce::roundToInt (y * scale)); };
        EXPECT_TRUE (near (at (300, 4), currentPalette.panel, 0)) << "header";
        EXPECT_TRUE (near (at (300, 296), currentPalette.panel, 0)) << "footer";
        EXPECT_TRUE (near (at (300, 50), currentPalette.fondo, 0)) << "between the panels";
    }

    /** The meter bar spans the centre to the correlation's end, in the colour given. */
    void expectMeterBar (const juce::Image& image, float correlation, juce::Colour colour)
    {
        const auto end = meterCentre + meterHalfWidth * juce::jlimit (-1.0f, 1.0f, correlation);
        const auto inside = juce::roundToInt ((meterCentre + end) / 2.0f);
        EXPECT_TRUE (near (image.getPixelAt (inside, meterRow), colour)) << "inside the bar at " << inside;

        if (std::abs (correlation) < 0.9f)
        {
            const auto beyond = juce::roundToInt (end + (end > meterCentre ? 4.0f : -4.0f));
            EXPECT_TRUE (near (image.getPixelAt (beyond, meterRow), currentPalette.placa)) << "beyond the bar at " << beyond;
        }
    }

    zela::test::MaterialPlayer player { harness, 512 };
};

TEST_F (WindowPictureTest, noReference)
{
    openWindow();
    const auto image = picture ("no-reference");

    expectPanelBands (image);
    const auto dimTrack = currentPalette.fondo.overlaidWith (currentPalette.placa.withAlpha (0.35f));
    EXPECT_TRUE (near (image.getPixelAt (420, meterRow), dimTrack)) << "a dimmed meter with no bar";
    EXPECT_TRUE (near (image.getPixelAt (530, meterRow), dimTrack));
}

TEST_F (WindowPictureTest, referencePresentOutOfPolarity)
{
    openWindow();
    playSecond (Material (0.0, true));
    const auto image = picture ("reference-present");

    expectPanelBands (image);
    ASSERT_LT (processor().getCorrelation(), -0.5f);
    expectMeterBar (image, processor().getCorrelation(), aviso);
}

TEST_F (WindowPictureTest, listeningAtFortyPercent)
{
    const Material material (60.0, false);
    openWindow();
    playSecond (material);
    processor().startAlign();
    player.play (material, 4.0, 0.4f);
    zela::test::pumpMessages (100); // the analysis thread takes in what was captured, then waits
    ASSERT_EQ (processor().getAlignState(), AlignState::listening);
    const auto progress = processor().getAlignProgress();
    EXPECT_NEAR (progress, 0.4f, 0.1f);

    const auto image = picture ("listening");

    expectPanelBands (image);
    const auto barEnd = 212.0f + progress * 176.0f;
    EXPECT_TRUE (near (image.getPixelAt (juce::roundToInt (barEnd) - 5, 104), currentPalette.acento));
    EXPECT_TRUE (near (image.getPixelAt (juce::roundToInt (barEnd) + 5, 104), currentPalette.placa));
}

class AppliedPictureTest : public WindowPictureTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P (AppliedPictureTest, applied)
{
    const auto english = GetParam();
    const Material material (60.0, true);
    setEnglish (english);
    openWindow();
    playSecond (material);
    processor().startAlign();
    player.play (material);
    ASSERT_EQ (processor().getAlignState(), AlignState::applied);
    player.processRange (material, 0, 48000); // the meter settles on the corrected track

    const auto image = picture (english ? "applied-english" : "applied-spanish");

    expectPanelBands (image);
    EXPECT_GT (processor().getCorrelation(), 0.5f);
    expectMeterBar (image, processor().getCorrelation(), currentPalette.acento);
    EXPECT_TRUE (near (mostDifferentPixel (image, { 212, 170, 176, 40 }, currentPalette.fondo), currentPalette.texto, 8))
        << "the result line";
}

INSTANTIATE_TEST_SUITE_P (Languages, AppliedPictureTest, ::testing::Values (true, false),
                          [] (const ::testing::TestParamInfo<bool>& language) { return language.param ? "English" : "Spanish"; });

struct PhaseRowPicture
{
    bool english, light, phaseOn;
    const char* name;
};

class PhaseRowPictureTest : public WindowPictureTest, public ::testing::WithParamInterface<PhaseRowPicture>
{
};

TEST_P (PhaseRowPictureTest, phaseRow)
{
    const auto& c = GetParam();
    setEnglish (c.english);

    processor().setParameterFromPlain ("polarity", 1.0f);
    processor().setParameterFromPlain ("phaseFreq", 1234.0f);
    processor().setParameterFromPlain ("phase", c.phaseOn ? 1.0f : 0.0f);
    openWindow();
    playSecond (Material (0.0, false));

    if (c.light)
        replaceCurrentPalette (lightPalette());

    const auto image = picture (juce::String ("phase-row-") + c.name);

    expectPanelBands (image);
    EXPECT_EQ (containsColour (image, phaseToggleArea, currentPalette.acento, 8), c.phaseOn)
        << "the toggle's dot is lit only when on";

    const auto number = mostDifferentPixel (image, phaseValueArea, currentPalette.fondo);
    EXPECT_EQ ((bool) near (number, currentPalette.texto, 8), c.phaseOn) << "the frequency is dimmed only when off";

    for (const auto row : { 227, 249, 255 })
        EXPECT_TRUE (near (mostDifferentPixel (image, { 16, row, 180, 1 }, currentPalette.fondo), currentPalette.fondo, 0))
            << "the row stands clear of the polarity button and the footer, at y " << row;
}

INSTANTIATE_TEST_SUITE_P (LanguagesAndThemes, PhaseRowPictureTest, ::testing::Values (
    PhaseRowPicture { true, false, true, "english-dark-on" },
    PhaseRowPicture { false, false, false, "spanish-dark-off" },
    PhaseRowPicture { true, true, false, "english-light-off" },
    PhaseRowPicture { false, true, true, "spanish-light-on" }),
    [] (const ::testing::TestParamInfo<PhaseRowPicture>& c) { return juce::String (c.param.name).replaceCharacter ('-', '_').toStdString(); });

TEST_F (WindowPictureTest, noClearMatch)
{
    Material unrelated (0.0, false, 15.5, 11);
    unrelated.reference = Material (0.0, false, 15.5, 12).track;
    openWindow();
    playSecond (unrelated);
    processor().startAlign();
    player.play (unrelated, 15.5);
    ASSERT_EQ (processor().getAlignState(), AlignState::noClearMatch);

    const auto image = picture ("no-clear-match");

    expectPanelBands (image);
    EXPECT_TRUE (near (mostDifferentPixel (image, { 212, 170, 176, 40 }, currentPalette.fondo), aviso, 8))
        << "the status line is in the warning colour";
}

TEST_F (WindowPictureTest, listeningToTheSum)
{
    openWindow();
    playSecond (Material (0.0, false));
    processor().setListenSum (true);

    const auto image = picture ("listening-to-the-sum");

    expectPanelBands (image);
    EXPECT_TRUE (near (mostDifferentPixel (image, { 260, 0, 210, 44 }, currentPalette.panel), aviso, 8))
        << "the header warning";
    expectMeterBar (image, processor().getCorrelation(), currentPalette.acento);
}

TEST_F (WindowPictureTest, atOneAndAHalfTimesTheSize)
{
    openWindow().setSize (840, 450);
    playSecond (Material (0.0, false));

    const auto image = picture ("scaled");

    ASSERT_EQ (image.getWidth(), 840);
    expectPanelBands (image, 1.5f);
    EXPECT_TRUE (near (image.getPixelAt (juce::roundToInt (500.0f * 1.5f), juce::roundToInt (meterRow * 1.5f)),
                       currentPalette.acento)) << "the meter bar, scaled";
}

TEST_F (WindowPictureTest, aNewPaletteShowsWithinOneTick)
{
    openWindow();
    auto palette = turquesaPalette;
    palette.panel = juce::Colour (0xff503020u);
    palette.fondo = juce::Colour (0xff102030u);

    replaceCurrentPalette (palette);
    const auto image = picture ("new-palette");

    expectPanelBands (image);
}

struct LinkPicture
{
    int group;
    ZelaProcessor::LinkRole role;
    bool english, light;
    const char* name;
};

class LinkPictureTest : public WindowPictureTest, public ::testing::WithParamInterface<LinkPicture>
{
protected:
    void TearDown() override
    {
        processor().setLink (0, ZelaProcessor::LinkRole::track); // the registry is the process's own
        WindowPictureTest::TearDown();
    }
};

// The link control off, as a group's reference and as a track; a reference's delay is dimmed.
TEST_P (LinkPictureTest, linkControl)
{
    const auto& c = GetParam();
    setEnglish (c.english);
    processor().setParameterFromPlain ("delay", 1.0f);
    processor().setLink (c.group, c.role);
    openWindow();

    if (c.light)
        replaceCurrentPalette (lightPalette());

    const auto image = picture (juce::String ("link-") + c.name);

    expectPanelBands (image);
    const auto button = window().linkButton().getBounds();
    EXPECT_FALSE (near (mostDifferentPixel (image, button.reduced (4), currentPalette.placa), currentPalette.placa, 40))
        << "the caption";

    const juce::Rectangle<int> samplesNumber { 60, 78, 70, 24 };
    const auto reference = c.group != 0 && c.role == ZelaProcessor::LinkRole::reference;
    EXPECT_NE ((bool) near (mostDifferentPixel (image, samplesNumber, currentPalette.fondo), currentPalette.texto, 8), reference)
        << "the delay is dimmed only in a reference";
}

INSTANTIATE_TEST_SUITE_P (StatesLanguagesAndThemes, LinkPictureTest, ::testing::Values (
    LinkPicture { 0, ZelaProcessor::LinkRole::track, true, false, "off-english-dark" },
    LinkPicture { 0, ZelaProcessor::LinkRole::track, false, false, "off-spanish-dark" },
    LinkPicture { 0, ZelaProcessor::LinkRole::track, true, true, "off-english-light" },
    LinkPicture { 0, ZelaProcessor::LinkRole::track, false, true, "off-spanish-light" },
    LinkPicture { 1, ZelaProcessor::LinkRole::reference, true, false, "reference-english-dark" },
    LinkPicture { 1, ZelaProcessor::LinkRole::reference, false, false, "reference-spanish-dark" },
    LinkPicture { 1, ZelaProcessor::LinkRole::reference, true, true, "reference-english-light" },
    LinkPicture { 1, ZelaProcessor::LinkRole::reference, false, true, "reference-spanish-light" },
    LinkPicture { 1, ZelaProcessor::LinkRole::track, true, false, "track-english-dark" },
    LinkPicture { 1, ZelaProcessor::LinkRole::track, false, false, "track-spanish-dark" },
    LinkPicture { 1, ZelaProcessor::LinkRole::track, true, true, "track-english-light" },
    LinkPicture { 1, ZelaProcessor::LinkRole::track, false, true, "track-spanish-light" }),
    [] (const ::testing::TestParamInfo<LinkPicture>& c) { return juce::String (c.param.name).replaceCharacter ('-', '_').toStdString(); });
