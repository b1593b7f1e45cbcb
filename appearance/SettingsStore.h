#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <memory>

/** The per-user preferences shared by every plug-in instance: language, tips and the active
    custom theme. The file is opened afresh for each read and write; the language and tips flags
    are read from it at most once and then served from in-memory caches, which this store's own
    writes keep current. Message thread only. */
class SettingsStore
{
public:
    /** Last known "lang" value (0 Spanish, 1 English, anything else Spanish); -1 until first read. */
    std::atomic<int> languageCache { -1 };

    /** Last known "tips" value (1 shown, 0 hidden); -1 until first read. */
    std::atomic<int> tipsCache { -1 };

    /** A new settings-file object, owned by the caller. */
    std::unique_ptr<juce::PropertiesFile> openFile() const;

    /** True when texts are to be shown in English. The first call reads "lang", defaulting to
        the user's locale (Spanish for a language name beginning with "es"). */
    bool isEnglish();

    /** True when tips are shown. The first call reads "tips" (default 1; any non-zero is on). */
    bool tipsEnabled();

    /** Puts value (0 or 1) in the given cache, then writes it to the file under key and saves. */
    void storeFlag (std::atomic<int>& cache, const juce::String& key, int value);

    /** Empties both caches, so the next question reads the file again, as in a new process. */
    void forgetCachedFlags();

    /** Writes "temaPropio" (the active theme's file name; empty for the built-in theme) and saves. */
    void storeThemeFileName (const juce::String& fileName);

    /** Makes a theme file the active theme: palette, current file name and "temaPropio".
        Returns false and changes nothing when the file is not a valid theme. */
    bool applyThemeFile (const juce::File& file);

    /** Applies the theme remembered in "temaPropio", or the built-in theme when there is none or
        it cannot be read, and always increments paletteGeneration. */
    void loadSavedTheme();

private:
    // Whether each cache holds a value from the file or from storeFlag. Kept apart from the
    // caches because the file may hold any integer, -1 included.
    std::atomic<bool> languageKnown { false };
    std::atomic<bool> tipsKnown { false };

    std::atomic<bool>& knownFlagOf (const std::atomic<int>& cache);
    int readInteger (const juce::String& key, int defaultValue) const;
    juce::String readThemeFileName() const;
    void writeValue (const juce::String& key, const juce::var& value) const;
};

/** The one settings store of the process. */
extern SettingsStore settings;
