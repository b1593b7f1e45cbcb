#pragma once

#include "TemporaryUserFolders.h"

#include "CurrentTheme.h"
#include "Palette.h"

#include <gtest/gtest.h>

/** Base of the appearance tests: private user folders, and the process-wide palette and active
    theme name put back to the built-in theme before and after each test. */
class AppearanceTest : public ::testing::Test
{
protected:
    void SetUp() override { resetTheme(); }
    void TearDown() override { resetTheme(); }

    static void resetTheme()
    {
        currentPalette = turquesaPalette;
        currentThemeFileName().clear();
    }

    static void writeText (const juce::File& file, const juce::String& text)
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (file.replaceWithText (text, false, false, nullptr));
    }

    TemporaryUserFolders folders;
};
