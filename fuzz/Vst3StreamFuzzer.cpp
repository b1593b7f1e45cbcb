// The whole VST3 component state stream as the format wrapper reads it (IComponent::setState): the
// plug-in's blob followed by the wrapper's trailer, damaged anywhere. The wrapper (with the project's
// JUCE patches) is compiled into this target and reached through its factory, as a host reaches it.
// The first byte chooses whether the stream tells its size (the wrapper then reads it in one go)
// or not (read in blocks).

#include <juce_core/juce_core.h>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor", "-Wshadow", "-Wunused-parameter", "-Wextra-semi")
#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <cstdlib>
#include <cstring>

extern "C" Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory();

namespace
{
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor")

/** A read-only stream over the fuzzer's bytes, as a host's memory stream. */
class InputStream : public Steinberg::IBStream, public Steinberg::ISizeableStream
{
public:
    InputStream (const std::uint8_t* dataIn, Steinberg::int64 sizeIn, bool tellsSize)
        : data (dataIn), size (sizeIn), sizeable (tellsSize) {}

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID id, void** object) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual (id, Steinberg::IBStream::iid) || Steinberg::FUnknownPrivate::iidEqual (id, Steinberg::FUnknown::iid))
        {
            *object = static_cast<Steinberg::IBStream*> (this);
            return Steinberg::kResultOk;
        }
        if (sizeable && Steinberg::FUnknownPrivate::iidEqual (id, Steinberg::ISizeableStream::iid))
        {
            *object = static_cast<Steinberg::ISizeableStream*> (this);
            return Steinberg::kResultOk;
        }
        *object = nullptr;
        return Steinberg::kNoInterface;
    }

    Steinberg::uint32 PLUGIN_API addRef() override  { return 1; }   // lives on the caller's stack
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override
    {
        const auto count = (Steinberg::int32) juce::jlimit ((Steinberg::int64) 0, size - position, (Steinberg::int64) numBytes);
        if (count > 0)
            std::memcpy (buffer, data + position, (size_t) count);
        position += count;
        if (numBytesRead != nullptr)
            *numBytesRead = count;
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API write (void*, Steinberg::int32, Steinberg::int32*) override { return Steinberg::kResultFalse; }

    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override
    {
        const auto base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? position : size;
        position = juce::jlimit ((Steinberg::int64) 0, size, base + pos);
        if (result != nullptr)
            *result = position;
        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override
    {
        if (pos != nullptr)
            *pos = position;
        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API getStreamSize (Steinberg::int64& result) override { result = size; return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64) override           { return Steinberg::kResultFalse; }

private:
    const std::uint8_t* data;
    Steinberg::int64 size, position = 0;
    bool sizeable;
};

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

/** The factory's audio effect class. */
Steinberg::TUID componentClass;

bool findComponentClass (Steinberg::IPluginFactory& factory)
{
    for (Steinberg::int32 i = 0; i < factory.countClasses(); ++i)
    {
        Steinberg::PClassInfo info;
        if (factory.getClassInfo (i, &info) == Steinberg::kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
        {
            std::memcpy (componentClass, info.cid, sizeof (Steinberg::TUID));
            return true;
        }
    }
    return false;
}

/** One component for the whole run, as a host keeps a plug-in and loads state after state into
    it (creating one per input would start and stop JUCE each time). */
Steinberg::Vst::IComponent& component()
{
    static Steinberg::Vst::IComponent* const instance = []
    {
        auto* factory = GetPluginFactory();
        void* object = nullptr;
        if (! findComponentClass (*factory)
            || factory->createInstance (componentClass, Steinberg::Vst::IComponent::iid, &object) != Steinberg::kResultOk)
            std::abort();

        auto* created = static_cast<Steinberg::Vst::IComponent*> (object);
        created->initialize (nullptr);
        return created;
    }();
    return *instance;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    InputStream stream (data + 1, (Steinberg::int64) size - 1, (data[0] & 1) != 0);
    component().setState (&stream);
    return 0;
}
