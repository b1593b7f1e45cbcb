// Saving and restoring the plug-in state: the parameter tree plus the analysis band, the
// listen-sum flag, the link and the editor's last size, in JUCE's binary XML container.

#include "ZelaProcessor.h"

#include <charconv>
#include <cstring>
#include <optional>

namespace
{
    const juce::Identifier bandId { "band" }, listenId { "listen" }, widthId { "uiW" }, heightId { "uiH" },
                           linkGroupId { "linkGroup" }, linkRoleId { "linkRole" };

    constexpr int maximumEditorSide = 20000;

    /** A number stored as text, read as JUCE reads one (leading blanks and a '+' allowed, anything
        after the number ignored) but without JUCE's parser, whose exponent and integer arithmetic
        overflow on text such as "1e3080000000000" or "-2147483648". Nothing when no number starts
        the text or it lies beyond the range of a double. */
    std::optional<double> storedNumber (const juce::var& value)
    {
        const auto text = value.toString().trimStart();
        const auto* start = text.toRawUTF8();
        const auto* end = start + std::strlen (start);

        if (*start == '+')
            ++start;

        double number = 0.0;
        if (const auto [next, error] = std::from_chars (start, end, number); next == start || error != std::errc())
            return std::nullopt;

        return number;
    }

    /** A stored whole number within [lowest, highest] (a fraction is cut off), or nothing. */
    std::optional<int> storedInteger (const juce::var& value, int lowest, int highest)
    {
        const auto number = storedNumber (value);

        if (! number || ! (*number >= lowest && *number < highest + 1.0))
            return std::nullopt;

        return (int) *number;
    }

    /** Every stored parameter value becomes one the parameter can hold: a value that is not a finite
        number is dropped, so the parameter takes its default; any other is snapped into its range
        (a boolean stored as 2 is on, 1). The state saved next is then the state that was loaded. */
    void legaliseParameterValues (juce::ValueTree& state, juce::AudioProcessorValueTreeState& parameters)
    {
        for (auto child : state)
        {
            const auto value = child.getProperty ("value");
            if (value.isVoid())
                continue;

            if (const auto number = storedNumber (value); ! number || ! std::isfinite (*number))
                child.removeProperty ("value", nullptr);
            else if (auto* parameter = parameters.getParameter (child.getProperty ("id").toString()))
                child.setProperty ("value", parameter->getNormalisableRange().snapToLegalValue ((float) *number), nullptr);
        }
    }

    /** A state saved before some parameter existed holds nothing for it, and the parameter state
        would keep the parameter's current value; an entry without a value gives it its default. */
    void addMissingParameters (juce::ValueTree& state, const juce::AudioProcessor& processor)
    {
        for (auto* parameter : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                if (! state.getChildWithProperty ("id", ranged->getParameterID()).isValid())
                    state.appendChild (juce::ValueTree ("PARAM", { { "id", ranged->getParameterID() } }), nullptr);
    }

    /** XML that repeats an attribute is not well-formed, yet JUCE's parser keeps every copy, and a
        value tree made from it reads the first and saves the last. A copy with only the first of
        each attribute (elements only: the state holds no text). */
    std::unique_ptr<juce::XmlElement> withoutRepeatedAttributes (const juce::XmlElement& source)
    {
        auto copy = std::make_unique<juce::XmlElement> (source.getTagName());

        for (int i = 0; i < source.getNumAttributes(); ++i)
            if (const auto name = source.getAttributeName (i); ! copy->hasAttribute (name))
                copy->setAttribute (name, source.getAttributeValue (i));

        for (const auto* child : source.getChildIterator())
            if (! child->isTextElement())
                copy->addChildElement (withoutRepeatedAttributes (*child).release());

        return copy;
    }

}

void ZelaProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = parameters.copyState();

    state.setProperty (bandId, getBand(), nullptr);
    state.setProperty (listenId, getListenSum(), nullptr);

    // An instance that is not linked saves what it always saved, even after loading a linked state.
    if (getLinkGroup() != 0)
    {
        state.setProperty (linkGroupId, getLinkGroup(), nullptr);
        state.setProperty (linkRoleId, (int) getLinkRole(), nullptr);
    }
    else
    {
        state.removeProperty (linkGroupId, nullptr);
        state.removeProperty (linkRoleId, nullptr);
    }

    if (const auto [width, height] = getEditorSize(); width > 0 && height > 0)
    {
        state.setProperty (widthId, width, nullptr);
        state.setProperty (heightId, height, nullptr);
    }

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void ZelaProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return;

    const auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr || xml->getTagName() != parameters.state.getType().toString())
        return;

    auto state = juce::ValueTree::fromXml (*withoutRepeatedAttributes (*xml));
    legaliseParameterValues (state, parameters);
    addMissingParameters (state, *this);

    const auto storedBand = storedNumber (state.getProperty (bandId)).value_or (0.0);
    band.store ((int) juce::jlimit (0.0, 2.0, std::isfinite (storedBand) ? storedBand : 0.0));

    const auto listen = state.getProperty (listenId);
    listenSum.store (storedNumber (listen).value_or (0.0) != 0.0 || listen.toString().trim().equalsIgnoreCase ("true"));

    const auto width = storedInteger (state.getProperty (widthId), 1, maximumEditorSide);
    const auto height = storedInteger (state.getProperty (heightId), 1, maximumEditorSide);
    if (width && height)
        setEditorSize (*width, *height);

    // A link value that is missing, damaged or unknown loads as off.
    const auto group = storedInteger (state.getProperty (linkGroupId), 0, zela::LinkRegistry::numGroups);
    const auto role = storedInteger (state.getProperty (linkRoleId), 0, 1);
    applyLink (group && role ? *group : 0, role ? (LinkRole) *role : LinkRole::track);

    parameters.replaceState (state);
}
