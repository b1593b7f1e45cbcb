/*
 * Checks the parameters from two sides: as a host lists them, and as code that sets them in plain
 * units such as ms or Hz. Every test builds its own processor; the later ones change it through
 * setParameterFromPlain or the harness's set, then read it back in plain units or through a
 * recording listener. The last one also plays audio, to show that A/B "original" leaves the delay
 * and polarity settings intact.
 */
#include <gtest/gtest.h>

#include <limits>

#include "HostRecorder.h"
#include "ProcessorHarness.h"

using zela::test::HostRecorder;

namespace
{
    float plain (ZelaProcessor& p, const char* id) { return zela::test::plainValue (p, id); }
}

TEST (Parameters, LayoutAsTheHostSeesIt)
{
    ZelaProcessor processor;
    const auto& params = processor.getParameters();
    ASSERT_EQ (params.size(), 7);

    struct Expected { const char* id; const char* name; float min, max, def; int version; };
    const Expected expected[] = { { "delay", "Delay", -10.0f, 10.0f, 0.0f, 1 },
                                  { "polarity", "Polarity", 0.0f, 1.0f, 0.0f, 1 },
                                  { "original", "A/B Original", 0.0f, 1.0f, 0.0f, 1 },
                                  { "phase", "Phase", 0.0f, 1.0f, 0.0f, 2 },
                                  { "phaseFreq", "Phase Frequency", 20.0f, 2000.0f, 100.0f, 2 },
                                  { "phaseOrder", "Phase Order", 0.0f, 1.0f, 0.0f, 2 },
                                  { "phaseQ", "Phase Q", 0.5f, 10.0f, 0.707f, 2 } };

    for (int i = 0; i < 7; ++i)
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), expected[i].id);
        EXPECT_EQ (p->getName (100), expected[i].name);
        EXPECT_EQ (p->getNormalisableRange().start, expected[i].min);
        EXPECT_EQ (p->getNormalisableRange().end, expected[i].max);
        // getDefaultValue is normalised to 0..1, so it is mapped back before comparing. Near 100
        // Hz neighbouring floats lie about 7.6e-6 apart, so only one step of rounding passes.
        EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), expected[i].def, 1e-5f) << expected[i].id;
        EXPECT_EQ (p->getVersionHint(), expected[i].version);
        EXPECT_TRUE (p->isAutomatable());
    }
    EXPECT_EQ (params[0]->getLabel(), "ms");
    EXPECT_FALSE (params[0]->isDiscrete());
    EXPECT_TRUE (params[1]->isBoolean());
    EXPECT_TRUE (params[3]->isBoolean());
    EXPECT_EQ (params[4]->getLabel(), "Hz");
    EXPECT_EQ (params[5]->getAllValueStrings(), juce::StringArray ({ "1st", "2nd" }));

    // The frequency and Q move on a logarithmic feel: the middle of each range is its geometric mean.
    auto* frequency = dynamic_cast<juce::RangedAudioParameter*> (params[4]);
    auto* q = dynamic_cast<juce::RangedAudioParameter*> (params[6]);
    // sqrt (20 * 2000) is 200, where a linear range would give 1010; for Q, sqrt (0.5 * 10) is
    // about 2.24 against 5.25.
    EXPECT_NEAR (frequency->convertFrom0to1 (0.5f), 200.0f, 0.5f);
    EXPECT_NEAR (q->convertFrom0to1 (0.5f), std::sqrt (5.0f), 0.01f);
}

TEST (Parameters, SetFromPlainClampsAndSnaps)
{
    ZelaProcessor processor;
    struct Case { const char* id; float value; float expected; };
    const Case cases[] = { { "delay", 12.0f, 10.0f }, { "delay", -12.0f, -10.0f }, { "delay", 0.125f, 0.125f },
                           { "polarity", 0.7f, 1.0f }, { "polarity", 0.2f, 0.0f }, { "original", 5.0f, 1.0f },
                           { "phaseFreq", 70.0f, 70.0f }, { "phaseFreq", -5.0f, 20.0f }, { "phaseFreq", 9000.0f, 2000.0f },
                           { "phaseOrder", 1.0f, 1.0f }, { "phaseQ", 0.0f, 0.5f }, { "phaseQ", 2.5f, 2.5f } };

    // All cases share one processor, so each starts from what the previous ones left: 0.2 must
    // bring polarity back from 1 to 0, not just leave the default alone.
    for (const auto& c : cases)
    {
        processor.setParameterFromPlain (c.id, c.value);
        EXPECT_FLOAT_EQ (plain (processor, c.id), c.expected) << c.id << " " << c.value;
    }
}

TEST (Parameters, NonFiniteValuesAndUnknownIdsAreIgnored)
{
    ZelaProcessor processor;
    // 2.5 differs from the default 0 and the limit 10, so a NaN that reset the delay or an
    // infinity that was clamped would show.
    processor.setParameterFromPlain ("delay", 2.5f);
    processor.setParameterFromPlain ("delay", std::numeric_limits<float>::quiet_NaN());
    processor.setParameterFromPlain ("delay", std::numeric_limits<float>::infinity());
    processor.setParameterFromPlain ("nonexistent", 1.0f);
    EXPECT_FLOAT_EQ (plain (processor, "delay"), 2.5f);
}

TEST (Parameters, EachProgrammaticChangeIsExactlyOneGesture)
{
    ZelaProcessor processor;
    HostRecorder host;
    processor.addListener (&host);

    processor.setParameterFromPlain ("delay", 3.0f);
    processor.setParameterFromPlain ("polarity", 1.0f);
    // The host is declared after the processor and so destroyed first; removing it keeps the
    // processor from holding a pointer to a dead listener.
    processor.removeListener (&host);

    // The numbers are indices in layout order, 0 for delay and 1 for polarity; one gesture must
    // close before the next opens.
    const std::vector<std::string> expected { "begin 0", "end 0", "begin 1", "end 1" };
    EXPECT_EQ (host.events, expected);
    EXPECT_EQ (host.changes, (std::vector<int> { 0, 1 }));
}

TEST (Parameters, OriginalOnAndOffReturnsToTheSameSetting)
{
    zela::test::ProcessorHarness h;
    h.set ("delay", 1.0f);
    h.set ("polarity", 1.0f);
    h.processor->prepareToPlay (48000.0, 512);

    std::vector<float> pulse (4000, 0.0f);
    pulse[0] = 1.0f;
    const auto before = h.run (pulse, std::vector<float> (4000, 0.0f), 512);

    h.set ("original", 1.0f);
    h.set ("delay", 5.0f);        // automation while "original" is on is not heard...
    h.run (std::vector<float> (4000, 0.0f), std::vector<float> (4000, 0.0f), 512);
    EXPECT_FLOAT_EQ (plain (*h.processor, "delay"), 5.0f);

    h.set ("delay", 1.0f);        // ...and the track returns to its setting afterwards
    h.set ("original", 0.0f);
    // This silence lets the fade back finish and empties the delay line, so the second pulse meets
    // a settled processor.
    h.run (std::vector<float> (4000, 0.0f), std::vector<float> (4000, 0.0f), 512);
    const auto after = h.run (pulse, std::vector<float> (4000, 0.0f), 512);

    // At 48 kHz the latency is 496 samples and 1 ms adds 48, so the pulse leaves at 544, inverted
    // by the polarity.
    EXPECT_FLOAT_EQ (before.getSample (0, 544), -1.0f);
    EXPECT_FLOAT_EQ (after.getSample (0, 544), -1.0f);
}
