// Saving and restoring the plug-in state: the parameter tree plus the analysis band, the
// listen-sum flag and the editor's last size, in JUCE's binary XML container.

#include "ZelaProcessor.h"

namespace
{
    const juce::Identifier bandId { "band" }, listenId { "listen" }, widthId { "uiW" }, heightId { "uiH" };

    constexpr int maximumEditorSide = 20000;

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

            if (! std::isfinite ((double) value))
                child.removeProperty ("value", nullptr);
            else if (auto* parameter = parameters.getParameter (child.getProperty ("id").toString()))
                child.setProperty ("value", parameter->getNormalisableRange().snapToLegalValue ((float) (double) value), nullptr);
        }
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

    bool isStoredEditorSide (const juce::var& value)
    {
        return ! value.isVoid() && (int) value >= 1 && (int) value <= maximumEditorSide;
    }
}

void ZelaProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = parameters.copyState();

    state.setProperty (bandId, getBand(), nullptr);
    state.setProperty (listenId, getListenSum(), nullptr);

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

    band.store (juce::jlimit (0, 2, (int) state.getProperty (bandId, 0)));
    listenSum.store ((bool) state.getProperty (listenId, false));

    const auto width = state.getProperty (widthId), height = state.getProperty (heightId);
    if (isStoredEditorSide (width) && isStoredEditorSide (height))
        setEditorSize ((int) width, (int) height);

    parameters.replaceState (state);
}
