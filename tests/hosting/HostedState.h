#pragma once

#include "PluginLoader.h"

/** The plug-in's own state bytes inside what JUCE's hosts save of it, taken out and put back. */
namespace zela::hosting::state
{
    inline uint32_t readLittleEndian32 (const juce::MemoryBlock& bytes, size_t at)
    {
        return juce::ByteOrder::littleEndianInt (static_cast<const char*> (bytes.getData()) + at);
    }

    /** The state with its XML text replaced, the rest (the VST3 wrapper's trailer) kept. */
    inline juce::MemoryBlock withXmlText (const juce::MemoryBlock& state, const char* xml, size_t xmlBytes)
    {
        const size_t containerEnd = 8 + readLittleEndian32 (state, 4) + 1;
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);   // "VC2!"
        out.writeInt ((int) xmlBytes);
        out.write (xml, xmlBytes);
        out.writeByte (0);
        out.write (static_cast<const char*> (state.getData()) + containerEnd, state.getSize() - containerEnd);
        return out.getMemoryBlock();
    }

    /** What JUCE's VST3 host saves: the component's stream, base64 in a "VST3PluginState" XML. */
    struct Vst3HostState
    {
        static juce::MemoryBlock pluginBytes (const juce::MemoryBlock& hostState)
        {
            juce::MemoryBlock bytes;
            if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
                if (auto* component = xml->getChildByName ("IComponent"))
                    bytes.fromBase64Encoding (component->getAllSubText());
            return bytes;
        }

        static juce::MemoryBlock withPluginBytes (const juce::MemoryBlock& hostState, const juce::MemoryBlock& bytes)
        {
            auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
            auto* component = xml->getChildByName ("IComponent");
            component->deleteAllTextElements();
            component->addTextElement (bytes.toBase64Encoding());
            juce::MemoryBlock result;
            juce::AudioProcessor::copyXmlToBinary (*xml, result);
            return result;
        }
    };

    /** What JUCE's LV2 host saves: Turtle in which the plug-in's bytes are one base64 string literal. */
    struct Lv2HostState
    {
        static juce::Range<int> literal (const juce::String& turtle)
        {
            const auto start = turtle.indexOf ("StateString");
            const auto open = turtle.indexOfChar (start, '"') + 1;
            return { open, turtle.indexOfChar (open, '"') };
        }

        static juce::MemoryBlock pluginBytes (const juce::MemoryBlock& hostState)
        {
            const auto turtle = hostState.toString();
            juce::MemoryBlock bytes;
            bytes.fromBase64Encoding (turtle.substring (literal (turtle).getStart(), literal (turtle).getEnd()));
            return bytes;
        }

        static juce::MemoryBlock withPluginBytes (const juce::MemoryBlock& hostState, const juce::MemoryBlock& bytes)
        {
            const auto turtle = hostState.toString();
            const auto range = literal (turtle);
            const auto result = turtle.replaceSection (range.getStart(), range.getLength(), bytes.toBase64Encoding());
            return { result.toRawUTF8(), result.getNumBytesAsUTF8() };
        }
    };

    /** The plug-in's bytes inside a host's saved state, for either format. */
    inline juce::MemoryBlock pluginBytes (Format format, const juce::MemoryBlock& hostState)
    {
        return format == Format::vst3 ? Vst3HostState::pluginBytes (hostState) : Lv2HostState::pluginBytes (hostState);
    }

    /** The host's saved state with the plug-in's bytes replaced, for either format. */
    inline juce::MemoryBlock withPluginBytes (Format format, const juce::MemoryBlock& hostState, const juce::MemoryBlock& bytes)
    {
        return format == Format::vst3 ? Vst3HostState::withPluginBytes (hostState, bytes)
                                      : Lv2HostState::withPluginBytes (hostState, bytes);
    }

    /** Links a hosted instance (group 0 to 4, role 0 track or 1 reference) through its saved
        state, as a reopened project does; false when its state cannot be read. */
    inline bool link (juce::AudioPluginInstance& plugin, Format format, int group, int role)
    {
        juce::MemoryBlock hostState;
        plugin.getStateInformation (hostState);
        const auto bytes = pluginBytes (format, hostState);
        auto xml = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize());

        if (xml == nullptr)
            return false;

        xml->setAttribute ("linkGroup", group);
        xml->setAttribute ("linkRole", role);
        const auto text = xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
        const auto changed = withPluginBytes (format, hostState, withXmlText (bytes, text.toRawUTF8(), text.getNumBytesAsUTF8()));
        plugin.setStateInformation (changed.getData(), (int) changed.getSize());
        settle (plugin);
        return true;
    }
}
