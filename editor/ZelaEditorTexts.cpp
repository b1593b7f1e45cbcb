// The window's language: every text that lives inside a component, and the language switch.

#include "ZelaEditor.h"

#include "EditorTexts.h"
#include "SettingsStore.h"

void ZelaEditor::updateTexts()
{
    samplesField.unitText = texts::samplesUnit.text();
    msField.unitText = texts::msUnit.text();
    cmField.unitText = texts::cmUnit.text();
    phaseFrequencyField.unitText = texts::hertzUnit.text();

    polarityButton.setButtonText (texts::polarityCaption.text());
    phaseButton.setButtonText (texts::phaseCaption.text());
    undoButton.setButtonText (texts::undoCaption.text());

    bandBox.clear (juce::dontSendNotification);
    bandBox.addItem (texts::bandAll.text(), 1);
    bandBox.addItem (texts::bandLows.text(), 2);
    bandBox.addItem (texts::bandMidsHighs.text(), 3);
    bandBox.setTooltip (texts::bandTip.text());

    trackButton.setButtonText (texts::trackCaption.text());
    sumButton.setButtonText (texts::sumCaption.text());
    originalButton.setButtonText (texts::originalCaption.text());
    correctedButton.setButtonText (texts::correctedCaption.text());

    languageButton.setButtonText (texts::languageCaption.text());
    languageButton.setTooltip (texts::languageTip.text());
    tipsButton.setTooltip (texts::tipsTip.text());
    aboutZone.setTooltip (texts::aboutTip.text());

    applyTrackControlTips();
    alignButton.setTooltip (texts::alignTip.text());

    timerCallback(); // the ALIGN caption, the band selection and the link control
    repaint();
}

void ZelaEditor::toggleLanguage()
{
    settings.storeFlag (settings.languageCache, "lang", settings.isEnglish() ? 0 : 1);
    updateTexts();
}
