#pragma once

#include "PluginLoader.h"

#include <cstdlib>
#include <ostream>

/** The built plug-in bundles: the folder holding them comes from ZELA_ARTEFACTS (set by CTest). */
namespace zela::hosting
{
    inline juce::File builtArtefact (const char* relativePath)
    {
        const char* folder = std::getenv ("ZELA_ARTEFACTS");
        return juce::File (folder != nullptr ? juce::String (folder) : juce::String()).getChildFile (relativePath);
    }

    /** Loads the built bundle of the format at 48 kHz, 512 samples a block; null (and why, in error) on failure. */
    inline std::unique_ptr<juce::AudioPluginInstance> loadBuiltPlugin (Format format, juce::String& error)
    {
        return loadPlugin (format, builtArtefact (format == Format::vst3 ? "VST3/ZELA.vst3" : "LV2"), 48000.0, 512, error);
    }

    inline void PrintTo (Format format, std::ostream* out) { *out << formatName (format); }

    inline juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
    {
        for (auto* p : plugin.getParameters())
            if (p->getName (100) == name)
                return p;
        return nullptr;
    }
}
