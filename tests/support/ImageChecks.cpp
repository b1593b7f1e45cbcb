#include "ImageChecks.h"

void saveReviewImage (const juce::Image& image, const juce::File& folder, const juce::String& name, int magnification)
{
    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (
        image.rescaled (image.getWidth() * magnification, image.getHeight() * magnification,
                        juce::Graphics::lowResamplingQuality),
        out);
}

juce::Colour strongestPixel (const juce::Image& image, juce::Rectangle<int> area)
{
    juce::Colour best (0x00000000u);

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > best.getAlpha())
                best = image.getPixelAt (x, y);

    return best;
}

bool containsColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (near (image.getPixelAt (x, y), colour, tolerance))
                return true;

    return false;
}

juce::Colour mostDifferentPixel (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background)
{
    const auto distance = [&] (juce::Colour c) {
        return std::abs (c.getRed() - background.getRed()) + std::abs (c.getGreen() - background.getGreen())
             + std::abs (c.getBlue() - background.getBlue());
    };
    auto best = background;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (distance (image.getPixelAt (x, y)) > distance (best))
                best = image.getPixelAt (x, y);

    return best;
}

double shareOfPixelsDiffering (const juce::Image& a, const juce::Image& b, int tolerance)
{
    jassert (a.getBounds() == b.getBounds());
    int differing = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            differing += near (a.getPixelAt (x, y), b.getPixelAt (x, y), tolerance) ? 0 : 1;

    return a.getWidth() * a.getHeight() > 0 ? (double) differing / (a.getWidth() * a.getHeight()) : 0.0;
}

::testing::AssertionResult near (juce::Colour actual, juce::Colour expected, int tolerance)
{
    const auto differs = [&] (juce::uint8 a, juce::uint8 b) { return std::abs (int (a) - int (b)) > tolerance; };

    if (differs (actual.getAlpha(), expected.getAlpha()) || differs (actual.getRed(), expected.getRed())
        || differs (actual.getGreen(), expected.getGreen()) || differs (actual.getBlue(), expected.getBlue()))
        return ::testing::AssertionFailure() << actual.toString() << " is not " << expected.toString();

    return ::testing::AssertionSuccess();
}
