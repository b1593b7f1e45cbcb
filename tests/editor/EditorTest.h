#pragma once

#include "TemporaryUserFolders.h"

#include "CurrentTheme.h"
#include "Palette.h"
#include "SettingsStore.h"

#include <gtest/gtest.h>

/** Base of the editor tests: private user folders, the built-in theme, and the settings store's
    caches emptied so that each test starts as a newly started process in the chosen language. */
class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override { resetProcessState(); }
    void TearDown() override { resetProcessState(); }

    static void setEnglish (bool english)
    {
        settings.storeFlag (settings.languageCache, "lang", english ? 1 : 0);
    }

    TemporaryUserFolders folders;

private:
    static void resetProcessState()
    {
        currentPalette = turquesaPalette;
        currentThemeFileName().clear();
        settings.forgetCachedFlags();
    }
};
