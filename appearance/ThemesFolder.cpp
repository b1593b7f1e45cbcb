/*
 * Locates the themes folder, lists its theme files and opens it for the user. The path is built
 * anew on each call, so no state is kept.
 */
#include "ThemesFolder.h"

#include <algorithm>

juce::File themesFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile ("Orvalcanto")
        .getChildFile ("Temas");
}

juce::File themeFileNamed (const juce::String& fileName)
{
    // File::getChildFile would treat "~name" or "/name" as a path of its own.
    return juce::File (themesFolder().getFullPathName() + juce::File::getSeparatorString() + fileName);
}

juce::Array<juce::File> listThemeFiles()
{
    // The false keeps the search out of subfolders.
    auto files = themesFolder().findChildFiles (juce::File::findFiles, false,
                                                juce::String ("*") + themeFileExtension);

    // The search promises no order of its own.
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
        return a.getFileName().compareNatural (b.getFileName()) < 0;
    });

    return files;
}

void openThemesFolder()
{
    const auto folder = themesFolder();
    folder.createDirectory();

    // Creation may have failed, so existence is tested before the folder is opened.
    if (folder.getFullPathName().isNotEmpty() && folder.exists())
        folder.startAsProcess();
}
