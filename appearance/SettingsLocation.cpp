/*
 * Describes the settings file and works out where it lives. The path is derived from the options
 * object, so the folder and file names are set in one place. Linux and BSD builds find the
 * configuration folder themselves, while the others leave it to JUCE.
 */
#include "SettingsLocation.h"

#include <cstdlib>

juce::PropertiesFile::Options settingsFileOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Zela";
    options.filenameSuffix = ".settings";
    options.folderName = "Orvalcanto";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    // A negative delay turns off JUCE's automatic saving: changes wait for an explicit save or for
    // the destruction of the file object.
    options.millisecondsBeforeSaving = -1;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

#if JUCE_LINUX || JUCE_BSD
namespace
{
// The XDG base-directory rule: an unset, empty or relative $XDG_CONFIG_HOME means ~/.config.
juce::File userConfigFolder()
{
    if (const auto* configHome = std::getenv ("XDG_CONFIG_HOME"))
    {
        const auto path = juce::String::fromUTF8 (configHome);

        // juce::File expects an absolute path, so a value such as "conf" goes on to the fallback
        // below.
        if (path.startsWithChar ('/'))
            return juce::File (path);
    }

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config");
}
} // namespace

juce::File settingsFileLocation (const juce::PropertiesFile::Options& options)
{
    return userConfigFolder().getChildFile (options.folderName)
                             .getChildFile (options.applicationName + options.filenameSuffix);
}
#else
juce::File settingsFileLocation (const juce::PropertiesFile::Options& options)
{
    return options.getDefaultFile();
}
#endif
