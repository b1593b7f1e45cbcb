/*
 * Answers REAPER's TrackFX calls from the plain data of a FakeTrack. function() hands out a free
 * function's address by name, and the caller passes the track back as an opaque first argument,
 * which trackOf() turns into a FakeTrack again. Lookups by effect index go through effect(), which
 * picks the normal or the input chain. namedConfig() and show() also note what they were asked, so
 * the track doubles as a record of the calls.
 */
#include "FakeTrack.h"

#include "ReaperSide.h"

#include <algorithm>
#include <cstring>

namespace standin
{
namespace
{
FakeTrack& trackOf (void* track)
{
    return *static_cast<FakeTrack*> (track);
}

int count (void* track)
{
    auto& t = trackOf (track);
    // A reported count replaces only the number: with 2 effects and a reported 1000 the answer is
    // 1000, while effect (2) is still null.
    return t.reportedCount.value_or (static_cast<int> (t.chain.size()));
}

int inputCount (void* track)
{
    auto& t = trackOf (track);
    return t.reportedInputCount.value_or (static_cast<int> (t.inputChain.size()));
}

bool namedConfig (void* track, int index, const char* name, char* buffer, int bufferSize)
{
    auto& t = trackOf (track);
    // Noted before the checks below, so that refused calls count too.
    t.largestBufferSize = std::max (t.largestBufferSize, bufferSize);
    const auto* effect = t.effect (index);

    if (effect == nullptr || effect->identityFails || std::strcmp (name, "fx_ident") != 0 || bufferSize <= 0)
        return false;

    const auto size = static_cast<size_t> (bufferSize);

    if (effect->identityUnterminated)
    {
        // The text repeats until the buffer is full: "abc" in 5 bytes gives "abcab". The modulo
        // needs a non-empty identity.
        for (size_t i = 0; i < size; ++i)
            buffer[i] = effect->identity[i % effect->identity.size()];
    }
    else
    {
        // One byte is kept for the terminator: 10 characters in a buffer of 4 are cut to 3, and a
        // buffer of 1 gets just the terminator.
        const auto length = std::min (effect->identity.size(), size - 1);
        std::memcpy (buffer, effect->identity.data(), length);
        buffer[length] = '\0';
    }

    return true;
}

double parameterValue (void* track, int index, int parameter)
{
    const auto* effect = trackOf (track).effect (index);
    return effect != nullptr ? effect->parameter (parameter) : 0.0;
}

void show (void* track, int index, int flag)
{
    trackOf (track).shown.emplace_back (index, flag);
}
} // namespace

void* FakeTrack::function (const char* name) const
{
    const std::pair<const char*, void*> table[] {
        { "TrackFX_GetCount", reinterpret_cast<void*> (&count) },
        { "TrackFX_GetRecCount", reinterpret_cast<void*> (&inputCount) },
        { "TrackFX_GetNamedConfigParm", reinterpret_cast<void*> (&namedConfig) },
        { "TrackFX_GetParamNormalized", reinterpret_cast<void*> (&parameterValue) },
        { "TrackFX_Show", reinterpret_cast<void*> (&show) }
    };

    for (const auto& [entry, pointer] : table)
        if (std::strcmp (entry, name) == 0 && missingFunction != name)
            return pointer;

    return nullptr;
}

const FakeEffect* FakeTrack::effect (int index) const
{
    // Index 0x1000001 means position 1 of the input chain. A negative index stays with the normal
    // chain and fails the range check below.
    const auto& list = index >= inputChainBase ? inputChain : chain;
    const auto position = index >= inputChainBase ? index - inputChainBase : index;

    if (position < 0 || position >= static_cast<int> (list.size()))
        return nullptr;

    return &list[static_cast<size_t> (position)];
}
} // namespace standin
