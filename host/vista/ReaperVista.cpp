// The view's objects, REAPER's interface queries and the message entry.

#include "ReaperVista.h"

#include "ReaperRecords.h"
#include "ReaperTrack.h"

namespace gratis
{
namespace
{
// Results are compared with and returned as these plain numbers. The second exceeds the positive
// 32-bit signed range, hence the cast.
constexpr Steinberg::tresult resultOk = 0;
constexpr auto noSuchInterface = static_cast<Steinberg::tresult> (0x80004002u);

bool isEmbeddingInterface (const Steinberg::TUID interfaceId)
{
    return Steinberg::FUnknownPrivate::iidEqual (interfaceId, reaper::IReaperUIEmbedInterface::iid.toTUID());
}
} // namespace

ReaperVista::ReaperVista (juce::AudioProcessor& processorIn, SettingsStore* settingsIn, const juce::String& titleIn)
    : processor (processorIn), settingsStore (settingsIn), title (titleIn)
{
}

ReaperVista::~ReaperVista() = default;

//==============================================================================
int32_t ReaperVista::queryIEditController (const Steinberg::TUID interfaceId, void** object)
{
    // The embedded object answers for the view, so any interface other than the embedding one is
    // refused here.
    return embedded.queryInterface (interfaceId, object);
}

void ReaperVista::setIHostApplication (Steinberg::FUnknown* host)
{
    // Clearing first means that a null host, or one without the extension, leaves no pointer from
    // an earlier call behind.
    hostExtension = nullptr;
    void* extension = nullptr;

    if (host != nullptr && host->queryInterface (reaper::IHostExtension::iid.toTUID(), &extension) == resultOk)
        hostExtension = static_cast<reaper::IHostExtension*> (extension);
}

Steinberg::tresult ReaperVista::EmbeddedUI::queryInterface (const Steinberg::TUID interfaceId, void** object)
{
    if (object == nullptr)
        return noSuchInterface;

    // A refused query still nulls the caller's pointer, so it cannot go on using an old value.
    if (! isEmbeddingInterface (interfaceId))
    {
        *object = nullptr;
        return noSuchInterface;
    }

    // The reference is counted before the pointer is handed out, as COM expects; the caller gives
    // it back through release. The cast fixes which base the untyped pointer addresses.
    addRef();
    *object = static_cast<reaper::IReaperUIEmbedInterface*> (this);
    return resultOk;
}

// The object belongs to its view: the count is kept for REAPER's sake but never deletes it.
Steinberg::uint32 ReaperVista::EmbeddedUI::addRef()
{
    return ++referenceCount;
}

// Reaching zero has no effect here, because the object is a member of the view and ends with it.
Steinberg::uint32 ReaperVista::EmbeddedUI::release()
{
    return --referenceCount;
}

std::intptr_t ReaperVista::EmbeddedUI::embedMessage (int message, std::intptr_t parameter2, std::intptr_t parameter3)
{
    return owner.handleMessage (message, parameter2, parameter3);
}

//==============================================================================
std::intptr_t ReaperVista::handleMessage (int message, std::intptr_t parameter2, std::intptr_t parameter3)
{
    // The meaning of the two parameters depends on the message: a paint uses both, while size
    // hints and mouse messages take their record from the third and ignore the second.
    switch (message)
    {
        case reaper::isEmbeddingSupported:
            return 1;

        case reaper::viewDestroyed:
            // A drag must not outlive the view it began in.
            endDrag();
            return 0;

        case reaper::paint:
            return paint (parameter2, parameter3);

        case reaper::sizeHints:
            return writeSizeHints (parameter3) ? 1 : 0;

        case reaper::mouseMove:
        case reaper::leftButtonDown:
        case reaper::leftButtonUp:
        case reaper::leftDoubleClick:
        case reaper::mouseWheel:
            return handleMouse (message, parameter3);

        default:
            return 0;
    }
}

//==============================================================================
juce::RangedAudioParameter* ReaperVista::dragParameter()
{
    return nullptr;
}

float ReaperVista::wheelStep (bool fine)
{
    return fine ? 0.1f : 0.5f;
}

void ReaperVista::buttonClicked (int) {}

juce::String ReaperVista::buttonLabel (int)
{
    return {};
}

void ReaperVista::setWithGesture (juce::RangedAudioParameter& parameter, float v)
{
    // The begin and end calls must stay paired around the change, so the host sees one complete
    // gesture. A v of 1.2 is sent as 1.
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, v));
    parameter.endChangeGesture();
}

//==============================================================================
void ReaperVista::showPluginWindow()
{
    // The track is looked up anew on each call, so no track pointer is kept between clicks.
    const auto track = ReaperTrack::of (hostExtension);

    if (! track.has_value())
        return;

    std::vector<float> values;

    // These are normalised values in the processor's own order, matching the normalised reads by
    // index that findInstance makes.
    for (const auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());

    // Two copies of the plug-in with equal settings on one track cannot be told apart, and then no
    // window opens.
    if (const auto effect = track->findInstance (title, values))
        track->showWindow (*effect);
}
} // namespace gratis
