// The window's poll: palette, tips switch, live state, delay fields, phase row and the align controls.

#include "ZelaEditor.h"

#include "EditorLayout.h"
#include "EditorTexts.h"
#include "Palette.h"
#include "SettingsStore.h"

using layout::alphaFor;

void ZelaEditor::timerCallback()
{
    if (paletteGeneration.load() != seenPaletteGeneration)
        refreshTheme();

    tipsButton.setToggleState (settings.tipsEnabled(), juce::dontSendNotification);

    // A linked track may always press ALIGN: it listens to its group's reference, or says why not;
    // so may a group's reference, whose ALIGN aligns the group.
    const auto nowLive = processor.isReferencePresent() || processor.getAlignState() == zela::AlignState::listening
                         || processor.isLinkedTrack() || processor.isLinkReference();

    if (nowLive != live)
    {
        live = nowLive;
        repaint();
    }

    for (auto* field : { &samplesField, &msField, &cmField })
        field->refresh();

    syncLinkControls();
    syncPhaseRow();
    syncAlignControls();

    body.repaint (layout::headerArea);
    body.repaint (layout::alignRefreshArea);
    body.repaint (layout::meterArea);
}

// The frequency stays readable and adjustable while the phase stage is off, dimmed; in a
// reference it is dimmed with the rest of the track's controls.
void ZelaEditor::syncPhaseRow()
{
    phaseFrequencyField.refresh();
    const auto phaseOn = processor.parameters.getRawParameterValue (zela::ParameterIds::phase)->load() > 0.5f;
    phaseFrequencyField.setAlpha (alphaFor (phaseOn && ! referenceRole));
}

// Each setter below leaves a component alone when the value is already in place, so a steady
// state repaints nothing.
void ZelaEditor::syncAlignControls()
{
    const auto listening = processor.getAlignState() == zela::AlignState::listening;

    alignButton.setButtonText ((listening ? texts::cancelCaption : texts::alignCaption).text());
    alignButton.setEnabled (live);
    alignButton.setAlpha (alphaFor (live));

    bandBox.setEnabled (live && ! listening);
    bandBox.setAlpha (alphaFor (live));
    bandBox.setSelectedId (processor.getBand() + 1, juce::dontSendNotification);

    sumButton.setEnabled (live || processor.getListenSum());
    sumButton.setAlpha (alphaFor (sumButton.isEnabled()));

    (processor.getListenSum() ? sumButton : trackButton).setToggleState (true, juce::dontSendNotification);

    const auto original = processor.parameters.getRawParameterValue (zela::ParameterIds::original)->load() > 0.5f;
    (original ? originalButton : correctedButton).setToggleState (true, juce::dontSendNotification);

    undoButton.setVisible (processor.canUndoAlign() && ! listening);
}
