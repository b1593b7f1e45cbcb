// The pictures of the window that the user's guide shows (docs/*.png), rendered fresh and compared
// with the files: a picture that no longer matches the window fails here until scripts/pictures.sh
// renders it again. With ZELA_REFRESH_DOCS_PICTURES=1 the fresh pictures are written over the files.

#include "WindowTest.h"

#include "ComponentSearch.h"
#include "ImageChecks.h"
#include "MaterialPlayer.h"
#include "MessagePump.h"

#include "VentanaTema.h"

#include <functional>

using zela::AlignState;
using zela::test::Material;

namespace
{
constexpr double allowedDifferingShare = 0.01;
constexpr int channelTolerance = 16;

bool refreshing()
{
    return juce::SystemStats::getEnvironmentVariable ("ZELA_REFRESH_DOCS_PICTURES", {}) == "1";
}

juce::File docsPicture (const juce::String& name)
{
    return juce::File (ZELA_DOCS_DIR).getChildFile (name + ".png");
}
} // namespace

class DocsPictureTest : public WindowTest
{
protected:
    /** Compares the fresh picture with docs/<name>.png, or writes it there when refreshing. */
    void checkAgainstDocs (const juce::Image& fresh, const juce::String& name)
    {
        if (refreshing())
        {
            saveReviewImage (fresh, docsPicture (name).getParentDirectory(), name, 1);
            return;
        }

        const auto stored = juce::ImageFileFormat::loadFrom (docsPicture (name));
        ASSERT_TRUE (stored.isValid()) << docsPicture (name).getFullPathName() << " is missing: run scripts/pictures.sh";
        ASSERT_EQ (stored.getBounds(), fresh.getBounds()) << name << ".png has another size than the window: run scripts/pictures.sh";
        EXPECT_LE (shareOfPixelsDiffering (stored, fresh, channelTolerance), allowedDifferingShare)
            << name << ".png no longer shows the window: run scripts/pictures.sh";
    }

    juce::Image windowPicture()
    {
        editor->timerCallback();
        return editor->createComponentSnapshot (editor->getLocalBounds());
    }

    void playSecond (const Material& material) { player.processRange (material, 0, 48000); }

    void alignAndSettle (const Material& material)
    {
        playSecond (material);
        processor().startAlign();
        player.play (material, (double) material.track.size() / 48000.0);
        player.processRange (material, 0, 48000); // the meter settles on the corrected track
    }

    zela::test::MaterialPlayer player { harness, 512 };
};

TEST_F (DocsPictureTest, afterAnAlignment)
{
    openWindow();
    alignAndSettle (Material (60.0, true));
    ASSERT_EQ (processor().getAlignState(), AlignState::applied);
    checkAgainstDocs (windowPicture(), "window");
}

TEST_F (DocsPictureTest, whileListening)
{
    const Material material (60.0, false);
    openWindow();
    playSecond (material);
    processor().startAlign();
    player.play (material, 4.0, 0.4f);
    zela::test::pumpMessages (100);
    ASSERT_EQ (processor().getAlignState(), AlignState::listening);
    checkAgainstDocs (windowPicture(), "window-listening");
}

TEST_F (DocsPictureTest, noClearMatch)
{
    Material unrelated (0.0, false, 15.5, 11);
    unrelated.reference = Material (0.0, false, 15.5, 12).track;
    openWindow();
    alignAndSettle (unrelated);
    ASSERT_EQ (processor().getAlignState(), AlignState::noClearMatch);
    checkAgainstDocs (windowPicture(), "window-no-clear-match");
}

TEST_F (DocsPictureTest, phaseStageOn)
{
    processor().setParameterFromPlain ("phaseFreq", 180.0f);
    processor().setParameterFromPlain ("phase", 1.0f);
    openWindow();
    checkAgainstDocs (windowPicture(), "window-phase");
}

TEST_F (DocsPictureTest, themeEditor)
{
    openWindow();
    editor->openThemeEditor();
    zela::test::pumpMessages (50);
    auto* themeWindow = desktopComponentOfType<fam::VentanaTema>();
    ASSERT_NE (themeWindow, nullptr);
    checkAgainstDocs (themeWindow->createComponentSnapshot (themeWindow->getLocalBounds()), "theme-editor");
}
