// The About box and the tips switch.

#include "ZelaEditor.h"

#include "AboutBox.h"
#include "EditorTexts.h"
#include "SettingsStore.h"

void ZelaEditor::showAbout()
{
    // No theme editor yet: the menu's new-theme entry has no hook to call.
    showAboutBox (texts::aboutTitle.text(), texts::aboutBody.text(), aboutZone, {}, [this] { refreshTheme(); });
}

void ZelaEditor::toggleTips()
{
    settings.storeFlag (settings.tipsCache, "tips", settings.tipsEnabled() ? 0 : 1);
    tipsButton.setToggleState (settings.tipsEnabled(), juce::dontSendNotification);
}
