#include "TemporaryUserFolders.h"

TemporaryUserFolders::TemporaryUserFolders()
    // A fresh name for every instance: test processes running side by side never share one.
    : root (juce::File::getSpecialLocation (juce::File::tempDirectory)
                .getChildFile ("zela-test-user-" + juce::Uuid().toString()))
{
    home().createDirectory();
    configFolder().createDirectory();

    environment.set ("HOME", home().getFullPathName().toStdString());
    environment.set ("XDG_CONFIG_HOME", configFolder().getFullPathName().toStdString());

    for (const auto* name : { "LC_ALL", "LC_MESSAGES", "LANG", "XDG_DOCUMENTS_DIR" })
        environment.set (name, {});
}

TemporaryUserFolders::~TemporaryUserFolders()
{
    root.deleteRecursively();
}
