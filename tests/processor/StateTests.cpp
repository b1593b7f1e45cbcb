#include <gtest/gtest.h>

#include <array>
#include <map>

#include "HostRecorder.h"
#include "ProcessorHarness.h"

namespace
{
    juce::MemoryBlock save (ZelaProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    std::string xmlText (const juce::MemoryBlock& blob)
    {
        return std::string (static_cast<const char*> (blob.getData()) + 8, blob.getSize() - 9);
    }

    /** A blob in the binary XML container around arbitrary text. */
    juce::MemoryBlock containerAround (const std::string& text)
    {
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt ((int) text.size());
        out.write (text.data(), text.size());
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    float plain (ZelaProcessor& p, const char* id) { return zela::test::plainValue (p, id); }

    void changeEverything (ZelaProcessor& p)
    {
        p.setParameterFromPlain ("delay", -4.25f);
        p.setParameterFromPlain ("polarity", 1.0f);
        p.setParameterFromPlain ("original", 1.0f);
        p.setParameterFromPlain ("phase", 1.0f);
        p.setParameterFromPlain ("phaseFreq", 70.0f);
        p.setParameterFromPlain ("phaseOrder", 1.0f);
        p.setParameterFromPlain ("phaseQ", 2.0f);
        p.setBand (2);
        p.setListenSum (true);
        p.setEditorSize (700, 375);
    }

    struct Snapshot
    {
        explicit Snapshot (ZelaProcessor& p)
            : delay (plain (p, "delay")), polarity (plain (p, "polarity")), original (plain (p, "original")),
              phase { plain (p, "phase"), plain (p, "phaseFreq"), plain (p, "phaseOrder"), plain (p, "phaseQ") },
              band (p.getBand()), listen (p.getListenSum()), size (p.getEditorSize()) {}

        bool operator== (const Snapshot& o) const
        {
            return delay == o.delay && polarity == o.polarity && original == o.original && phase == o.phase
                && band == o.band && listen == o.listen && size == o.size;
        }

        float delay, polarity, original;
        std::array<float, 4> phase;
        int band;
        bool listen;
        std::pair<int, int> size;
    };
}

TEST (State, FreshInstanceWritesTheDefaults)
{
    ZelaProcessor processor;
    const auto blob = save (processor);

    ASSERT_GT (blob.getSize(), 9u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (blob.getData()), 0x21324356u);
    EXPECT_EQ ((size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (blob.getData()) + 4), blob.getSize() - 9);
    EXPECT_EQ (static_cast<const char*> (blob.getData())[blob.getSize() - 1], 0);

    const auto text = xmlText (blob);
    EXPECT_EQ (text.find ('\n'), std::string::npos);
    EXPECT_NE (text.find ("<ZELA band=\"0\" listen=\"0\">"), std::string::npos) << text;
    EXPECT_EQ (text.find ("uiW"), std::string::npos);

    const auto xml = juce::parseXML (juce::String (text));
    ASSERT_NE (xml, nullptr);
    std::map<juce::String, double> values;
    for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
        values[child->getStringAttribute ("id")] = child->getDoubleAttribute ("value", -1.0);

    const std::map<juce::String, double> expected { { "delay", 0.0 }, { "polarity", 0.0 }, { "original", 0.0 },
                                                    { "phase", 0.0 }, { "phaseFreq", 100.0 }, { "phaseOrder", 0.0 },
                                                    { "phaseQ", 0.707 } };
    ASSERT_EQ (values.size(), expected.size());
    for (const auto& [id, value] : expected)
        EXPECT_NEAR (values[id], value, 1e-6) << id;
}

// Every project saved before the phase stage existed holds only the first three parameters. Loaded
// into an instance whose phase stage is on, it must sound as it was saved: stage off, defaults.
TEST (State, AStateWithoutThePhaseParametersLoadsThemAtTheirDefaults)
{
    const auto oldProject = containerAround ("<ZELA band=\"1\" listen=\"0\"><PARAM id=\"delay\" value=\"2.5\"/>"
                                             "<PARAM id=\"polarity\" value=\"1.0\"/><PARAM id=\"original\" value=\"0.0\"/></ZELA>");
    ZelaProcessor processor;
    processor.setParameterFromPlain ("phase", 1.0f);
    processor.setParameterFromPlain ("phaseFreq", 700.0f);
    processor.setParameterFromPlain ("phaseOrder", 1.0f);
    processor.setParameterFromPlain ("phaseQ", 4.0f);

    processor.setStateInformation (oldProject.getData(), (int) oldProject.getSize());

    EXPECT_FLOAT_EQ (plain (processor, "delay"), 2.5f);
    EXPECT_FLOAT_EQ (plain (processor, "polarity"), 1.0f);
    EXPECT_FLOAT_EQ (plain (processor, "phase"), 0.0f);
    EXPECT_NEAR (plain (processor, "phaseFreq"), 100.0f, 1e-3f);
    EXPECT_FLOAT_EQ (plain (processor, "phaseOrder"), 0.0f);
    EXPECT_NEAR (plain (processor, "phaseQ"), 0.707f, 1e-5f);

    // ...and the next save holds all seven.
    EXPECT_NE (xmlText (save (processor)).find ("id=\"phaseQ\""), std::string::npos);
}

TEST (State, RoundTripRestoresEverySetting)
{
    ZelaProcessor source;
    changeEverything (source);
    const auto blob = save (source);
    EXPECT_NE (xmlText (blob).find ("band=\"2\" listen=\"1\" uiW=\"700\" uiH=\"375\""), std::string::npos);

    ZelaProcessor target;
    target.setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_TRUE (Snapshot (target) == Snapshot (source));

    // A loaded tree keeps its attribute order on the next save.
    EXPECT_EQ (xmlText (save (target)), xmlText (blob));
}

TEST (State, ClampsBandAndIgnoresImpossibleEditorSizes)
{
    struct Case { const char* attributes; int band; std::pair<int, int> size; };
    const Case cases[] = {
        { "band=\"7\" listen=\"1\"", 2, { 10, 10 } },
        { "band=\"-3\" listen=\"0\"", 0, { 10, 10 } },
        { "band=\"1\" uiW=\"0\" uiH=\"300\"", 1, { 10, 10 } },
        { "band=\"1\" uiW=\"25000\" uiH=\"300\"", 1, { 10, 10 } },
        { "band=\"1\" uiW=\"800\"", 1, { 10, 10 } },
        { "band=\"1\" uiW=\"20000\" uiH=\"1\"", 1, { 20000, 1 } },
        { "", 0, { 10, 10 } },
        // numbers JUCE's own parser overflows on
        { "band=\"1e3080000000000\" uiW=\"-2147483648\" uiH=\"300\"", 0, { 10, 10 } },
        { "band=\"-2147483648\" uiW=\" +640.5\" uiH=\"360\"", 0, { 640, 360 } },
    };

    for (const auto& c : cases)
    {
        ZelaProcessor processor;
        processor.setBand (1);
        processor.setEditorSize (10, 10);
        const auto blob = containerAround (std::string ("<ZELA ") + c.attributes + "/>");
        processor.setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_EQ (processor.getBand(), c.band) << c.attributes;
        EXPECT_EQ (processor.getEditorSize(), c.size) << c.attributes;
    }
}

TEST (State, CorruptOrForeignBlobsChangeNothing)
{
    const auto valid = xmlText ([] { ZelaProcessor p; return save (p); }());

    auto withLength = [&] (int length)
    {
        auto blob = containerAround (valid);
        juce::ByteOrder::littleEndianInt (blob.getData());
        const auto le = juce::ByteOrder::swapIfBigEndian ((juce::uint32) length);
        memcpy (static_cast<char*> (blob.getData()) + 4, &le, 4);
        return blob;
    };

    std::vector<std::pair<std::string, juce::MemoryBlock>> blobs;
    blobs.emplace_back ("empty", juce::MemoryBlock());
    blobs.emplace_back ("magic only", juce::MemoryBlock ("VC2!", 4));
    blobs.emplace_back ("eight bytes", juce::MemoryBlock ("VC2!\0\0\0\0", 8));
    auto truncated = containerAround (valid);
    truncated.setSize (truncated.getSize() / 2);
    blobs.emplace_back ("truncated", truncated);
    auto wrongMagic = containerAround (valid);
    static_cast<char*> (wrongMagic.getData())[0] = 'X';
    blobs.emplace_back ("wrong magic", wrongMagic);
    blobs.emplace_back ("zero length", withLength (0));
    blobs.emplace_back ("negative length", withLength (-5));
    blobs.emplace_back ("not xml", containerAround ("this is not xml at all"));
    blobs.emplace_back ("foreign root", containerAround ("<OTHER band=\"2\" listen=\"1\"><PARAM id=\"delay\" value=\"5\"/></OTHER>"));
    blobs.emplace_back ("lower-case root", containerAround ("<zela band=\"2\"/>"));
    blobs.emplace_back ("overlong UTF-8", containerAround ("<ZELA band=\"2\" listen=\"1\"><P\xc1\xa9/></ZELA>"));
    std::string huge = "<ZELA band=\"2\" listen=\"1\"><PARAM id=\"delay\" value=\"5\"/>";
    huge.append (4 * 1024 * 1024, 'x');   // very large, root never closed
    blobs.emplace_back ("very large broken xml", containerAround (huge));
    std::string garbage (300, '\xff');
    blobs.emplace_back ("garbage", juce::MemoryBlock (garbage.data(), garbage.size()));

    for (const auto& [name, blob] : blobs)
    {
        ZelaProcessor processor;
        changeEverything (processor);
        const Snapshot before (processor);
        processor.setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_TRUE (Snapshot (processor) == before) << name;
    }

    ZelaProcessor processor;
    processor.setStateInformation (nullptr, 100);   // a host passing nothing
    EXPECT_EQ (processor.getBand(), 0);
}

TEST (State, HugeLengthFieldReadsOnlyWhatIsThere)
{
    ZelaProcessor source;
    changeEverything (source);
    auto blob = save (source);
    const auto le = juce::ByteOrder::swapIfBigEndian ((juce::uint32) 0x7fffffff);
    memcpy (static_cast<char*> (blob.getData()) + 4, &le, 4);

    ZelaProcessor target;
    target.setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_TRUE (Snapshot (target) == Snapshot (source));
}

TEST (State, NonNumericParameterValuesFallBackToDefaults)
{
    ZelaProcessor processor;
    processor.setParameterFromPlain ("delay", 3.0f);
    processor.setParameterFromPlain ("original", 1.0f);
    const auto blob = containerAround ("<ZELA band=\"1\" listen=\"0\"><PARAM id=\"delay\" value=\"nan\"/>"
                                       "<PARAM id=\"polarity\" value=\"1\"/><PARAM id=\"original\" value=\"1e3080000000000\"/></ZELA>");
    processor.setStateInformation (blob.getData(), (int) blob.getSize());

    EXPECT_EQ (processor.getBand(), 1);
    EXPECT_FLOAT_EQ (plain (processor, "delay"), 0.0f);
    EXPECT_FLOAT_EQ (plain (processor, "polarity"), 1.0f);
    EXPECT_FLOAT_EQ (plain (processor, "original"), 0.0f);
    EXPECT_EQ (xmlText (save (processor)).find ("nan"), std::string::npos);
}

//==============================================================================
TEST (LinkState, TheLinkIsSavedOnlyWhenSetAndLoadsBack)
{
    ZelaProcessor linked, fresh;
    EXPECT_EQ (xmlText (save (fresh)).find ("link"), std::string::npos);

    linked.setLink (3, ZelaProcessor::LinkRole::reference);
    const auto blob = save (linked);
    EXPECT_NE (xmlText (blob).find ("linkGroup=\"3\" linkRole=\"1\""), std::string::npos) << xmlText (blob);

    fresh.setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_EQ (fresh.getLinkGroup(), 3);
    EXPECT_EQ (fresh.getLinkRole(), ZelaProcessor::LinkRole::reference);

    fresh.setLink (0, ZelaProcessor::LinkRole::track);   // unlinked again: the loaded attributes go
    EXPECT_EQ (xmlText (save (fresh)).find ("link"), std::string::npos);
}

TEST (LinkState, DamagedOrUnknownLinkValuesLoadAsOff)
{
    for (const char* attributes : { "linkGroup=\"5\" linkRole=\"0\"", "linkGroup=\"-1\" linkRole=\"1\"",
                                    "linkGroup=\"2\" linkRole=\"7\"", "linkGroup=\"x\" linkRole=\"1\"",
                                    "linkGroup=\"2\"", "linkRole=\"1\"", "linkGroup=\"1e400\" linkRole=\"1\"" })
    {
        ZelaProcessor p;
        p.setLink (1, ZelaProcessor::LinkRole::reference);
        const auto blob = containerAround (std::string ("<ZELA band=\"1\" ") + attributes + "/>");
        p.setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_EQ (p.getLinkGroup(), 0) << attributes;
        EXPECT_EQ (p.getBand(), 1) << attributes;
    }
}

TEST (LinkState, AnUnknownRootAttributeLeavesEverythingElseLoading)
{
    const auto blob = containerAround ("<ZELA band=\"2\" listen=\"1\" fromTheFuture=\"9\" linkGroup=\"4\" linkRole=\"0\" uiW=\"600\" uiH=\"320\">"
                                       "<PARAM id=\"delay\" value=\"2.5\"/></ZELA>");
    ZelaProcessor p;
    p.setStateInformation (blob.getData(), (int) blob.getSize());

    EXPECT_EQ (p.getBand(), 2);
    EXPECT_TRUE (p.getListenSum());
    EXPECT_EQ (p.getLinkGroup(), 4);
    EXPECT_EQ (p.getLinkRole(), ZelaProcessor::LinkRole::track);
    EXPECT_EQ (p.getEditorSize(), std::make_pair (600, 320));
    EXPECT_FLOAT_EQ (plain (p, "delay"), 2.5f);
}

TEST (LinkState, ChangingTheLinkTellsTheHostThatTheProjectChanged)
{
    ZelaProcessor p;
    zela::test::HostRecorder host;
    p.addListener (&host);

    p.setLink (2, ZelaProcessor::LinkRole::track);
    p.setLink (2, ZelaProcessor::LinkRole::track);   // unchanged: nothing to tell
    p.setLink (2, ZelaProcessor::LinkRole::reference);
    p.setLink (9, ZelaProcessor::LinkRole::reference);   // out of range: off
    p.removeListener (&host);

    EXPECT_EQ (host.stateChanges, 3);
    EXPECT_EQ (p.getLinkGroup(), 0);
    EXPECT_TRUE (host.changes.empty());   // no parameter moved
}
