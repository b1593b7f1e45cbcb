#include "DrawInfoRecord.h"
#include "StandInBitmap.h"
#include "ImageChecks.h"
#include "TemporaryUserFolders.h"

#include "FirstFitting.h"
#include "FrameBorder.h"
#include "NamedCase.h"
#include "PanelTexts.h"
#include "ZelaEmbed.h"
#include "ZelaProcessor.h"

#include "Fonts.h"
#include "Palette.h"
#include "SettingsStore.h"

#include <gtest/gtest.h>

namespace
{
juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}

void setEnglish (bool english)
{
    settings.storeFlag (settings.languageCache, "lang", english ? 1 : 0);
}

//==============================================================================
struct TextCase
{
    bool english;
    double delayMs, sampleRate;
    const char* number;
    const char* centimetres;
    const char* samples;
};

std::ostream& operator<< (std::ostream& out, const TextCase& c)
{
    return out << (c.english ? "en " : "es ") << c.delayMs << " ms at " << c.sampleRate;
}

class DelayTexts : public ::testing::TestWithParam<TextCase>
{
protected:
    TemporaryUserFolders folders;
};

TEST_P (DelayTexts, ShowTheDelayInEveryUnit)
{
    const auto& c = GetParam();
    setEnglish (c.english);

    EXPECT_EQ (fitDelayNumber (c.delayMs, 1000.0f, 18.0f).text, utf8 (c.number));
    EXPECT_EQ (centimetreLine (c.delayMs, false), juce::StringArray (utf8 (c.centimetres)));
    EXPECT_EQ (samplesLine (c.delayMs, c.sampleRate)[0], utf8 (c.samples));
}

INSTANTIATE_TEST_SUITE_P (Panel, DelayTexts, ::testing::Values (
    TextCase { false, 0.0, 48000.0, "0,000", "0,0 cm", "0 muestras" },
    TextCase { true, 0.0, 48000.0, "0.000", "0.0 cm", "0 samples" },
    TextCase { false, 1.0, 48000.0, "+1,000", "+34,3 cm", "+48 muestras" },
    TextCase { true, 1.0, 48000.0, "+1.000", "+34.3 cm", "+48 samples" },
    // -11.025 samples lies within 0.05 of a whole number.
    TextCase { false, -0.25, 44100.0, "\u2212" "0,250", "\u2212" "8,6 cm", "\u2212" "11 muestras" },
    TextCase { true, -0.25, 44100.0, "\u2212" "0.250", "\u2212" "8.6 cm", "\u2212" "11 samples" },
    TextCase { true, 0.01, 48000.0, "+0.010", "+0.3 cm", "+0.5 samples" }));

TEST (PanelTexts, CaptionAndSamplesWordFollowTheLanguage)
{
    TemporaryUserFolders folders;

    setEnglish (true);
    EXPECT_EQ (panelCaption(), "DELAY");
    EXPECT_EQ (samplesLine (1.0, 48000.0), juce::StringArray ("+48 samples", "+48"));

    setEnglish (false);
    EXPECT_EQ (panelCaption(), "RETARDO");
    EXPECT_EQ (samplesLine (1.0, 48000.0), juce::StringArray ("+48 muestras", "+48"));
}

TEST (PanelTexts, PhaseLineInWholeHertzFollowsTheLanguage)
{
    TemporaryUserFolders folders;

    setEnglish (true);
    EXPECT_EQ (phaseLine (70.0), juce::StringArray ("phase 70 Hz", "70 Hz"));
    EXPECT_EQ (phaseLine (1234.5), juce::StringArray ("phase 1234 Hz", "1234 Hz"));

    setEnglish (false);
    EXPECT_EQ (phaseLine (70.0), juce::StringArray ("fase 70 Hz", "70 Hz"));
    EXPECT_EQ (phaseLine (1999.6), juce::StringArray ("fase 2000 Hz", "2000 Hz"));
}

TEST (PanelTexts, NumberDropsADecimalBeforeItShrinks)
{
    TemporaryUserFolders folders;
    setEnglish (true);
    const auto font = boldFont (18.0f);
    const auto threeDecimals = textWidth (font, utf8 ("\u2212" "9.876"));
    const auto twoDecimals = textWidth (font, utf8 ("\u2212" "9.88"));

    const auto roomy = fitDelayNumber (-9.876, threeDecimals, 18.0f);
    EXPECT_EQ (roomy.text, utf8 ("\u2212" "9.876"));
    EXPECT_FLOAT_EQ (roomy.fontHeight, 18.0f);

    const auto between = fitDelayNumber (-9.876, (threeDecimals + twoDecimals) / 2.0f, 18.0f);
    EXPECT_EQ (between.text, utf8 ("\u2212" "9.88"));
    EXPECT_FLOAT_EQ (between.fontHeight, 18.0f);

    const auto narrow = fitDelayNumber (-9.876, twoDecimals / 2.0f, 18.0f);
    EXPECT_EQ (narrow.text, utf8 ("\u2212" "9.88"));
    EXPECT_NEAR (narrow.fontHeight, 9.0f, 0.01f);
}

TEST (PanelTexts, OriginalNoticeShortensToFit)
{
    const auto notice = centimetreLine (3.0, true);
    ASSERT_EQ (notice, juce::StringArray ("A/B ORIGINAL", "ORIGINAL"));

    const auto font = boldFont (11.0f);
    const auto longWidth = textWidth (font, notice[0]);
    const auto shortWidth = textWidth (font, notice[1]);

    EXPECT_EQ (gratis::firstFittingIndex (font, longWidth, notice), 0);
    EXPECT_EQ (gratis::firstFittingIndex (font, (longWidth + shortWidth) / 2.0f, notice), 1);
    EXPECT_EQ (gratis::firstFittingIndex (font, 1.0f, notice), 1);  // the last one when none fits
    EXPECT_EQ (gratis::firstFittingIndex (font, 100.0f, {}), -1);
}

TEST (PanelFrame, BorderIsDarkerOnBrightAndLighterOnDarkBackgrounds)
{
    EXPECT_EQ (gratis::borderColourFor (juce::Colour (0xFFFFFFFFu)), juce::Colour (0xFFCCCCCCu));
    EXPECT_EQ (gratis::borderColourFor (juce::Colour (0xFF000000u)), juce::Colour (0xFF333333u));
    // Brightness weighs green most: pure green is bright, pure blue dark.
    EXPECT_EQ (gratis::borderColourFor (juce::Colour (0x8000FF00u)), juce::Colour (0x8000CC00u));
    EXPECT_EQ (gratis::borderColourFor (juce::Colour (0xFF0000FFu)), juce::Colour (0xFF3333FFu));
}

//==============================================================================
// ZELA's view painted into a REAPER bitmap in this process.
class PanelPainting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        currentPalette = turquesaPalette;
        setEnglish (true);
    }

    void TearDown() override { currentPalette = turquesaPalette; }

    std::intptr_t send (int message, std::intptr_t bitmap, standin::DrawInfoRecord& record)
    {
        return view.embeddedInterface().embedMessage (message, bitmap, record.address());
    }

    std::intptr_t paint (standin::StandInBitmap& bitmap, bool optional = false, int dpi = 0)
    {
        standin::DrawInfoRecord record;
        record.size (bitmap.width(), bitmap.height()).dpi (dpi).optionalPaint (optional);
        return send (standin::messages::paint, reinterpret_cast<std::intptr_t> (static_cast<standin::Bitmap*> (&bitmap)), record);
    }

    std::intptr_t mouse (int message, int x, int y)
    {
        standin::DrawInfoRecord record;
        record.mouse (x, y);
        return send (message, 0, record);
    }

    // What the bitmap shows, as an image.
    static juce::Image pictureOf (const standin::StandInBitmap& bitmap)
    {
        juce::Image image (juce::Image::ARGB, bitmap.width(), bitmap.height(), false);

        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x)
                image.setPixelAt (x, y, juce::Colour (bitmap.pixel (x, y)));

        return image;
    }

    // The smallest rectangle holding every pixel that differs between two pictures of one size.
    static juce::Rectangle<int> changedArea (const juce::Image& before, const juce::Image& after)
    {
        juce::Rectangle<int> changed;

        for (int y = 0; y < before.getHeight(); ++y)
            for (int x = 0; x < before.getWidth(); ++x)
                if (before.getPixelAt (x, y) != after.getPixelAt (x, y))
                    changed = changed.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                                : changed.getUnion ({ x, y, 1, 1 });

        return changed;
    }

    static void saveForReview (const standin::StandInBitmap& bitmap, const juce::String& name)
    {
        saveReviewImage (pictureOf (bitmap), juce::File (ZELA_REVIEW_IMAGE_DIR), name, 2);
    }

    TemporaryUserFolders folders;
    ZelaProcessor processor;
    ZelaEmbed& view = dynamic_cast<ZelaEmbed&> (*processor.getVST3ClientExtensions());
};

// In a 200 x 60 wide panel the value box is (5, 15, 100, 30): the number lies between x 12 and
// 80, and the polarity button at (111, 39) is at least 30 wide and 17 high.
const juce::Rectangle<int> numberArea { 12, 16, 68, 28 };
const juce::Rectangle<int> buttonArea { 111, 39, 30, 17 };

TEST_F (PanelPainting, NumberTurnsToLabelColourWhileOriginalPlays)
{
    standin::StandInBitmap bitmap (200, 60, 200);
    processor.setParameterFromPlain ("delay", 1.0f);

    ASSERT_EQ (paint (bitmap), 1);
    EXPECT_TRUE (near (mostDifferentPixel (pictureOf (bitmap), numberArea, currentPalette.placa), currentPalette.texto));

    processor.setParameterFromPlain ("original", 1.0f);
    ASSERT_EQ (paint (bitmap), 1);
    EXPECT_TRUE (near (mostDifferentPixel (pictureOf (bitmap), numberArea, currentPalette.placa), currentPalette.rotulos));
    saveForReview (bitmap, "panel-original-en");
}

TEST_F (PanelPainting, PolarityDotLightsInAccentWhenInverted)
{
    standin::StandInBitmap bitmap (200, 60, 200);
    const auto lit = [&] { return containsColour (pictureOf (bitmap), buttonArea, currentPalette.acento); };

    ASSERT_EQ (paint (bitmap), 1);
    EXPECT_FALSE (lit());

    processor.setParameterFromPlain ("polarity", 1.0f);
    ASSERT_EQ (paint (bitmap), 1);
    EXPECT_TRUE (lit());
}

TEST_F (PanelPainting, FrameFillsTheBackgroundAndDrawsTheBorder)
{
    standin::StandInBitmap bitmap (200, 60, 200);
    ASSERT_EQ (paint (bitmap), 1);

    EXPECT_TRUE (near (juce::Colour (bitmap.pixel (0, 30)), gratis::borderColourFor (currentPalette.fondo)));
    EXPECT_TRUE (near (juce::Colour (bitmap.pixel (199, 30)), gratis::borderColourFor (currentPalette.fondo)));
    EXPECT_TRUE (near (juce::Colour (bitmap.pixel (2, 30)), currentPalette.fondo));
}

TEST_F (PanelPainting, AccentOverrideLastsOneButton)
{
    juce::Image image (juce::Image::ARGB, 60, 24, true);
    juce::Graphics g (image);
    auto area = juce::Rectangle<float> (0, 0, 60, 24);
    const auto accent = currentPalette.acento;

    view.drawButton (g, area, "X", true, juce::Colour (0xFFFF0000u));

    EXPECT_EQ (currentPalette.acento, accent);
    auto red = false;
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < 24; ++y)
            red = red || image.getPixelAt (x, y) == juce::Colour (0xFFFF0000u);
    EXPECT_TRUE (red);
}

// Every input of the picture is in its signature: an optional paint draws after any of them
// changed, and only then.
TEST_F (PanelPainting, OptionalPaintDrawsOnlyAfterAChange)
{
    standin::StandInBitmap bitmap (200, 60, 200);
    auto dpi = 256;
    standin::StandInBitmap* target = &bitmap;
    standin::StandInBitmap wider (210, 60, 210);
    ZelaProcessor partner;

    const std::pair<const char*, std::function<void()>> changes[] {
        { "delay", [&] { processor.setParameterFromPlain ("delay", 0.5f); } },
        { "polarity", [&] { processor.setParameterFromPlain ("polarity", 1.0f); } },
        { "original", [&] { processor.setParameterFromPlain ("original", 1.0f); } },
        { "phase", [&] { processor.setParameterFromPlain ("phase", 1.0f); } },
        { "phase frequency", [&] { processor.setParameterFromPlain ("phaseFreq", 70.0f); } },
        { "phase order", [&] { processor.setParameterFromPlain ("phaseOrder", 1.0f); } },
        { "phase Q", [&] { processor.setParameterFromPlain ("phaseQ", 2.0f); } },
        { "sample rate", [&] { processor.prepareToPlay (44100.0, 256); } },
        { "link", [&] { processor.setLink (1, ZelaProcessor::LinkRole::track); } },
        { "the group's reference", [&] { partner.setLink (1, ZelaProcessor::LinkRole::reference); } },
        { "language", [&] { setEnglish (false); } },
        { "palette", [&] { replaceCurrentPalette (currentPalette); } },
        { "size", [&] { target = &wider; } },
        { "scale", [&] { dpi = 384; } },
        { "drag", [&] { ASSERT_EQ (mouse (standin::messages::buttonDown, 10, 30), standin::handledRedraw); } },
    };

    ASSERT_EQ (paint (bitmap, false, dpi), 1);
    EXPECT_EQ (paint (bitmap, true, dpi), 0);
    EXPECT_EQ (paint (bitmap, false, dpi), 1) << "a paint that is not optional always draws";

    for (const auto& [name, change] : changes)
    {
        change();
        EXPECT_EQ (paint (*target, true, dpi), 1) << name;
        EXPECT_EQ (paint (*target, true, dpi), 0) << name;
    }

    mouse (standin::messages::buttonUp, 10, 30);
    EXPECT_EQ (paint (*target, true, dpi), 1) << "the drag ended";
}

TEST_F (PanelPainting, AppliesTheSavedThemeWhenNoneWasLoaded)
{
    standin::StandInBitmap bitmap (200, 60, 200);
    paletteGeneration = 0;

    ASSERT_EQ (paint (bitmap), 1);
    EXPECT_GT (paletteGeneration.load(), 0);
}

struct PhaseShape
{
    const char* name;
    int width, height;
    bool roomy;   // a wide panel with a caption row, or a tall one that is not compact
};

// The phase frequency is the only thing the phase adds to a panel: in a wide one it goes to the
// caption row, in a tall one under the button, and a panel without room for it stays as it was.
TEST_F (PanelPainting, PhaseFrequencyShowsWhereThePanelHasRoomOnlyWhileThePhaseIsOn)
{
    processor.setParameterFromPlain ("delay", -0.25f);

    const PhaseShape shapes[] { { "strip", 200, 30, false }, { "low-wide", 200, 45, false }, { "compact-tall", 100, 90, false },
                                { "wide", 240, 64, true }, { "tall", 110, 130, true }, { "large-tall", 222, 300, true } };

    for (const auto english : { false, true })
    {
        setEnglish (english);

        for (const auto& shape : shapes)
        {
            const auto language = english ? "-en" : "-es";
            const auto paintWithPhase = [&] (bool on, float hertz) {
                processor.setParameterFromPlain ("phase", on ? 1.0f : 0.0f);
                processor.setParameterFromPlain ("phaseFreq", hertz);
                standin::StandInBitmap bitmap (shape.width, shape.height, shape.width);
                EXPECT_EQ (paint (bitmap), 1);
                EXPECT_TRUE (bitmap.outsideUntouched());

                if (on && shape.roomy)
                    saveForReview (bitmap, juce::String ("panel-phase-") + shape.name + language);

                return pictureOf (bitmap);
            };

            const auto without = paintWithPhase (false, 100.0f);
            const auto offAt70 = paintWithPhase (false, 70.0f);
            const auto onAt70 = paintWithPhase (true, 70.0f);
            const auto changed = changedArea (without, onAt70);

            EXPECT_TRUE (changedArea (without, offAt70).isEmpty()) << shape.name << ": the frequency alone shows nothing";
            EXPECT_EQ (! changed.isEmpty(), shape.roomy) << shape.name << language;

            if (! shape.roomy || changed.isEmpty())
                continue;

            const auto layout = view.computeLayout ({ 0.0f, 0.0f, (float) shape.width, (float) shape.height });
            const auto room = juce::String (shape.name).contains ("tall")
                                ? juce::Rectangle<float> (0.0f, layout.buttons[0].getBottom(), (float) shape.width,
                                                          (float) shape.height - layout.buttons[0].getBottom())
                                : layout.caption;
            EXPECT_TRUE (room.toNearestInt().expanded (1).contains (changed))
                << shape.name << language << ": changed " << changed.toString() << " outside " << room.toString();
        }
    }
}

TEST_F (PanelPainting, PaintsEveryShapeInBothLanguages)
{
    processor.setParameterFromPlain ("delay", -0.25f);
    processor.setParameterFromPlain ("polarity", 1.0f);

    for (const auto english : { false, true })
    {
        setEnglish (english);

        for (const auto& [name, width, height] : { std::tuple { "strip", 200, 30 }, { "wide", 240, 64 }, { "tall", 110, 130 } })
        {
            standin::StandInBitmap bitmap (width, height, width);
            ASSERT_EQ (paint (bitmap), 1);
            EXPECT_TRUE (bitmap.outsideUntouched());
            saveForReview (bitmap, juce::String ("panel-") + name + (english ? "-en" : "-es"));
        }
    }
}
struct LinkState : NamedCase
{
    ZelaProcessor::LinkRole role;
    bool groupHasReference;   // for a track: another instance is its group's reference
    bool waiting;             // shown in the warning colour
};

// The link shows in the wide arrangements with a caption row, at the right end of the first
// information line, where it leaves the widest delay in centimetres untouched; the other
// arrangements stay as they were.
TEST_F (PanelPainting, TheLinkShowsInTheWideArrangements)
{
    processor.setParameterFromPlain ("delay", -10.0f);   // the widest reading in centimetres

    const std::tuple<const char*, int, int, bool> shapes[] { { "strip", 200, 30, false }, { "low-wide", 200, 45, false },
                                                             { "tall", 110, 130, false }, { "wide", 240, 64, true },
                                                             { "large-wide", 482, 130, true } };
    const LinkState links[] { { { "reference" }, ZelaProcessor::LinkRole::reference, false, false },
                              { { "track" }, ZelaProcessor::LinkRole::track, true, false },
                              { { "track-alone" }, ZelaProcessor::LinkRole::track, false, true } };
    ZelaProcessor groupReference;

    for (const auto english : { true, false })
    {
        setEnglish (english);

        for (const auto& [shape, width, height, shows] : shapes)
            for (const auto& link : links)
            {
                const auto name = juce::String (shape) + "-" + link.name + (english ? "-en" : "-es");
                const auto picture = [&, w = width, h = height, review = shows] (int group) {
                    processor.setLink (group, link.role);
                    groupReference.setLink (link.groupHasReference ? group : 0, ZelaProcessor::LinkRole::reference);
                    standin::StandInBitmap bitmap (w, h, w);
                    EXPECT_EQ (paint (bitmap), 1);
                    EXPECT_TRUE (bitmap.outsideUntouched());

                    if (review && group != 0)
                        saveForReview (bitmap, "panel-link-" + name);

                    return pictureOf (bitmap);
                };

                const auto unlinked = picture (0);
                const auto linked = picture (1);
                const auto changed = changedArea (unlinked, linked);
                EXPECT_EQ (! changed.isEmpty(), shows) << name;

                if (! shows || changed.isEmpty())
                    continue;

                const auto layout = view.computeLayout ({ 0.0f, 0.0f, (float) width, (float) height });
                const auto centimetres = textWidth (boldFont (11.0f * layout.zoom), centimetreLine (-10.0, false)[0]);
                EXPECT_TRUE (layout.infoLine1.toNearestInt().expanded (0, 1).contains (changed)) << name << ": changed " << changed.toString();
                EXPECT_GT ((float) changed.getX(), layout.infoLine1.getX() + centimetres) << name << ": beside the centimetres";
                EXPECT_TRUE (containsColour (linked, changed, link.waiting ? aviso : currentPalette.acento, 8)) << name;
            }
    }

    processor.setLink (0, ZelaProcessor::LinkRole::track);
}
} // namespace
