#pragma once

#include "EditorFrame.h"
#include "GestureLog.h"
#include "HostContext.h"
#include "PluginModule.h"

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

namespace standin
{
/**
    One instance of the plug-in as REAPER keeps it: the component and the edit controller, each
    initialised with the instance's host context and connected to each other, the controller
    reporting its edits to a gesture log. The panel view is asked of the controller.
*/
class PluginInstance
{
public:
    PluginInstance (PluginModule& module, HostContext& context, GestureLog& gestures);
    ~PluginInstance();

    PluginInstance (const PluginInstance&) = delete;
    PluginInstance& operator= (const PluginInstance&) = delete;

    /** The controller's answer to REAPER's query for the embedding interface; null if refused. */
    EmbedInterface* queryEmbeddedView();

    /** The controller's answer to a query for any interface id: the result code. */
    Steinberg::tresult queryController (const Steinberg::TUID interfaceId);

    Steinberg::Vst::ParamID parameterId (int index);
    double parameter (int index);
    void setParameter (int index, double normalised);

    /** Opens the plug-in's editor in the frame: from then on the plug-in's message thread is the
        thread that pumps the frame. */
    void openEditor (EditorFrame& frame);

private:
    void closeEditor();

    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    Steinberg::Vst::IConnectionPoint* componentPoint = nullptr;
    Steinberg::Vst::IConnectionPoint* controllerPoint = nullptr;
    Steinberg::IPlugView* editor = nullptr;
};
} // namespace standin
