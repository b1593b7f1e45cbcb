#pragma once

// REAPER's side of the panel-view interfaces, declared for the stand-in host from what REAPER
// offers an effect: the view it asks the effect for, the bitmaps it paints into, and the
// extension of the host context it hands every effect. Only the layout matters: the order of
// the operations and their argument types.

#include <pluginterfaces/base/funknown.h>

#include <cstdint>

namespace standin
{
/** The identifiers as REAPER on Linux builds them: each 32-bit word's bytes, most significant first. */
extern const Steinberg::TUID embedInterfaceId;
extern const Steinberg::TUID hostExtensionId;

/** The view an effect offers REAPER. */
class EmbedInterface : public Steinberg::FUnknown
{
public:
    virtual std::intptr_t PLUGIN_API message (int message, std::intptr_t parameter2, std::intptr_t parameter3) = 0;
};

/** What REAPER adds to the host context of an effect. */
class HostExtension : public Steinberg::FUnknown
{
public:
    virtual void* PLUGIN_API apiFunction (const char* name) = 0;
    virtual void* PLUGIN_API parent (Steinberg::uint32 kind) = 0;
    virtual std::intptr_t PLUGIN_API extended (Steinberg::uint32 call, void* parameter1, void* parameter2, void* parameter3) = 0;
};

/** A bitmap REAPER paints with: 32-bit pixels, blue in the lowest byte, then green, red, alpha. */
class Bitmap
{
public:
    virtual ~Bitmap() = default;
    virtual std::uint32_t* bits() = 0;
    virtual int getWidth() = 0;
    virtual int getHeight() = 0;
    virtual int getRowSpan() = 0;
    virtual bool isFlipped() = 0;
    virtual bool resize (int width, int height) = 0;
    virtual void* getDeviceContext() = 0;
    virtual std::intptr_t extended (int id, void* data) = 0;
};

/** Message numbers REAPER sends to a view. */
namespace messages
{
    constexpr int supported = 0x0000, destroyed = 0x0002, paint = 0x000F, sizeHints = 0x0024;
    constexpr int mouseMove = 0x0200, buttonDown = 0x0201, buttonUp = 0x0202, doubleClick = 0x0203, wheel = 0x020A;
} // namespace messages

/** What a view answers to a mouse message it handled and wants redrawn at once. */
constexpr std::intptr_t handledRedraw = 0x1000001;

/** Bitmap::extended id asking for the advisory drawing scale (24.8 fixed point). */
constexpr int drawingScaleId = 0x2003;

/** Effects of a track's input chain are numbered from here. */
constexpr int inputChainBase = 0x1000000;
} // namespace standin
