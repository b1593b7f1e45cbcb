#include "MessagePump.h"
#include "RunningPlayHead.h"
#include "TestSignals.h"
#include "ZelaProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

// Group ALIGN's timing: a reference and N linked tracks at 48 kHz, played in real time in 512-frame
// blocks by a thread of their own (a host's audio thread, every instance in turn), with ALIGN
// pressed in the reference as the song starts. Reports, in seconds after the press, when the last
// track's result was applied on the message thread; what eight tracks take beyond one is the
// group's cost.
namespace
{
    constexpr double rate = 48000.0;
    constexpr int block = 512;

    /** The group's material: a reference, and tracks it lags by 10, 17, 24 ... samples. */
    struct GroupSignals
    {
        explicit GroupSignals (int tracks)
        {
            const zela::testing::NoiseSpec spec { rate, (int) (rate * 6.0), 30.0, 20000.0, 17, 0.1 };
            reference = zela::testing::bandNoise (spec, 60.0);
            for (int i = 0; i < tracks; ++i)
                trackSignals.push_back (zela::testing::bandNoise (spec, 50.0 - 7.0 * i));
        }

        std::vector<float> reference;
        std::vector<std::vector<float>> trackSignals;
    };

    /** Plays every instance its signal, block by block, in real time, until it runs out or is
        destroyed. */
    class RealTimeHost
    {
    public:
        RealTimeHost (std::vector<ZelaProcessor*> instancesToPlay, std::vector<const std::vector<float>*> signalsToPlay,
                      RunningPlayHead& headToMove)
            : head (headToMove), instances (std::move (instancesToPlay)), signals (std::move (signalsToPlay)),
              player ([this] { play(); })
        {
        }

        ~RealTimeHost()
        {
            stopped.store (true);
            player.join();
        }

    private:
        void play()
        {
            juce::AudioBuffer<float> buffer (4, block);
            juce::MidiBuffer midi;
            const auto start = std::chrono::steady_clock::now();
            const auto blockTime = std::chrono::duration<double> (block / rate);

            for (int at = 0; ! stopped.load() && at + block <= (int) signals[0]->size(); at += block)
            {
                for (size_t i = 0; i < instances.size(); ++i)
                {
                    for (int ch = 0; ch < 4; ++ch)
                        buffer.copyFrom (ch, 0, ch < 2 ? signals[i]->data() + at : silence.data(), block);
                    instances[i]->processBlock (buffer, midi);
                }

                head.position += block;
                std::this_thread::sleep_until (start + std::chrono::duration_cast<std::chrono::steady_clock::duration> (blockTime * (double) (at / block + 1)));
            }
        }

        RunningPlayHead& head;
        std::vector<ZelaProcessor*> instances;
        std::vector<const std::vector<float>*> signals;
        const std::vector<float> silence = std::vector<float> (block, 0.0f);
        std::atomic<bool> stopped { false };
        std::thread player;
    };

    /** Seconds from ALIGN in the reference until the last of the tracks has its result applied. */
    double lastResultAfterGroupAlign (const GroupSignals& material)
    {
        std::vector<std::unique_ptr<ZelaProcessor>> instances;
        std::vector<const std::vector<float>*> signals { &material.reference };
        for (const auto& track : material.trackSignals)
            signals.push_back (&track);

        for (size_t i = 0; i < signals.size(); ++i)
        {
            auto& instance = *instances.emplace_back (std::make_unique<ZelaProcessor>());
            instance.prepareToPlay (rate, block);
            instance.setLink (1, i == 0 ? ZelaProcessor::LinkRole::reference : ZelaProcessor::LinkRole::track);
        }

        RunningPlayHead head;
        std::vector<ZelaProcessor*> playing;
        for (auto& instance : instances)
        {
            instance->setPlayHead (&head);
            playing.push_back (instance.get());
        }

        auto& reference = *instances.front();
        reference.startAlign();
        const auto pressed = std::chrono::steady_clock::now();
        double last = 0.0;
        {
            RealTimeHost host (playing, signals, head);
            std::vector<bool> arrived (instances.size(), false);
            for (double now = 0.0; reference.getAlignState() == zela::AlignState::listening && now < 20.0;)
            {
                zela::test::pumpMessages (1);
                now = std::chrono::duration<double> (std::chrono::steady_clock::now() - pressed).count();
                for (size_t i = 1; i < instances.size(); ++i)
                    if (! arrived[i] && instances[i]->getAlignState() != zela::AlignState::listening)
                    {
                        arrived[i] = true;
                        last = std::max (last, now);
                    }
            }
        }

        return last;
    }
}

static void GroupAlignLastResult (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const GroupSignals material ((int) state.range (0));
    double total = 0.0;

    for (auto _ : state)
    {
        const double seconds = lastResultAfterGroupAlign (material);
        state.SetIterationTime (seconds);
        total += seconds;
    }

    state.counters["last_result_s"] = total / (double) state.iterations();
}
BENCHMARK (GroupAlignLastResult)->Arg (1)->Arg (8)->Iterations (5)->Repetitions (3)->UseManualTime()->Unit (benchmark::kMillisecond);
