#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace zela::hosting
{

enum class Format { vst3, lv2 };

/** "VST3" or "LV2". */
juce::String formatName (Format);

/** Loads the ZELA plug-in from a VST3 bundle (Format::vst3) or from the folder holding the
    ZELA.lv2 bundle (Format::lv2), prepared at the given rate and block size. On failure returns
    null and says why in error. */
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (Format, const juce::File& location,
                                                      double sampleRate, int blockSize, juce::String& error);

/** Loads any LV2 plug-in by its URI from a folder of LV2 bundles (for example /usr/lib/lv2),
    prepared at the given rate and block size. On failure returns null and says why in error. */
std::unique_ptr<juce::AudioPluginInstance> loadLv2Plugin (const juce::File& folder, const juce::String& uri,
                                                         double sampleRate, int blockSize, juce::String& error);

/** Hosted plug-ins exchange parameter values, latency and restored state with the host
    asynchronously, partly inside the audio callback: give both sides a few turns. */
void settle (juce::AudioPluginInstance&);

/** Sends an impulse on the first channel and silence after it through four blocks of the given
    size, and returns the index of the output's peak on that channel (-1 when nothing comes out). */
int impulsePeak (juce::AudioPluginInstance&, int blockSize);

/** A few lines telling what a host sees: name, maker, buses, latency at the prepared rate, parameters. */
juce::String describe (juce::AudioPluginInstance&);

} // namespace zela::hosting
