#pragma once

// REAPER's side of the panel view, declared from what the view relies on and nothing more: the
// embedding interface REAPER talks to, its bitmaps, its host extension and the API functions the
// view looks up. The classes keep REAPER's operation order, which is all their binary layout is.

#include <juce_core/juce_core.h>
#include <pluginterfaces/base/funknown.h>

#include <cstdint>

// COM interfaces are never deleted through their own pointers: they have no virtual destructor.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor")

namespace reaper
{
/** What REAPER asks of an effect that draws itself in a track or mixer panel. */
class IReaperUIEmbedInterface : public Steinberg::FUnknown
{
public:
    /** One message from REAPER (see Message) with its two pointer-sized parameters. */
    virtual std::intptr_t PLUGIN_API embedMessage (int message, std::intptr_t parameter2, std::intptr_t parameter3) = 0;

    static const Steinberg::FUID iid;
};

// The identifiers are built from their four 32-bit words, so their bytes follow the platform
// the way REAPER's own are built: COM order on Windows, the words' big-endian bytes elsewhere.
DECLARE_CLASS_IID (IReaperUIEmbedInterface, 0x049BF9E7, 0xBC74EAD0, 0xC4101E86, 0x7F725981)

/** REAPER's extension of the host context an effect receives. */
class IHostExtension : public Steinberg::FUnknown
{
public:
    /** A REAPER API function by its name, or null. */
    virtual void* PLUGIN_API functionNamed (const char* name) = 0;

    /** An object that holds the effect, by kind (see trackParent), or null. */
    virtual void* PLUGIN_API parentOf (Steinberg::uint32 kind) = 0;

    static const Steinberg::FUID iid;
};

DECLARE_CLASS_IID (IHostExtension, 0x79655E36, 0x77EE4267, 0xA573FEF7, 0x4912C27C)

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

/** A bitmap REAPER hands over for painting: 32-bit pixels, blue in the lowest byte, then green,
    red and alpha. */
class IBitmap
{
public:
    virtual ~IBitmap() = default;
    virtual std::uint32_t* pixels() = 0;
    virtual int width() = 0;
    virtual int height() = 0;
    virtual int rowSpan() = 0;          // pixels from one row to the next
    virtual bool isFlipped() = 0;       // rows stored bottom-up
    virtual bool resize (int width, int height) = 0;
    virtual void* deviceContext() = 0;
    virtual std::intptr_t extended (int id, void* data) = 0;
};

/** Marks a function that calls objects REAPER hands over. They are of REAPER's own classes,
    which share only their layout with the declarations here, so the sanitizers' check of an
    object's dynamic type does not apply to those calls. */
#if defined (__GNUC__)
 #define REAPER_OBJECT_CALLS __attribute__ ((no_sanitize ("vptr")))
#else
 #define REAPER_OBJECT_CALLS
#endif

/** The message numbers of IReaperUIEmbedInterface::embedMessage. */
enum Message : int
{
    isEmbeddingSupported = 0x0000,
    viewDestroyed = 0x0002,
    paint = 0x000F,
    sizeHints = 0x0024,
    mouseMove = 0x0200,
    leftButtonDown = 0x0201,
    leftButtonUp = 0x0202,
    leftDoubleClick = 0x0203,
    mouseWheel = 0x020A
};

/** The result of a mouse message that was handled and wants the view redrawn at once. */
constexpr std::intptr_t handledRedrawNow = 0x1000001;

/** IBitmap::extended id: the advisory drawing scale, 24.8 fixed point, 0 when there is none. */
constexpr int drawingScaleQuery = 0x2003;

/** IHostExtension::parentOf kind: the track that holds the effect. */
constexpr Steinberg::uint32 trackParent = 1;

/** Effects in a track's input chain are addressed by their index plus this. */
constexpr int inputChainOffset = 0x1000000;

/** The REAPER API functions the view uses, as it calls them. */
namespace api
{
    using TrackFX_GetCount = int (*) (void* track);
    using TrackFX_GetRecCount = int (*) (void* track);
    using TrackFX_GetNamedConfigParm = bool (*) (void* track, int effect, const char* name, char* buffer, int bufferSize);
    using TrackFX_GetParamNormalized = double (*) (void* track, int effect, int parameter);
    using TrackFX_Show = void (*) (void* track, int effect, int showFlag);
} // namespace api
} // namespace reaper
