/*
 * Plays the host object that a plug-in is initialised with. The plug-in reaches REAPER's extension
 * through queryInterface(), then asks it for the track and for API functions, which come from the
 * FakeTrack.
 */
#include "HostContext.h"

namespace standin
{
using namespace Steinberg;

HostContext::HostContext (FakeTrack* trackIn, bool answersAsReaperIn)
    : track (trackIn), answersAsReaper (answersAsReaperIn)
{
}

tresult PLUGIN_API HostContext::queryInterface (const TUID interfaceId, void** object)
{
    // Each of the two bases carries its own FUnknown part and virtual table, so the pointer must
    // be cast to the base asked for before it becomes a void pointer.
    if (FUnknownPrivate::iidEqual (interfaceId, FUnknown::iid) || FUnknownPrivate::iidEqual (interfaceId, Vst::IHostApplication::iid))
        *object = static_cast<Vst::IHostApplication*> (this);
    else if (answersAsReaper && FUnknownPrivate::iidEqual (interfaceId, hostExtensionId))
        *object = static_cast<HostExtension*> (this);
    else
        *object = nullptr;

    return *object != nullptr ? kResultOk : kNoInterface;
}

tresult PLUGIN_API HostContext::getName (Vst::String128 name)
{
    const char text[] = "REAPER stand-in";
    // sizeof includes the terminating zero, so the copied name is terminated as well.
    for (size_t i = 0; i < sizeof (text); ++i)
        name[i] = static_cast<Vst::TChar> (text[i]);
    return kResultOk;
}

tresult PLUGIN_API HostContext::createInstance (TUID, TUID, void** object)
{
    *object = nullptr;
    return kNotImplemented;
}

void* PLUGIN_API HostContext::apiFunction (const char* name)
{
    return track != nullptr && name != nullptr ? track->function (name) : nullptr;
}

void* PLUGIN_API HostContext::parent (uint32 kind)
{
    // Handed out as a plain FakeTrack pointer, the type that the track functions cast it back to.
    return kind == 1 ? track : nullptr;
}
} // namespace standin
