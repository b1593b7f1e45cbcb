#include "TemporaryUserFolders.h"

TemporaryUserFolders::TemporaryUserFolders()
    // A unique name: CTest runs tests of the same program in parallel processes.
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
