// The About box and the tips switch.

#include "ZelaEditor.h"

#include "AboutBox.h"
#include "EditorTexts.h"
#include "SettingsStore.h"

void ZelaEditor::showAbout()
{
    showAboutBox (texts::aboutTitle.text(), texts::aboutBody.text(), aboutZone, [this] { openThemeEditor(); },
                  [this] { refreshTheme(); });
}

void ZelaEditor::toggleTips()
{
    settings.storeFlag (settings.tipsCache, "tips", settings.tipsEnabled() ? 0 : 1);
    tipsButton.setToggleState (settings.tipsEnabled(), juce::dontSendNotification);
}
