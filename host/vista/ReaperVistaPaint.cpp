// Painting: the picture cache, the off-screen image at the panel's scale and the frame.

#include "ReaperVista.h"

#include "BitmapTarget.h"
#include "FrameBorder.h"
#include "PanelScale.h"
#include "ReaperRecords.h"

#include "Palette.h"

namespace gratis
{
// Returns 1 only when a new picture was copied to the bitmap. An unreadable record, an unusable
// bitmap or an unchanged optional paint gives 0.
std::intptr_t ReaperVista::paint (std::intptr_t bitmapPointer, std::intptr_t record)
{
    auto* bitmap = reinterpret_cast<reaper::IBitmap*> (bitmapPointer);
    const auto info = DrawInfo::read (record);

    if (bitmap == nullptr || ! info.has_value())
        return 0;

    const auto target = BitmapTarget::check (bitmap);

    if (! target.has_value())
        return 0;

    const auto width = target->getWidth();
    const auto height = target->getHeight();

    // The scale and logical bounds are stored even if painting is then skipped, because
    // handleMouse converts pointer positions with them. A bitmap 400 pixels wide at scale 2 is 200
    // units wide.
    scale = panelScale (target->getAdvisoryScale(), info->dpi);
    logicalBounds = { 0.0f, 0.0f, (float) width / scale, (float) height / scale };
    // Must come before the signature, which includes the palette generation that tells whether a
    // theme is already in place.
    applySavedThemeOnce();

    const auto newSignature = signature (width, height);

    if (info->isPaintOptional() && newSignature == lastSignature)
        return 0;

    lastSignature = newSignature;

    // The image starts fully transparent. The inner block ends the graphics context before the
    // pixels are copied out.
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        paintFrame (g, logicalBounds);
    }
    target->copyFrom (image);
    return 1;
}

// Whatever changes the picture has to show up in this text, or an optional paint is skipped and
// the old picture stays. Subclasses contribute what their content depends on through
// stateSignature.
juce::String ReaperVista::signature (int width, int height)
{
    return juce::String (width) + "x" + juce::String (height)
         + "|" + juce::String (scale)
         + "|" + juce::String (paletteGeneration.load())
         + "|" + (settingsStore->isEnglish() ? "en" : "es")
         + "|" + (dragging ? "d" : "")
         + "|" + stateSignature();
}

void ReaperVista::paintFrame (juce::Graphics& g, juce::Rectangle<float> bounds)
{
    applySavedThemeOnce();

    g.setColour (currentPalette.fondo);
    g.fillRect (bounds);

    paintContent (g, bounds);

    g.setColour (borderColourFor (currentPalette.fondo));
    // The half-unit inset keeps the 1-unit stroke inside the bounds, and the clamps stop panels
    // under 1 unit from giving negative sizes.
    g.drawRoundedRectangle (bounds.getX() + 0.5f, bounds.getY() + 0.5f,
                            std::max (bounds.getWidth() - 1.0f, 0.0f), std::max (bounds.getHeight() - 1.0f, 0.0f),
                            3.0f, 1.0f);
}

// No plug-in window may have been opened in this process yet: show the user's colours anyway.
void ReaperVista::applySavedThemeOnce()
{
    if (paletteGeneration.load() == 0)
        settingsStore->loadSavedTheme();
}
} // namespace gratis
