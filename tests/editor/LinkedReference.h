#pragma once

#include "MaterialPlayer.h"
#include "MessagePump.h"
#include "ProcessorHarness.h"

/** Another instance of the process as the reference of a link group, on a track that the host
    named. It plays the material's reference while a linked track plays the material's track, both
    on one timeline and with nothing on either sidechain. */
struct LinkedReference
{
    LinkedReference (int group, const char* trackName)
    {
        juce::AudioProcessor::TrackProperties properties;
        properties.name = trackName;
        harness.processor->updateTrackProperties (properties);
        harness.processor->setLink (group, ZelaProcessor::LinkRole::reference);
        player.playOnTimeline (timelineStart);
    }

    ~LinkedReference() { harness.processor->setLink (0, ZelaProcessor::LinkRole::track); } // the registry is the process's own

    /** Starts ALIGN in the linked track, whose player joins the timeline, and plays the material
        through to the track's result: the reference publishes the whole passage first, once the
        track has begun to listen. */
    void alignTrack (ZelaProcessor& track, zela::test::MaterialPlayer& trackPlayer, const zela::test::Material& material)
    {
        auto trackSide = material, referenceSide = material;
        trackSide.reference.assign (material.track.size(), 0.0f);
        referenceSide.track = material.reference;
        referenceSide.reference = trackSide.reference;

        trackPlayer.playOnTimeline (timelineStart);
        track.startAlign();
        for (int i = 0; i < 1000 && track.getAlignState() == zela::AlignState::listening && ! track.isCapturing(); ++i)
            zela::test::pumpMessages (2);

        player.processRange (referenceSide, 0, (int) referenceSide.track.size());
        trackPlayer.play (trackSide);
    }

    static constexpr int64_t timelineStart = 480000;
    zela::test::ProcessorHarness harness;
    zela::test::MaterialPlayer player { harness, 512 };
};
