#include "SettingsStore.h"

#include "SettingsLocation.h"
#include "UserLanguage.h"
#include "XmlDocumentType.h"

SettingsStore settings;

namespace
{
constexpr auto themeFileNameKey = "temaPropio";

// An optional minus sign and at most nine digits: anything else is not a stored integer.
bool isStoredInteger (const juce::String& text)
{
    const auto digits = text.startsWithChar ('-') ? text.substring (1) : text;
    return digits.isNotEmpty() && digits.length() <= 9 && digits.containsOnly ("0123456789");
}

// The first free name of Zela.settings.broken, Zela.settings.broken.1, ... beside the file, so
// that a file set aside earlier is never replaced; none when a thousand are taken.
juce::File freeSetAsideName (const juce::File& location)
{
    constexpr int maxSetAsideFiles = 1000;
    const auto base = location.getFileName() + ".broken";

    for (int number = 0; number < maxSetAsideFiles; ++number)
    {
        const auto candidate = location.getSiblingFile (number == 0 ? base : base + "." + juce::String (number));

        if (! candidate.exists())
            return candidate;
    }

    return {};
}

// A settings file that declares a DTD was not written by this program and cannot be parsed
// safely: it is set aside beside the original name, so the settings start afresh and nothing of
// the user's file is lost. When it cannot be moved, the store works without a file.
juce::File parsableSettingsFile (const juce::File& location)
{
    if (! location.existsAsFile() || ! declaresDocumentType (location.loadFileAsString()))
        return location;

    const auto setAside = freeSetAsideName (location);

    if (setAside != juce::File() && location.moveFileTo (setAside))
        return location;

    return {};
}

int defaultLanguage()
{
    return userLanguageName().startsWithIgnoreCase ("es") ? 0 : 1;
}
} // namespace

std::unique_ptr<juce::PropertiesFile> SettingsStore::openFile() const
{
    const auto options = settingsFileOptions();
    return std::make_unique<juce::PropertiesFile> (parsableSettingsFile (settingsFileLocation (options)), options);
}

bool SettingsStore::isEnglish()
{
    if (! languageKnown.load())
    {
        languageCache.exchange (readInteger ("lang", defaultLanguage()));
        languageKnown = true;
    }

    return languageCache.load() == 1;
}

bool SettingsStore::tipsEnabled()
{
    if (! tipsKnown.load())
    {
        tipsCache.exchange (readInteger ("tips", 1) != 0 ? 1 : 0);
        tipsKnown = true;
    }

    return tipsCache.load() == 1;
}

void SettingsStore::storeFlag (std::atomic<int>& cache, const juce::String& key, int value)
{
    cache.exchange (value);
    knownFlagOf (cache) = true;
    writeValue (key, value);
}

void SettingsStore::forgetCachedFlags()
{
    languageKnown = false;
    tipsKnown = false;
    languageCache.exchange (-1);
    tipsCache.exchange (-1);
}

std::atomic<bool>& SettingsStore::knownFlagOf (const std::atomic<int>& cache)
{
    return &cache == &languageCache ? languageKnown : tipsKnown;
}

void SettingsStore::storeThemeFileName (const juce::String& fileName)
{
    writeValue (themeFileNameKey, fileName);
}

int SettingsStore::readInteger (const juce::String& key, int defaultValue) const
{
    const auto text = openFile()->getValue (key).trim();
    return isStoredInteger (text) ? text.getIntValue() : defaultValue;
}

juce::String SettingsStore::readThemeFileName() const
{
    return openFile()->getValue (themeFileNameKey);
}

void SettingsStore::writeValue (const juce::String& key, const juce::var& value) const
{
    const auto file = openFile();
    file->setValue (key, value);
    file->saveIfNeeded();
}
