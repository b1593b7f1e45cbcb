// REAPER's messages to the panel view, through the embedding interface the plug-in hands REAPER:
// a sequence of message numbers with their parameters, bitmaps of any described geometry (sizes,
// row span, storage order, drawing scale; absurd values included) and draw-info and size-hints
// records with any field values, or null pointers in their place. The harness allocates every
// bitmap and record it describes; a bitmap whose pixels would pass 16 MB hands out no pixels
// (a null pointer) instead.

#include "JuceGui.h"
#include "ScratchHome.h"
#include "ZelaProcessor.h"
#include "ReaperInterfaces.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <climits>
#include <vector>

namespace
{
constexpr std::array<int, 9> knownMessages { reaper::isEmbeddingSupported, reaper::viewDestroyed, reaper::paint,
                                             reaper::sizeHints, reaper::mouseMove, reaper::leftButtonDown,
                                             reaper::leftButtonUp, reaper::leftDoubleClick, reaper::mouseWheel };
constexpr long long maxBitmapPixels = 1 << 22;
constexpr int maxMessages = 24;

/** A field value: usually a plausible size or position, sometimes anything or a boundary. */
int fieldValue (FuzzedDataProvider& input)
{
    switch (input.ConsumeIntegralInRange (0, 7))
    {
        case 6:  return input.ConsumeIntegral<int>();
        case 7:  return input.PickValueInArray ({ INT_MIN, -1, 0, 8192, 8193, INT_MAX });
        default: return input.ConsumeIntegralInRange (-4, 300);
    }
}

/** A bitmap as REAPER hands it over, holding the pixels its geometry describes. */
class FuzzBitmap : public reaper::IBitmap
{
public:
    explicit FuzzBitmap (FuzzedDataProvider& input)
        : w (fieldValue (input)), h (fieldValue (input)), span (fieldValue (input)),
          flipped (input.ConsumeBool()), scale (fieldValue (input))
    {
        const auto rows = (long long) h, rowLength = (long long) std::max (w, span);
        if (rows > 0 && rowLength > 0 && rows * rowLength <= maxBitmapPixels)
            storage.resize ((size_t) (rows * rowLength));
    }

    std::uint32_t* pixels() override { return storage.empty() ? nullptr : storage.data(); }
    int width() override { return w; }
    int height() override { return h; }
    int rowSpan() override { return span; }
    bool isFlipped() override { return flipped; }
    bool resize (int, int) override { return false; }
    void* deviceContext() override { return nullptr; }
    std::intptr_t extended (int id, void*) override { return id == reaper::drawingScaleQuery ? scale : 0; }

private:
    int w, h, span;
    bool flipped;
    int scale;
    std::vector<std::uint32_t> storage;
};

/** A draw-info or size-hints record: sixteen 32-bit fields (REAPER's records are shorter). */
struct Record
{
    explicit Record (FuzzedDataProvider& input)
    {
        for (auto& field : fields)
            field = fieldValue (input);
    }

    std::array<std::int32_t, 16> fields {};
};

std::intptr_t addressOf (void* object)
{
    return reinterpret_cast<std::intptr_t> (object);
}

reaper::IReaperUIEmbedInterface* embeddingInterface (ZelaProcessor& processor)
{
    void* object = nullptr;
    processor.queryIEditController (reaper::IReaperUIEmbedInterface::iid.toTUID(), &object);
    return static_cast<reaper::IReaperUIEmbedInterface*> (object);
}

/** Sends one message with parameters of the kind it carries (or null), or an unknown message
    with arbitrary numbers. */
void sendMessage (reaper::IReaperUIEmbedInterface& view, FuzzedDataProvider& input)
{
    if (input.ConsumeIntegralInRange (0, 15) == 0)
    {
        const auto message = input.ConsumeIntegral<int>();
        const auto parameter2 = input.ConsumeIntegral<std::intptr_t>();
        view.embedMessage (message, parameter2, input.ConsumeIntegral<std::intptr_t>());
        return;
    }

    const auto message = input.PickValueInArray (knownMessages);
    const bool withBitmap = message == reaper::paint && input.ConsumeIntegralInRange (0, 7) != 0;
    const bool withRecord = input.ConsumeIntegralInRange (0, 7) != 0;
    FuzzBitmap bitmap (input);
    Record record (input);
    view.embedMessage (message, withBitmap ? addressOf (&bitmap) : 0, withRecord ? addressOf (record.fields.data()) : 0);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    zela::fuzz::startJuceGui();

    FuzzedDataProvider input (data, size);
    ZelaProcessor processor;
    auto* view = embeddingInterface (processor);
    if (view == nullptr)
        std::abort();

    for (int i = 0; i < maxMessages && input.remaining_bytes() > 0; ++i)
        sendMessage (*view, input);

    view->release();
    return 0;
}
