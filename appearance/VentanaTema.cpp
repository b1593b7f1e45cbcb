#include "VentanaTema.h"

#include "ThemePanel.h"
#include "WindowPlacement.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
constexpr int backgroundPollMs = 250;
constexpr int sampledColumn = 14;
constexpr int snapshotSize = 2; // JUCE 7's renderer leaves a one-pixel-wide or -high snapshot of a fill short of opaque
constexpr int narrowestSampledContent = 8; // narrower content is not sampled

// The anchor may sit inside a host's or a stand-alone application's wrapper window, so the
// plug-in window is looked for from the anchor up rather than only at the top.
juce::String titleFor (juce::Component& anchor)
{
    auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (&anchor);

    if (editor == nullptr)
        editor = anchor.findParentComponentOfClass<juce::AudioProcessorEditor>();

    return editor != nullptr ? editor->processor.getName() : juce::String ("Orvalcanto");
}
} // namespace

namespace fam
{
VentanaTema::VentanaTema (juce::Component& content, juce::Component& anchor, std::function<void()> onCloseToUse)
    : juce::DocumentWindow (titleFor (anchor), juce::Colour (0xff000000u), closeButton, true),
      onClose (std::move (onCloseToUse))
{
    setUsingNativeTitleBar (true);
    setResizable (false, false);

    content.setTransform ({});
    content.setSize (themePanelWidth, themePanelHeight);
    setContentNonOwned (&content, true);

    setAlwaysOnTop (true);
    placeBeside (anchor);
    matchContentBackground();
    setVisible (true);
    startTimer (backgroundPollMs);
}

// Whoever handles onClose may delete this window, so the call runs on a copy.
void VentanaTema::closeButtonPressed()
{
    const auto close = onClose;

    if (close != nullptr)
        close();
}

void VentanaTema::placeBeside (juce::Component& anchor)
{
    const auto anchorBounds = anchor.getTopLevelComponent()->getScreenBounds();
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (anchorBounds);
    const auto userArea = display != nullptr ? display->userArea : anchorBounds;

    setBounds (placementBeside (anchorBounds, userArea, { getWidth(), getHeight() }));
}

void VentanaTema::matchContentBackground()
{
    auto* content = getContentComponent();

    if (content == nullptr || content->getWidth() <= narrowestSampledContent)
        return;

    const auto snapshot = content->createComponentSnapshot ({ sampledColumn, content->getHeight() / 2, snapshotSize, snapshotSize },
                                                            false, 1.0f);
    const auto pixel = snapshot.getPixelAt (0, 0);

    if (pixel.isOpaque() && pixel != findColour (juce::ResizableWindow::backgroundColourId))
        setBackgroundColour (pixel); // the colour ID, an opaque window, a repaint
}

void VentanaTema::timerCallback()
{
    matchContentBackground();
}
} // namespace fam
