#include "ValueField.h"

#include "Fonts.h"
#include "NumberFormat.h"
#include "Palette.h"

namespace
{
constexpr double limitMs = 10.0;
constexpr double msPerPixel = 0.01;
constexpr double fineMsPerPixel = 0.001;

double clampMs (double ms)
{
    return juce::jlimit (-limitMs, limitMs, ms);
}
} // namespace

ValueField::ValueField()
    : juce::Label ({}, {})
{
    onTextChange = [this] { applyTypedText(); };
}

void ValueField::refresh()
{
    if (! isBeingEdited())
        setText (formatValue (readMs()), juce::dontSendNotification);
}

void ValueField::mouseDown (const juce::MouseEvent& event)
{
    dragging = false;
    lastDragY = event.position.y;
}

void ValueField::mouseDrag (const juce::MouseEvent& event)
{
    if (! dragging)
    {
        dragging = true;
        onGesture (true);
    }

    const auto step = event.mods.isShiftDown() ? fineMsPerPixel : msPerPixel;
    const auto y = (double) event.position.y;
    writeMs (clampMs (readMs() - (y - lastDragY) * step));
    lastDragY = y;
}

void ValueField::mouseUp (const juce::MouseEvent&)
{
    if (dragging)
        onGesture (false);

    dragging = false;
}

// Called when a double-click edit is committed with new text. Text that reads as no number
// changes nothing; refresh then puts the stored value back in place of what was typed.
void ValueField::applyTypedText()
{
    onGesture (true);

    if (const auto typed = parseNumber (getText()))
        writeMs (clampMs (toMs (*typed)));

    onGesture (false);
    refresh();
}

void ValueField::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    g.setColour (currentPalette.placa);
    g.fillRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (w - 2, 0), (float) juce::jmax (h - 2, 0), 4.0f);

    if (isBeingEdited())
        return;

    const auto innerWidth = juce::jmax (w - 20, 0);
    const auto height = juce::jmax (h, 0);
    const auto unitWidth = juce::jmin (innerWidth, 58);
    const auto valueWidth = (innerWidth - unitWidth) - juce::jmin (innerWidth - unitWidth, 8);

    g.setColour (currentPalette.rotulos);
    g.setFont (boldFont (11.0f));
    g.drawText (unitText, 10 + innerWidth - unitWidth, 0, unitWidth, height, juce::Justification::centredRight, true);

    g.setColour (currentPalette.texto);
    g.setFont (boldFont (18.0f));
    g.drawText (getText(), 10, 0, valueWidth, height, juce::Justification::centredRight, true);
}
