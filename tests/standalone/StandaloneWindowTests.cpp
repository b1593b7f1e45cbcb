// Starts the built Standalone as a user would, photographs its window from the X server and
// checks that the plug-in window is what it shows.

#include "ImageChecks.h"
#include "Palette.h"
#include "TemporaryUserFolders.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <juce_core/juce_core.h>

namespace
{
struct DisplayCloser
{
    void operator() (Display* display) const { XCloseDisplay (display); }
};

using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

bool isMapped (Display* display, Window window)
{
    XWindowAttributes attributes {};
    return XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

// The window's WM_NAME, which the framework writes as UTF-8 text.
juce::String windowName (Display* display, Window window)
{
    XTextProperty name {};

    if (XGetWMName (display, window, &name) == 0 || name.value == nullptr)
        return {};

    const juce::String result (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (name.value)), (size_t) name.nitems);
    XFree (name.value);
    return result;
}

// The mapped top-level window with the given title, or 0.
Window findTopLevelWindow (Display* display, const juce::String& title)
{
    Window root = 0, parent = 0, found = 0;
    Window* children = nullptr;
    unsigned int count = 0;

    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
        return 0;

    for (unsigned int i = 0; i < count && found == 0; ++i)
        if (isMapped (display, children[i]) && windowName (display, children[i]) == title)
            found = children[i];

    if (children != nullptr)
        XFree (children);

    return found;
}

juce::Image captureWindow (Display* display, Window window)
{
    XWindowAttributes attributes {};
    XGetWindowAttributes (display, window, &attributes);
    auto* pixels = XGetImage (display, window, 0, 0, (unsigned) attributes.width, (unsigned) attributes.height,
                              AllPlanes, ZPixmap);

    if (pixels == nullptr)
        return {};

    juce::Image image (juce::Image::RGB, attributes.width, attributes.height, false);

    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint32) (XGetPixel (pixels, x, y) | 0xff000000ul)));

    XDestroyImage (pixels);
    return image;
}

// Rows of the image in which at least `minimum` pixels have the colour.
juce::Array<int> rowsWithColour (const juce::Image& image, juce::Colour colour, int minimum)
{
    juce::Array<int> rows;

    for (int y = 0; y < image.getHeight(); ++y)
    {
        int count = 0;

        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) == colour)
                ++count;

        if (count >= minimum)
            rows.add (y);
    }

    return rows;
}

class StandaloneWindow : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (standalone.isRunning())
            standalone.kill();
    }

    juce::File executable() const
    {
        return juce::File (juce::SystemStats::getEnvironmentVariable ("ZELA_ARTEFACTS", {}))
            .getChildFile ("Standalone/ZELA");
    }

    // Photographs the window titled ZELA until a picture shows both panel bands, for up to
    // `seconds`: the window may be mapped, moved or repainted a while after it first appears.
    // Returns the last picture taken (invalid when none could be).
    juce::Image waitForPicture (Display* display, double seconds)
    {
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
        juce::Image picture;

        while (juce::Time::getMillisecondCounterHiRes() < deadline && standalone.isRunning())
        {
            if (const auto window = findTopLevelWindow (display, "ZELA"))
            {
                picture = captureWindow (display, window);

                if (picture.isValid() && rowsWithColour (picture, turquesaPalette.panel, 150).size() >= 2 * 44)
                    return picture;
            }

            juce::Thread::sleep (200);
        }

        return picture;
    }

    TemporaryUserFolders folders; // the Standalone's settings and the plug-in's go here
    juce::ChildProcess standalone;
};
} // namespace

TEST_F (StandaloneWindow, showsThePluginWindow)
{
    ASSERT_TRUE (executable().existsAsFile()) << executable().getFullPathName();
    const DisplayHandle display (XOpenDisplay (nullptr));
    ASSERT_NE (display, nullptr) << "no X display";

    ASSERT_TRUE (standalone.start (executable().getFullPathName(), 0));
    const auto picture = waitForPicture (display.get(), 30.0);
    ASSERT_TRUE (picture.isValid()) << "no window titled ZELA could be photographed";
    saveReviewImage (picture, juce::File (ZELA_REVIEW_IMAGE_DIR), "standalone", 1);

    // The header and the footer are the two 44-pixel bands of the panel colour across the
    // 560-pixel window, 256 pixels apart, with the background colour between them.
    const auto panelRows = rowsWithColour (picture, turquesaPalette.panel, 150);
    ASSERT_FALSE (panelRows.isEmpty()) << "no header band";
    const auto header = panelRows.getFirst();

    for (const auto band : { header, header + 256 })
        for (int y = band; y < band + 44; ++y)
            EXPECT_TRUE (panelRows.contains (y)) << "row " << y - header << " of the window";

    EXPECT_EQ (panelRows.size(), 88);
    EXPECT_TRUE (rowsWithColour (picture, turquesaPalette.fondo, 150).contains (header + 150));

    // The Standalone has no timeline to link by: the link button's corner of the align panel,
    // beside UNDO, is bare.
    const juce::Rectangle<int> linkCorner { 212, header + 226, 100, 22 };
    EXPECT_TRUE (near (mostDifferentPixel (picture, linkCorner, turquesaPalette.fondo), turquesaPalette.fondo, 0));
}
