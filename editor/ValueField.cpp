#include "ValueField.h"

#include "Fonts.h"
#include "NumberFormat.h"
#include "Palette.h"

namespace
{
constexpr double pixelsAcrossRange = 2000.0;
constexpr double fineFactor = 0.1;
} // namespace

ValueField::ValueField()
    : juce::Label ({}, {})
{
    onTextChange = [this] { applyTypedText(); };
}

void ValueField::refresh()
{
    if (! isBeingEdited())
        setText (formatValue (readValue()), juce::dontSendNotification);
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
        dragValue = readValue();
        onGesture (true);
    }

    // The drag keeps its own value, so that steps finer than what the owner stores add up.
    const auto step = limits.getLength() / pixelsAcrossRange * (event.mods.isShiftDown() ? fineFactor : 1.0);
    const auto y = (double) event.position.y;
    dragValue = limits.clipValue (dragValue - (y - lastDragY) * step);
    writeValue (dragValue);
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
        writeValue (limits.clipValue (toValue (*typed)));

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
    const auto unitRoom = juce::jmin (innerWidth, unitWidth);
    const auto valueWidth = (innerWidth - unitRoom) - juce::jmin (innerWidth - unitRoom, 8);

    g.setColour (currentPalette.rotulos);
    g.setFont (boldFont (11.0f));
    g.drawText (unitText, 10 + innerWidth - unitRoom, 0, unitRoom, height, juce::Justification::centredRight, true);

    g.setColour (currentPalette.texto);
    g.setFont (getFont());
    g.drawText (getText(), 10, 0, valueWidth, height, juce::Justification::centredRight, true);
}
