#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The options of the per-user settings file: Zela.settings in the folder Orvalcanto, XML,
    saved only when asked. */
juce::PropertiesFile::Options settingsFileOptions();

/** Where the settings file lives. On Linux and BSD it is inside the user's configuration folder
    ($XDG_CONFIG_HOME, else ~/.config); elsewhere the framework's per-user application-data
    location for the options. */
juce::File settingsFileLocation (const juce::PropertiesFile::Options& options);
