// Saving and restoring the plug-in state: the parameter tree plus the analysis band, the
// listen-sum flag and the editor's last size, in JUCE's binary XML container.

#include "ZelaProcessor.h"

namespace
{
    const juce::Identifier bandId { "band" }, listenId { "listen" }, widthId { "uiW" }, heightId { "uiH" };

    constexpr int maximumEditorSide = 20000;

    /** A parameter value that is not a finite number is dropped, so the parameter takes its default. */
    void dropNonFiniteParameterValues (juce::ValueTree& state)
    {
        for (auto child : state)
            if (const auto value = child.getProperty ("value"); ! value.isVoid() && ! std::isfinite ((double) value))
                child.removeProperty ("value", nullptr);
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

    auto state = juce::ValueTree::fromXml (*xml);
    dropNonFiniteParameterValues (state);

    band.store (juce::jlimit (0, 2, (int) state.getProperty (bandId, 0)));
    listenSum.store ((bool) state.getProperty (listenId, false));

    const auto width = state.getProperty (widthId), height = state.getProperty (heightId);
    if (isStoredEditorSide (width) && isStoredEditorSide (height))
        setEditorSize ((int) width, (int) height);

    parameters.replaceState (state);
}
