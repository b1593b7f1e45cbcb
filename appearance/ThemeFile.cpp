#include "ThemeFile.h"

#include "XmlDocumentType.h"

#include "ThemeColour.h"
#include "ThemeName.h"

#include <filesystem>

namespace
{
constexpr auto rootTag = "OCTEMA";

// Devices, pipes and sockets are never opened: reading a pipe would block the message thread.
bool isRegularFile (const juce::File& file)
{
    std::error_code error;
    return std::filesystem::is_regular_file (std::filesystem::u8path (file.getFullPathName().toStdString()),
                                             error);
}

// The file's text, or nothing when it is longer than a theme file may be. The size is checked
// on what is actually read, so a file that grows after being listed is still refused.
std::optional<juce::String> readLimitedText (const juce::File& file)
{
    juce::FileInputStream in (file);

    if (! in.openedOk())
        return std::nullopt;

    juce::MemoryBlock data;
    const auto bytesRead = in.readIntoMemoryBlock (data, maxThemeFileBytes + 1);

    if (bytesRead > static_cast<size_t> (maxThemeFileBytes))
        return std::nullopt;

    return juce::String::createStringFromData (data.getData(), static_cast<int> (data.getSize()));
}

// The root element, when the text is a theme document (which never carries a DTD).
std::unique_ptr<juce::XmlElement> parseThemeRoot (const juce::String& text)
{
    if (declaresDocumentType (text))
        return nullptr;

    auto root = juce::parseXML (text);

    if (root == nullptr || root->getTagName() != rootTag)
        return nullptr;

    return root;
}

std::optional<Palette> readColours (const juce::XmlElement& root)
{
    Palette colours;

    for (auto role : allRoles)
    {
        const auto* key = roleKey (role);

        if (! root.hasAttribute (key))
            return std::nullopt;

        const auto colour = parseThemeColour (root.getStringAttribute (key));

        if (! colour.has_value())
            return std::nullopt;

        colours[role] = *colour;
    }

    return colours;
}
} // namespace

std::optional<Theme> readThemeFile (const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || ! isRegularFile (file))
        return std::nullopt;

    const auto text = readLimitedText (file);

    if (! text.has_value())
        return std::nullopt;

    const auto root = parseThemeRoot (*text);

    if (root == nullptr)
        return std::nullopt;

    const auto colours = readColours (*root);

    if (! colours.has_value())
        return std::nullopt;

    const auto name = root->getStringAttribute ("nombre", file.getFileNameWithoutExtension());
    return Theme { name.substring (0, maxThemeNameLength), *colours };
}

bool writeThemeFile (const Theme& theme, const juce::File& file)
{
    juce::XmlElement root (rootTag);
    root.setAttribute ("version", "1");
    root.setAttribute ("nombre", theme.name);

    for (auto role : allRoles)
        root.setAttribute (roleKey (role), formatThemeColour (theme.colours[role]));

    return file.getParentDirectory().createDirectory().wasOk() && root.writeTo (file);
}
