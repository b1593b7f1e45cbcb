#pragma once

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <vector>

namespace standin
{
/** The component handler of the stand-in: it records every parameter edit the plug-in reports. */
class GestureLog : public Steinberg::Vst::IComponentHandler
{
public:
    struct Edit
    {
        char kind;      // 'b' begin, 'p' perform, 'e' end
        Steinberg::Vst::ParamID id;
        double value;   // for 'p'
    };

    std::vector<Edit> edits;

    /** How many edits of that kind arrived for the parameter. */
    int count (char kind, Steinberg::Vst::ParamID id) const;

    /** True when the parameter's edits so far form closed begin ... end gestures with every
        value inside one. */
    bool balanced (Steinberg::Vst::ParamID id) const;

    /** The last value performed for the parameter, or -1. */
    double lastValue (Steinberg::Vst::ParamID id) const;

    Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override;
    Steinberg::tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32) override { return Steinberg::kResultOk; }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID interfaceId, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override  { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};
} // namespace standin
