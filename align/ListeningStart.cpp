#include "ListeningStart.h"

#include "AlignmentEstimator.h"
#include "AudioFiles.h"

namespace zela::align
{
namespace
{
    /** Sums the squares of a mono signal hop by hop; calls hopDone (index, energy) for each hop
        completed, and stops when it returns false. */
    class HopEnergies
    {
    public:
        explicit HopEnergies (int hopSize) : hop (hopSize) {}

        template <typename HopDone>
        bool add (const float* samples, int count, HopDone&& hopDone)
        {
            for (int i = 0; i < count; ++i)
            {
                sum += (double) samples[i] * (double) samples[i];

                if (++filled == hop)
                {
                    if (! hopDone (completed++, sum))
                        return false;

                    sum = 0.0;
                    filled = 0;
                }
            }

            return true;
        }

    private:
        int hop, filled = 0;
        size_t completed = 0;
        double sum = 0.0;
    };
}

ListeningStart::ListeningStart (juce::AudioFormatReader& referenceReader, int size)
    : reference (referenceReader), frameSize (size), hop (size / 2)
{
}

bool ListeningStart::measureReferenceUpTo (size_t hopIndex)
{
    // Whole hops at a time, a block of them per read, so that each read starts on a hop.
    constexpr int hopsPerRead = 32;

    while (referenceHopEnergies.size() <= hopIndex)
    {
        const auto first = (juce::int64) referenceHopEnergies.size() * hop;
        const auto before = referenceHopEnergies.size();
        HopEnergies energies (hop);

        forEachMonoBlock (reference, first, first + (juce::int64) hopsPerRead * hop, [&] (const float* block, int count)
        {
            return energies.add (block, count, [this] (size_t, double energy) { referenceHopEnergies.push_back (energy); return true; });
        });

        if (referenceHopEnergies.size() == before)
            return false;   // the reference has ended
    }

    return true;
}

std::optional<juce::int64> ListeningStart::find (juce::AudioFormatReader& track)
{
    HopEnergies energies (hop);
    double previousHop = 0.0;
    std::optional<juce::int64> start;

    forEachMonoBlock (track, 0, track.lengthInSamples, [&] (const float* block, int count)
    {
        return energies.add (block, count, [&] (size_t index, double energy)
        {
            if (! measureReferenceUpTo (index))
                return false;

            // The frame that ends with this hop.
            if (index > 0 && AlignmentEstimator::bothAboveTheLevelFloor (previousHop + energy,
                                                                         referenceHopEnergies[index - 1] + referenceHopEnergies[index], frameSize))
            {
                start = (juce::int64) (index - 1) * hop;
                return false;
            }

            previousHop = energy;
            return true;
        });
    });

    return start;
}

} // namespace zela::align
