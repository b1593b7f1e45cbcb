#pragma once

#include "ReaperInterfaces.h"
#include "ViewLayout.h"
#include "ViewSpec.h"

#include "SettingsStore.h"
#include "TurquesaLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace gratis
{
/**
    A live picture of a plug-in in REAPER's track and mixer panels. REAPER finds it through the
    VST3 client extensions, hands it bitmaps to paint and forwards mouse messages on it: a drag or
    the wheel on the value box changes a parameter, a click on a button reaches the subclass, and
    a click elsewhere opens the plug-in's own window.

    The view is drawn off-screen with the plug-in's palette and look-and-feel at the panel's HiDPI
    scale; nothing is put on screen. Subclasses say what is shown through the pure operations.
    Everything REAPER hands over is checked before use. Message thread (REAPER's user-interface
    thread) only.
*/
class ReaperVista : public juce::VST3ClientExtensions
{
public:
    /** The view of the given processor. title is looked for in REAPER's effect identity texts
        to find this plug-in among a track's effects. */
    ReaperVista (juce::AudioProcessor& processor, SettingsStore* settings, const juce::String& title);
    ~ReaperVista() override;

    int32_t queryIEditController (const Steinberg::TUID interfaceId, void** object) override;
    void setIHostApplication (Steinberg::FUnknown* host) override;

    /** What the panel holds. */
    virtual ViewSpec describeView() = 0;

    /** Draws the panel's content into bounds (logical units); the base adds the frame. */
    virtual void paintContent (juce::Graphics&, juce::Rectangle<float> bounds) = 0;

    /** Text that changes whenever the content would be drawn differently. */
    virtual juce::String stateSignature() = 0;

    /** The parameter the value box drags, wheels and resets; none by default. */
    virtual juce::RangedAudioParameter* dragParameter();

    /** Plain-value change of one wheel notch: 0.1 fine (Shift held), 0.5 otherwise. */
    virtual float wheelStep (bool fine);

    /** A click on button index (0..2), or on the bare value box (-1). Does nothing by default. */
    virtual void buttonClicked (int index);

    /** The label of button index; empty by default. */
    virtual juce::String buttonLabel (int index);

    /** The object REAPER talks to; it lives exactly as long as this view. */
    reaper::IReaperUIEmbedInterface& embeddedInterface() noexcept { return embedded; }

    /** Where everything goes in a panel of these bounds (logical units). */
    ViewLayout computeLayout (juce::Rectangle<float> bounds);

    /** The width of a button with this label at its natural 24-unit height, and its font height. */
    std::pair<float, float> measureButton (const juce::String& label);

    /** Draws a dot-toggle button into r, scaled to fit; r becomes the area actually drawn. An
        accentOverride with non-zero alpha stands in for the palette's accent colour meanwhile. */
    void drawButton (juce::Graphics&, juce::Rectangle<float>& r, const juce::String& label, bool on,
                     juce::Colour accentOverride);

    /** Draws the first of the alternatives that fits r's width (the last one otherwise) in
        boldFont of size x the layout's zoom, as fitted text on one line. */
    void drawFirstFitting (juce::Graphics&, const ViewLayout&, juce::Rectangle<float> r,
                           const juce::StringArray& alternatives, juce::Colour colour, float size,
                           juce::Justification justification);

    /** Sets a parameter to normalised value v (clamped to 0..1) inside one host change gesture. */
    static void setWithGesture (juce::RangedAudioParameter& parameter, float v);

    /** Opens this plug-in instance's floating window in REAPER, when it can be told apart from
        the other effects of its track. */
    void showPluginWindow();

private:
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor")
    struct EmbeddedUI : public reaper::IReaperUIEmbedInterface
    {
        explicit EmbeddedUI (ReaperVista& ownerIn) : owner (ownerIn) {}

        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID interfaceId, void** object) override;
        Steinberg::uint32 PLUGIN_API addRef() override;
        Steinberg::uint32 PLUGIN_API release() override;
        std::intptr_t PLUGIN_API embedMessage (int message, std::intptr_t parameter2, std::intptr_t parameter3) override;

        ReaperVista& owner;
        std::atomic<Steinberg::uint32> referenceCount { 1 };
    };
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    static constexpr int noButton = -2;

    std::intptr_t handleMessage (int message, std::intptr_t parameter2, std::intptr_t parameter3);
    std::intptr_t paint (std::intptr_t bitmap, std::intptr_t record);
    juce::String signature (int width, int height);
    void paintFrame (juce::Graphics&, juce::Rectangle<float> bounds);
    void applySavedThemeOnce();

    std::intptr_t handleMouse (int message, std::intptr_t record);
    bool mouseDown (juce::Point<float>, juce::Rectangle<float> bounds);
    bool mouseMove (juce::Point<float>);
    bool mouseUp();
    bool doubleClick (juce::Point<float>, juce::Rectangle<float> bounds);
    bool wheel (juce::Point<float>, juce::Rectangle<float> bounds, int amount);
    int buttonAt (juce::Point<float>, const ViewLayout&, const ViewSpec&);
    void anchorDrag (juce::RangedAudioParameter&, float y, bool fine);
    void endDrag();

    juce::AudioProcessor& processor;
    SettingsStore* settingsStore;
    juce::String title;
    EmbeddedUI embedded { *this };
    reaper::IHostExtension* hostExtension = nullptr;
    bool dragging = false;
    float dragAnchorY = 0.0f;
    float dragAnchorValue = 0.0f;
    bool dragFine = false;
    juce::String lastSignature;
    float scale = 1.0f;
    juce::Rectangle<float> logicalBounds;
    ui::TurquesaLookAndFeel lookAndFeel;
    juce::TextButton hiddenButton;

    JUCE_DECLARE_NON_COPYABLE (ReaperVista)
};
} // namespace gratis
