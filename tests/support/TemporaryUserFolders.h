#pragma once

#include "ScopedEnvironment.h"

#include <juce_core/juce_core.h>

/** A throw-away home, configuration folder and locale for one test: HOME and XDG_CONFIG_HOME
    point into a new temporary folder, the locale variables are cleared, and everything is put
    back and deleted afterwards. The machine's real home is never touched. */
class TemporaryUserFolders
{
public:
    TemporaryUserFolders();
    ~TemporaryUserFolders();

    juce::File home() const { return root.getChildFile ("home"); }
    juce::File configFolder() const { return root.getChildFile ("config"); }
    juce::File documents() const { return home().getChildFile ("Documents"); }
    juce::File themes() const { return documents().getChildFile ("Orvalcanto").getChildFile ("Temas"); }
    juce::File settingsFile() const { return configFolder().getChildFile ("Orvalcanto").getChildFile ("Zela.settings"); }

    ScopedEnvironment environment;

private:
    juce::File root;
};
