// The window rendered in its main states, kept as PNG files in the build folder for people to
// look at, with a few pixels checked in each.

#include "WindowTest.h"

#include "EditorLayout.h"
#include "ImageChecks.h"
#include "LinkedReference.h"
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

// The link's states, each in both languages on the dark theme and a light one, at the smallest
// window: the control off, as a group's reference (also one in use), as a track with no
// reference in this process, a reference's group outcome, a track's ALIGN with no reference, and
// a linked track's result with where its reference came from.
enum class LinkScene { off, reference, referenceInUse, track, groupOutcome, noReference, fromGroup };

struct LinkPicture
{
    LinkScene scene;
    const char* name;
};

class LinkPictureTest : public WindowPictureTest,
                        public ::testing::WithParamInterface<std::tuple<LinkPicture, bool, bool>>
{
protected:
    void TearDown() override
    {
        processor().setLink (0, ZelaProcessor::LinkRole::track); // the registry is the process's own
        other.processor->setLink (0, ZelaProcessor::LinkRole::track);
        WindowPictureTest::TearDown();
    }

    /** Brings the processor (and another instance, for the scenes that need one) to the scene. */
    void setUpScene (LinkScene scene)
    {
        using Role = ZelaProcessor::LinkRole;
        const auto referenceScene = scene == LinkScene::reference || scene == LinkScene::referenceInUse
                                    || scene == LinkScene::groupOutcome;

        if (scene == LinkScene::referenceInUse)
            other.processor->setLink (1, Role::reference);

        if (scene != LinkScene::off && scene != LinkScene::fromGroup)
            processor().setLink (1, referenceScene ? Role::reference : Role::track);

        if (scene == LinkScene::groupOutcome || scene == LinkScene::noReference)
            processor().startAlign();
    }

    static constexpr float scale = (float) layout::minWidth / (float) layout::canvasWidth;

    static juce::Rectangle<int> scaled (juce::Rectangle<int> canvasArea)
    {
        return (canvasArea.toFloat() * scale).toNearestInt();
    }

    zela::test::ProcessorHarness other;
};

TEST_P (LinkPictureTest, linkControl)
{
    const auto& [c, english, light] = GetParam();
    setEnglish (english);
    processor().setParameterFromPlain ("delay", 1.0f);
    setUpScene (c.scene);
    openWindow().setSize (layout::minWidth, layout::minHeight);
    std::unique_ptr<LinkedReference> overheads;

    if (c.scene == LinkScene::fromGroup)
    {
        overheads = std::make_unique<LinkedReference> (1, "Overheads");
        processor().setLink (1, ZelaProcessor::LinkRole::track);
        overheads->alignTrack (processor(), player, Material (60.0, true));
        ASSERT_EQ (processor().getAlignState(), AlignState::applied);
    }

    if (light)
        replaceCurrentPalette (lightPalette());

    const auto image = picture (juce::String ("link-") + c.name + (english ? "-english" : "-spanish") + (light ? "-light" : "-dark"));

    expectPanelBands (image, scale);
    const auto button = window().linkButton().getBounds();
    EXPECT_FALSE (near (mostDifferentPixel (image, scaled (button.reduced (4)), currentPalette.placa), currentPalette.placa, 40))
        << "the caption";

    const auto reference = processor().isLinkReference();
    EXPECT_NE ((bool) near (mostDifferentPixel (image, scaled ({ 60, 78, 70, 24 }), currentPalette.fondo), currentPalette.texto, 8),
               reference)
        << "the delay is dimmed only in a reference";

    const auto state = processor().getAlignState();
    const auto statusColour = state == AlignState::noClearMatch ? aviso
                            : state == AlignState::applied      ? currentPalette.texto
                                                                : currentPalette.fondo;
    EXPECT_TRUE (near (mostDifferentPixel (image, scaled (layout::statusArea), currentPalette.fondo), statusColour, 8))
        << "the status line: empty, a result, or in the warning colour when nothing was changed";

    const auto below = scaled ({ 212, layout::statusArea.getBottom(), 176, button.getY() - layout::statusArea.getBottom() });
    EXPECT_TRUE (near (mostDifferentPixel (image, below, currentPalette.fondo), currentPalette.fondo, 8))
        << "nothing runs out of the status area";
}

std::string linkPictureName (const ::testing::TestParamInfo<std::tuple<LinkPicture, bool, bool>>& info)
{
    const auto& [picture, english, light] = info.param;
    return juce::String (picture.name).replaceCharacter ('-', '_').toStdString() + (english ? "_english" : "_spanish")
           + (light ? "_light" : "_dark");
}

INSTANTIATE_TEST_SUITE_P (StatesLanguagesAndThemes, LinkPictureTest,
    ::testing::Combine (::testing::Values (LinkPicture { LinkScene::off, "off" }, LinkPicture { LinkScene::reference, "reference" },
                                           LinkPicture { LinkScene::referenceInUse, "reference-in-use" },
                                           LinkPicture { LinkScene::track, "track" },
                                           LinkPicture { LinkScene::groupOutcome, "group-outcome" },
                                           LinkPicture { LinkScene::noReference, "no-reference" },
                                           LinkPicture { LinkScene::fromGroup, "from-group" }),
                        ::testing::Bool(), ::testing::Bool()),
    linkPictureName);
