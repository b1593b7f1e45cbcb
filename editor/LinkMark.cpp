#include "LinkMark.h"

#include "EditorTexts.h"

juce::String groupLetter (int group)
{
    return juce::String::charToString ((juce::juce_wchar) ('A' + juce::jlimit (1, 4, group) - 1));
}

juce::String linkMark (int group, bool reference)
{
    if (group == 0)
        return {};

    const auto letter = groupLetter (group);
    return reference ? letter + juce::String (juce::CharPointer_UTF8 (" \xc2\xb7 ")) + texts::linkReferenceMark.text() : letter;
}
