#include "TemporaryUserFolders.h"

TemporaryUserFolders::TemporaryUserFolders()
    : root (juce::File::getSpecialLocation (juce::File::tempDirectory)
                .getNonexistentChildFile ("zela-test-user", {}, false))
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
