/*
 * Runs two JACK clients around a plug-in, one playing noise into it and one recording its output,
 * and returns the recording together with the noise. The calling thread prepares all buffers,
 * ports and connections, then raises a flag; the source callback answers by fixing the start
 * frame, and the sink callback files each sample under its distance from that frame. Once the
 * recording is full, the sink sets a flag that the caller polls for. Both callbacks work on one
 * shared struct that has to outlive the clients.
 */
#include "JackLoop.h"
#include "Lag.h"

#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

namespace zela::hosts
{
    namespace
    {
        // Leaves room for latency: 48000 samples of noise are recorded into 56192, so output up to
        // 8192 samples late is still captured whole.
        constexpr int recordingTail = 8192;   // samples recorded after the noise ends

        struct ClientCloser
        {
            void operator() (jack_client_t* client) const { jack_client_close (client); }
        };
        using Client = std::unique_ptr<jack_client_t, ClientCloser>;

        // JackNoStartServer makes the open fail when no server is running, rather than launching
        // one.
        Client openClient (const char* name)
        {
            Client client { jack_client_open (name, JackNoStartServer, nullptr) };
            if (client == nullptr)
                throw std::runtime_error ("no JACK server to connect to");
            return client;
        }

        jack_port_t* registerPort (jack_client_t* client, const std::string& name, unsigned long flags)
        {
            auto* port = jack_port_register (client, name.c_str(), JACK_DEFAULT_AUDIO_TYPE, flags, 0);
            if (port == nullptr)
                throw std::runtime_error ("cannot register JACK port " + name);
            return port;
        }

        // `from` has to be an output port and `to` an input port. JACK also reports an error for a
        // connection that already exists, so a port listed twice in one group throws.
        void connect (jack_client_t* client, const std::string& from, const std::string& to)
        {
            if (jack_connect (client, from.c_str(), to.c_str()) != 0)
                throw std::runtime_error ("cannot connect " + from + " to " + to);
        }

        /** Everything both process callbacks share. The source client runs before the plug-in and
            the sink client after it, within the same cycle, so one frame clock serves both. */
        struct Loop
        {
            // The vectors are filled before the clients are activated and never resized by the
            // callbacks, which only read the signals and write into existing elements of
            // `recorded`.
            std::vector<float> track, reference;
            Channels recorded;
            jack_client_t *source = nullptr, *sink = nullptr;
            jack_port_t *trackOut = nullptr, *referenceOut = nullptr;
            std::vector<jack_port_t*> resultIns;
            // `connected` is set by the calling thread, `started` by the source callback and
            // `finished` by the sink callback; none is ever reset.
            std::atomic<bool> connected { false }, started { false }, finished { false };
            std::atomic<jack_nframes_t> startFrame { 0 };
        };

        /** The position in the test signal of a cycle's first sample, which may be negative. */
        long long positionOf (jack_client_t* client, const Loop& loop)
        {
            // Widened to signed 64 bits before subtracting, so a cycle ahead of the start gives a
            // negative position instead of a huge unsigned one: 488 - 1000 = -512.
            return static_cast<long long> (jack_last_frame_time (client)) - static_cast<long long> (loop.startFrame.load());
        }

        // Positions outside the signal play as silence. With 48000 samples, a 256-frame cycle at
        // position 47900 gets 100 samples of noise and 156 zeros.
        void copyFrom (const std::vector<float>& signal, long long position, float* out, jack_nframes_t numFrames)
        {
            for (jack_nframes_t i = 0; i < numFrames; ++i)
            {
                const auto at = position + i;
                out[i] = at >= 0 && at < static_cast<long long> (signal.size()) ? signal[static_cast<std::size_t> (at)] : 0.0f;
            }
        }

        // Both callbacks return 0 because JACK drops a client whose process callback returns
        // anything else.
        int playSource (jack_nframes_t numFrames, void* arg)
        {
            auto& loop = *static_cast<Loop*> (arg);
            if (loop.connected && ! loop.started)
            {
                // The start frame is stored before `started` is raised, so a sink that sees the
                // flag also sees a valid frame. This cycle's position is then 0.
                loop.startFrame = jack_last_frame_time (loop.source);
                loop.started = true;
            }

            // Silence until the connections are made: a position past the signal's end.
            const auto position = loop.started ? positionOf (loop.source, loop) : static_cast<long long> (loop.track.size());
            copyFrom (loop.track, position, static_cast<float*> (jack_port_get_buffer (loop.trackOut, numFrames)), numFrames);
            copyFrom (loop.reference, position, static_cast<float*> (jack_port_get_buffer (loop.referenceOut, numFrames)), numFrames);
            return 0;
        }

        int recordSink (jack_nframes_t numFrames, void* arg)
        {
            auto& loop = *static_cast<Loop*> (arg);
            // Until the source has fixed the start frame there is no position to record at.
            if (! loop.started)
                return 0;

            const auto position = positionOf (loop.sink, loop);
            const auto length = static_cast<long long> (loop.recorded.front().size());
            for (std::size_t channel = 0; channel < loop.resultIns.size(); ++channel)
            {
                const auto* in = static_cast<const float*> (jack_port_get_buffer (loop.resultIns[channel], numFrames));
                for (jack_nframes_t i = 0; i < numFrames; ++i)
                    if (const auto at = position + i; at >= 0 && at < length)
                        loop.recorded[channel][static_cast<std::size_t> (at)] = in[i];
            }
            // Positions come from the clock, not from a count of callbacks, so this holds once a
            // cycle reaches the end. For 56192 samples in 256-frame cycles that is the cycle at
            // 56064; its surplus samples are dropped above.
            if (position + numFrames >= length)
                loop.finished = true;
            return 0;
        }
    }

    // Needs at least one result port, since the first recorded channel sets the length for the
    // sink and for the returned noise.
    Channels playThroughJack (const LoopPorts& ports, int numSamples)
    {
        Loop loop;
        // Different seeds keep the two signals uncorrelated, so each can be located separately in
        // the recording; fixed seeds make every run play the same noise.
        loop.track = whiteNoise (1, static_cast<std::size_t> (numSamples));
        loop.reference = whiteNoise (2, static_cast<std::size_t> (numSamples));
        loop.recorded.assign (ports.result.size(), std::vector<float> (static_cast<std::size_t> (numSamples + recordingTail)));

        // Declared after `loop` and so destroyed before it: on every exit, exceptions included,
        // the clients are closed while the data their callbacks use still exists.
        const auto source = openClient ("zela_test_source");
        const auto sink = openClient ("zela_test_sink");
        loop.source = source.get();
        loop.sink = sink.get();
        loop.trackOut = registerPort (loop.source, "track", JackPortIsOutput);
        loop.referenceOut = registerPort (loop.source, "reference", JackPortIsOutput);
        for (std::size_t i = 0; i < ports.result.size(); ++i)
            loop.resultIns.push_back (registerPort (loop.sink, "result_" + std::to_string (i + 1), JackPortIsInput));

        // JACK wants the callbacks set before activation, and ports can be connected only once
        // their client is active, hence the order of these steps.
        jack_set_process_callback (loop.source, playSource, &loop);
        jack_set_process_callback (loop.sink, recordSink, &loop);
        if (jack_activate (loop.source) != 0 || jack_activate (loop.sink) != 0)
            throw std::runtime_error ("cannot activate the JACK clients");

        // The names are asked of JACK because it may have changed the client's name if the
        // requested one was taken.
        for (const auto& port : ports.track)
            connect (loop.source, jack_port_name (loop.trackOut), port);
        for (const auto& port : ports.reference)
            connect (loop.source, jack_port_name (loop.referenceOut), port);
        for (std::size_t i = 0; i < ports.result.size(); ++i)
            connect (loop.sink, ports.result[i], jack_port_name (loop.resultIns[i]));

        // The noise starts once every connection is in place.
        loop.connected = true;

        // A host that stops processing would leave the recording unfinished: give up after a while.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (30);
        // 56192 samples last about 1.2 seconds at 48 kHz, far below the 30-second limit.
        while (! loop.finished && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for (std::chrono::milliseconds (20));

        // Stops both callbacks before `recorded` is read, so nothing writes to it during the copy.
        jack_deactivate (loop.source);
        jack_deactivate (loop.sink);
        if (! loop.finished)
            throw std::runtime_error ("the JACK graph stopped before the recording was complete");

        auto channels = loop.recorded;
        // Works on copies, appended after the results: with two result ports, channel 2 is the
        // track and channel 3 the reference.
        for (auto signal : { loop.track, loop.reference })
        {
            signal.resize (channels.front().size());   // silence after the noise, as played
            channels.push_back (std::move (signal));
        }
        return channels;
    }
}
