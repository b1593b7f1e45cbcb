#pragma once

#include "ReaperVista.h"

class ZelaProcessor;

/**
    ZELA in REAPER's track and mixer panels: the caption, the delay in milliseconds on a plate,
    the delay in centimetres (or the A/B notice) and in samples, the polarity button "Ø",
    while the phase stage is on its frequency where a wide or tall panel has room for it, and
    the link ("A", "A · REF") where a wide panel has room for it.
    A drag or the wheel on the number changes the delay, a double-click resets it, "Ø" flips the
    polarity, and a click elsewhere opens the plug-in window.
*/
class ZelaEmbed : public gratis::ReaperVista
{
public:
    explicit ZelaEmbed (ZelaProcessor& processor);

    gratis::ViewSpec describeView() override;
    void paintContent (juce::Graphics&, juce::Rectangle<float> bounds) override;
    juce::String stateSignature() override;
    juce::RangedAudioParameter* dragParameter() override;
    float wheelStep (bool fine) override;
    void buttonClicked (int index) override;
    juce::String buttonLabel (int index) override;

private:
    void paintCaption (juce::Graphics&, const gratis::ViewLayout&, juce::Justification);
    void paintValueBox (juce::Graphics&, juce::Rectangle<float> box, double delayMs, bool originalOn);
    void paintPhase (juce::Graphics&, const gratis::ViewLayout&, juce::Rectangle<float> bounds);
    juce::Rectangle<float> phaseArea (const gratis::ViewLayout&, juce::Rectangle<float> bounds) const;
    void paintLink (juce::Graphics&, const gratis::ViewLayout&, juce::Rectangle<float> area);
    juce::Rectangle<float> linkArea (const gratis::ViewLayout&) const;
    double delayMilliseconds();
    float rawValue (const char* parameterId) const;

    ZelaProcessor& owner;
};
