// The body's painting, in layers: panels and labels, align panel, meter panel, footer.

#include "ZelaEditor.h"

#include "EditorLayout.h"
#include "EditorTexts.h"
#include "Fonts.h"
#include "NumberFormat.h"
#include "Palette.h"
#include "StatusText.h"

namespace
{
using layout::dimmedAlpha;

void drawLabel (juce::Graphics& g, const TextPair& label, juce::Rectangle<int> area,
                juce::Justification justification = juce::Justification::centredLeft)
{
    g.setFont (boldFont (11.0f));
    g.drawText (label.text(), area, justification, true);
}
} // namespace

void ZelaEditor::paint (juce::Graphics& g)
{
    g.fillAll (currentPalette.fondo);
}

void ZelaEditor::paintBody (juce::Graphics& g)
{
    const auto dim = live ? 1.0f : dimmedAlpha;

    g.fillAll (currentPalette.fondo);
    paintHeader (g);

    g.setColour (currentPalette.rotulos);
    drawLabel (g, texts::delayLabel, { 16, 52, 180, 16 });
    drawLabel (g, texts::bandLabel, { 212, 112, 176, 16 });

    paintAlignPanel (g, dim);
    paintMeter (g, dim);
    paintSumGain (g, dim);
    paintFooter (g);
}

void ZelaEditor::paintHeader (juce::Graphics& g)
{
    const auto header = layout::headerArea;
    g.setColour (currentPalette.panel);
    g.fillRect (header);

    if (emblem != nullptr)
        emblem->drawWithin (g, { 9.0f, 9.0f, 26.0f, 26.0f }, juce::RectanglePlacement::centred, 1.0f);

    g.setColour (currentPalette.texto);
    g.setFont (boldFont (18.0f));
    g.drawText (texts::name.text(), 48, 0, 60, header.getHeight(), juce::Justification::centredLeft, true);

    g.setColour (currentPalette.rotulos);
    g.setFont (boldFont (12.0f));
    g.drawText (texts::subtitle.text(), 106, 0, 160, header.getHeight(), juce::Justification::centredLeft, true);

    if (processor.getListenSum())
    {
        // Kept clear of the language and tips buttons at the right.
        const auto width = juce::jmax (0, juce::jmax (0, header.getWidth() - 90) - 260);
        g.setColour (aviso);
        g.drawText (texts::listeningToSum.text(), 260, 0, width, header.getHeight(), juce::Justification::centredRight, true);
    }
}

void ZelaEditor::paintAlignPanel (juce::Graphics& g, float dim)
{
    const auto area = layout::alignArea.toFloat();
    const auto state = processor.getAlignState();

    if (state == zela::AlignState::listening)
    {
        const auto bar = juce::Rectangle<float> (area.getX(), 102.0f, area.getWidth(), 4.0f);
        g.setColour (currentPalette.placa);
        g.fillRoundedRectangle (bar, 2.0f);
        g.setColour (currentPalette.acento);
        g.fillRoundedRectangle (bar.withWidth (juce::jmax (0.0f, processor.getAlignProgress() * area.getWidth())), 2.0f);
    }

    g.setColour ((state == zela::AlignState::noClearMatch ? aviso : currentPalette.texto).withAlpha (dim));
    drawStatusText (g, resultMessage(), layout::statusArea);
}

void ZelaEditor::paintMeter (juce::Graphics& g, float dim)
{
    const auto area = layout::meterArea.toFloat();
    const auto labels = currentPalette.rotulos.withAlpha (dim);

    g.setColour (labels);
    drawLabel (g, texts::correlationLabel, { 404, 52, 140, 16 });

    const auto track = juce::Rectangle<float> (area.getX(), 76.0f, area.getWidth(), 14.0f);
    g.setColour (currentPalette.placa.withAlpha (dim));
    g.fillRoundedRectangle (track, 3.0f);

    const auto correlation = live ? juce::jlimit (-1.0f, 1.0f, processor.getCorrelation()) : 0.0f;
    const auto centre = area.getX() + area.getWidth() * 0.5f;
    const auto end = centre + area.getWidth() * correlation * 0.5f;
    g.setColour ((correlation >= 0.0f ? currentPalette.acento : aviso).withAlpha (dim));
    g.fillRect (juce::Rectangle<float> (juce::jmin (centre, end), 78.0f, std::abs (end - centre), 10.0f));

    g.setColour (currentPalette.texto.withAlpha (dim * 0.5f));
    g.fillRect (juce::Rectangle<float> (centre - 0.5f, track.getY(), 1.0f, track.getHeight()));

    const auto scale = juce::Rectangle<int> (404, 92, 140, 14);
    g.setColour (labels);
    g.setFont (plainFont (11.0f));
    g.drawText (texts::scaleMinus.text(), scale, juce::Justification::centredLeft, true);
    g.drawText (texts::scaleZero.text(), scale, juce::Justification::centred, true);
    g.drawText (texts::scalePlus.text(), scale, juce::Justification::centredRight, true);
}

void ZelaEditor::paintSumGain (juce::Graphics& g, float dim)
{
    const auto labels = currentPalette.rotulos.withAlpha (dim);
    g.setColour (labels);
    drawLabel (g, texts::sumGainLabel, { 404, 124, 140, 16 });

    const auto reading = live && processor.hasMeterReading()
                           ? formatSigned (processor.getSumGainDb(), 1) + texts::decibels.text()
                           : texts::noReading.text();
    g.setColour (currentPalette.destacado.withAlpha (dim));
    g.setFont (boldFont (26.0f));
    g.drawText (reading, 404, 144, 140, 32, juce::Justification::centredLeft, true);

    g.setColour (labels);
    g.setFont (plainFont (11.0f));
    g.drawFittedText (texts::sumGainCaption.text(), { 404, 176, 140, 16 }, juce::Justification::centredLeft, 1);

    if (! live)
    {
        g.setColour (currentPalette.texto);
        g.setFont (boldFont (12.0f));
        g.drawFittedText (texts::connectHint.text(), layout::meterArea.withTrimmedTop (layout::meterArea.getHeight() - 48),
                          juce::Justification::centredLeft, 3);
    }
}

void ZelaEditor::paintFooter (juce::Graphics& g)
{
    const auto footer = layout::footerArea;
    g.setColour (currentPalette.panel);
    g.fillRect (footer);

    g.setColour (currentPalette.rotulos);
    drawLabel (g, texts::listenLabel, { 12, footer.getY(), 60, footer.getHeight() });
    drawLabel (g, texts::abLabel, { originalButton.getX() - 40, footer.getY(), 34, footer.getHeight() },
               juce::Justification::centredRight);
}
