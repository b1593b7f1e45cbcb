/*
 * Keeps the plug-in's begin, perform and end calls in one list, in order of arrival and across all
 * parameters. The queries scan that list and filter by parameter id, so interleaved gestures of
 * different parameters don't disturb each other.
 */
#include "GestureLog.h"

namespace standin
{
using namespace Steinberg;

int GestureLog::count (char kind, Vst::ParamID id) const
{
    int n = 0;
    for (const auto& edit : edits)
        n += edit.kind == kind && edit.id == id ? 1 : 0;
    return n;
}

bool GestureLog::balanced (Vst::ParamID id) const
{
    // Whether a gesture is open at this point of the scan: b p e passes, b b fails at the second
    // b, and a p before any b fails at once.
    auto open = false;

    for (const auto& edit : edits)
    {
        if (edit.id != id)
            continue;

        // A begin needs a closed gesture; a value or an end needs an open one.
        if ((edit.kind == 'b') == open)
            return false;

        if (edit.kind != 'p')
            open = ! open;
    }

    // A gesture still open at the end fails; a parameter with no edits passes.
    return ! open;
}

double GestureLog::lastValue (Vst::ParamID id) const
{
    // Searched from the back, so the first match is the newest. The fallback of -1 lies outside
    // the normalised range of 0 to 1.
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit)
        if (edit->kind == 'p' && edit->id == id)
            return edit->value;

    return -1.0;
}

tresult PLUGIN_API GestureLog::beginEdit (Vst::ParamID id)
{
    edits.push_back ({ 'b', id, 0.0 });
    return kResultOk;
}

tresult PLUGIN_API GestureLog::performEdit (Vst::ParamID id, Vst::ParamValue value)
{
    edits.push_back ({ 'p', id, value });
    return kResultOk;
}

tresult PLUGIN_API GestureLog::endEdit (Vst::ParamID id)
{
    edits.push_back ({ 'e', id, 0.0 });
    return kResultOk;
}

tresult PLUGIN_API GestureLog::queryInterface (const TUID interfaceId, void** object)
{
    const auto known = FUnknownPrivate::iidEqual (interfaceId, FUnknown::iid)
                    || FUnknownPrivate::iidEqual (interfaceId, Vst::IComponentHandler::iid);
    *object = known ? this : nullptr;
    return known ? kResultOk : kNoInterface;
}
} // namespace standin
