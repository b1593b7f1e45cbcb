#include "ZelaEmbed.h"

#include "LinkMark.h"
#include "PanelTexts.h"
#include "ZelaProcessor.h"

#include "Fonts.h"
#include "Palette.h"

namespace
{
constexpr float captionTextSize = 9.5f;   // the caption of a panel that is not compact
constexpr float phaseTextSize = 9.5f;
constexpr float linkTextSize = 9.5f;
constexpr float centimetreTextSize = 11.0f;   // the first information line of a panel that is not compact
constexpr float linkGap = 6.0f;               // between the first information line and the link
} // namespace

ZelaEmbed::ZelaEmbed (ZelaProcessor& zelaProcessor)
    : ReaperVista (zelaProcessor, &settings, "ZELA"), owner (zelaProcessor)
{
}

gratis::ViewSpec ZelaEmbed::describeView()
{
    gratis::ViewSpec description;
    description.squareValue = false;
    description.valueBoxIsButton = true;
    description.buttonCount = 1;
    description.secondLine = true;
    description.minButtonWidth = 30.0f;
    description.maxValueWidth = 100.0f;
    description.valueWidthFraction = 0.55f;
    return description;
}

juce::String ZelaEmbed::stateSignature()
{
    return juce::String (rawValue (zela::ParameterIds::delay), 4)
         + "|" + juce::String (juce::roundToInt (rawValue (zela::ParameterIds::polarity)))
         + "|" + juce::String (juce::roundToInt (rawValue (zela::ParameterIds::original)))
         + "|" + juce::String (juce::roundToInt (rawValue (zela::ParameterIds::phase)))
         + "|" + juce::String (rawValue (zela::ParameterIds::phaseFreq), 1)
         + "|" + juce::String (juce::roundToInt (rawValue (zela::ParameterIds::phaseOrder)))
         + "|" + juce::String (rawValue (zela::ParameterIds::phaseQ), 3)
         + "|" + juce::String (owner.getWorkingSampleRate())
         + "|" + juce::String (owner.getLinkGroup()) + juce::String ((int) owner.getLinkRole())
         + (owner.isLinkWaiting() ? "w" : "");
}

juce::RangedAudioParameter* ZelaEmbed::dragParameter()
{
    return owner.parameters.getParameter (zela::ParameterIds::delay);
}

float ZelaEmbed::wheelStep (bool fine)
{
    return fine ? 0.01f : 0.1f;
}

void ZelaEmbed::buttonClicked (int index)
{
    if (index != 0)
        return;

    if (auto* polarity = owner.parameters.getParameter (zela::ParameterIds::polarity))
        setWithGesture (*polarity, polarity->getValue() > 0.5f ? 0.0f : 1.0f);
}

juce::String ZelaEmbed::buttonLabel (int index)
{
    return index == 0 ? polarityLabel() : juce::String();
}

//==============================================================================
void ZelaEmbed::paintContent (juce::Graphics& g, juce::Rectangle<float> bounds)
{
    if (paletteGeneration.load() == 0)
        settings.loadSavedTheme();

    const auto layout = computeLayout (bounds);
    g.setColour (currentPalette.fondo);
    g.fillRect (bounds);

    const auto justification = layout.mode == gratis::PanelMode::tall ? juce::Justification::centred
                                                                      : juce::Justification::centredLeft;
    const auto delayMs = delayMilliseconds();
    const auto originalOn = rawValue (zela::ParameterIds::original) > 0.5f;
    const auto inverted = rawValue (zela::ParameterIds::polarity) > 0.5f;

    paintCaption (g, layout, justification);
    paintValueBox (g, layout.valueBox, delayMs, originalOn);

    const auto link = linkArea (layout);
    const auto centimetres = link.isEmpty() ? layout.infoLine1 : layout.infoLine1.withRight (link.getX() - linkGap * layout.zoom);
    drawFirstFitting (g, layout, centimetres, centimetreLine (delayMs, originalOn),
                      originalOn ? currentPalette.destacado : currentPalette.texto,
                      layout.compact ? 9.0f : centimetreTextSize, justification);
    paintLink (g, layout, link);
    drawFirstFitting (g, layout, layout.infoLine2, samplesLine (delayMs, owner.getWorkingSampleRate()),
                      currentPalette.rotulos, layout.compact ? 8.5f : 9.5f, justification);

    auto button = layout.buttons[0];
    drawButton (g, button, polarityLabel(), inverted, juce::Colour());

    if (rawValue (zela::ParameterIds::phase) > 0.5f)
        paintPhase (g, layout, bounds);
}

void ZelaEmbed::paintCaption (juce::Graphics& g, const gratis::ViewLayout& layout, juce::Justification justification)
{
    if (layout.caption.isEmpty())
        return;

    g.setColour (currentPalette.rotulos);
    g.setFont (boldFont ((layout.compact ? 8.5f : captionTextSize) * layout.zoom));
    g.drawFittedText (panelCaption(), layout.caption.toNearestInt(), justification, 1, 0.7f);
}

// The number on its plate with the unit "ms" at the right; every size follows the box height.
void ZelaEmbed::paintValueBox (juce::Graphics& g, juce::Rectangle<float> box, double delayMs, bool originalOn)
{
    const auto unit = box.getHeight() / 36.0f;
    g.setColour (currentPalette.placa);
    g.fillRoundedRectangle (box.getX() + unit, box.getY() + unit, std::max (box.getWidth() - 2.0f * unit, 0.0f),
                            std::max (box.getHeight() - 2.0f * unit, 0.0f), 4.0f * unit);

    const auto x0 = box.getX() + 8.0f * unit;
    const auto stripHeight = std::max (box.getHeight(), 0.0f);
    auto innerWidth = std::max (box.getWidth() - 16.0f * unit, 0.0f);

    const auto unitWidth = std::min (innerWidth, 16.0f * unit);
    g.setColour (currentPalette.rotulos);
    g.setFont (boldFont (11.0f * unit));
    g.drawText ("ms", juce::Rectangle<float> (x0 + innerWidth - unitWidth, box.getY(), unitWidth, stripHeight),
                juce::Justification::centredRight, true);

    innerWidth -= unitWidth;
    innerWidth -= std::min (innerWidth, 5.0f * unit);

    const auto number = fitDelayNumber (delayMs, innerWidth, 18.0f * unit);
    g.setColour (originalOn ? currentPalette.rotulos : currentPalette.texto);
    g.setFont (boldFont (number.fontHeight));
    g.drawText (number.text, juce::Rectangle<float> (x0, box.getY(), innerWidth, stripHeight),
                juce::Justification::centredRight, false);
}

void ZelaEmbed::paintPhase (juce::Graphics& g, const gratis::ViewLayout& layout, juce::Rectangle<float> bounds)
{
    const auto justification = layout.mode == gratis::PanelMode::tall ? juce::Justification::centred
                                                                      : juce::Justification::centredRight;
    drawFirstFitting (g, layout, phaseArea (layout, bounds), phaseLine (rawValue (zela::ParameterIds::phaseFreq)),
                      currentPalette.texto, phaseTextSize, justification);
}

// A wide panel has room in its caption row, right of the caption; a roomy tall one under its
// button. A compact panel has none, and the result is empty.
juce::Rectangle<float> ZelaEmbed::phaseArea (const gratis::ViewLayout& layout, juce::Rectangle<float> bounds) const
{
    if (layout.compact)
        return {};

    if (layout.mode == gratis::PanelMode::wide)
    {
        const auto captionWidth = textWidth (boldFont (captionTextSize * layout.zoom), panelCaption());
        return layout.caption.withTrimmedLeft (std::min (captionWidth + 8.0f * layout.zoom, layout.caption.getWidth()));
    }

    // The line may take half of the panel's inset below it: the frame, then 2 of the 4 units.
    const auto top = layout.buttons[0].getBottom() + 2.0f * layout.zoom;
    const auto bottom = bounds.getBottom() - 1.0f - 2.0f * layout.zoom;
    const auto height = std::min (bottom - top, 14.0f * layout.zoom);

    if (layout.buttons[0].isEmpty() || height < 10.0f * layout.zoom)
        return {};

    return { layout.infoLine1.getX(), top, layout.infoLine1.getWidth(), height };
}

// In the warning colour while the link does nothing (a waiting reference, a track with no reference
// in this process).
void ZelaEmbed::paintLink (juce::Graphics& g, const gratis::ViewLayout& layout, juce::Rectangle<float> area)
{
    drawFirstFitting (g, layout, area, { linkMark (owner.getLinkGroup(), owner.isLinkReference()) },
                      owner.isLinkWaiting() ? aviso : currentPalette.acento, linkTextSize, juce::Justification::centredRight);
}

// A wide panel with a caption row shows the link at the right end of its first information line,
// when the line keeps room beside it for the widest delay in centimetres. Otherwise, and without a
// link, the result is empty.
juce::Rectangle<float> ZelaEmbed::linkArea (const gratis::ViewLayout& layout) const
{
    const auto mark = linkMark (owner.getLinkGroup(), owner.isLinkReference());

    if (mark.isEmpty() || layout.mode != gratis::PanelMode::wide || layout.caption.isEmpty())
        return {};

    const auto width = textWidth (boldFont (linkTextSize * layout.zoom), mark) + layout.zoom;
    const auto widest = textWidth (boldFont (centimetreTextSize * layout.zoom), centimetreLine (-10.0, false)[0]);

    if (layout.infoLine1.getWidth() < width + linkGap * layout.zoom + widest)
        return {};

    return layout.infoLine1.withTrimmedLeft (layout.infoLine1.getWidth() - width);
}

double ZelaEmbed::delayMilliseconds()
{
    auto* delay = dragParameter();
    return delay != nullptr ? (double) delay->convertFrom0to1 (delay->getValue()) : 0.0;
}

float ZelaEmbed::rawValue (const char* parameterId) const
{
    const auto* raw = owner.parameters.getRawParameterValue (parameterId);
    return raw != nullptr ? raw->load() : 0.0f;
}
