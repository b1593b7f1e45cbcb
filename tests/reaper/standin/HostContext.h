#pragma once

#include "FakeTrack.h"
#include "ReaperSide.h"

#include <pluginterfaces/vst/ivsthostapplication.h>

namespace standin
{
/** The host context REAPER gives one effect: the VST3 host application, and, unless told
    otherwise, REAPER's extension, whose parent of kind 1 is the effect's track. */
class HostContext : public Steinberg::Vst::IHostApplication, public HostExtension
{
public:
    HostContext (FakeTrack* track, bool answersAsReaper = true);

    Steinberg::FUnknown* unknown() { return static_cast<Steinberg::Vst::IHostApplication*> (this); }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID interfaceId, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override  { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::tresult PLUGIN_API getName (Steinberg::Vst::String128 name) override;
    Steinberg::tresult PLUGIN_API createInstance (Steinberg::TUID classId, Steinberg::TUID interfaceId, void** object) override;

    void* PLUGIN_API apiFunction (const char* name) override;
    void* PLUGIN_API parent (Steinberg::uint32 kind) override;
    std::intptr_t PLUGIN_API extended (Steinberg::uint32, void*, void*, void*) override { return 0; }

private:
    FakeTrack* track;
    bool answersAsReaper;
};
} // namespace standin
