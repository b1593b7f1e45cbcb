/*
 * Builds a component and its controller from the module's factory, wires them together and takes
 * them apart in reverse when the object goes. Calls about parameters, the embedded view and the
 * editor all go to the controller. The module, context, gesture log and any frame with an open
 * editor are used by reference and must outlive the instance.
 */
#include "PluginInstance.h"

#include <stdexcept>

namespace standin
{
using namespace Steinberg;

namespace
{
// Returns a pointer that holds a reference of its own, which the destructor gives back with
// release().
template <typename Interface>
Interface* queried (FUnknown* object)
{
    void* result = nullptr;

    if (object == nullptr || object->queryInterface (Interface::iid, &result) != kResultOk || result == nullptr)
        throw std::runtime_error ("the plug-in lacks a VST3 interface");

    return static_cast<Interface*> (result);
}

template <typename Interface>
Interface* created (IPluginFactory& factory, const TUID classId)
{
    void* object = nullptr;

    if (factory.createInstance (classId, Interface::iid, &object) != kResultOk || object == nullptr)
        throw std::runtime_error ("the plug-in's factory made no instance");

    return static_cast<Interface*> (object);
}
} // namespace

PluginInstance::PluginInstance (PluginModule& module, HostContext& context, GestureLog& gestures)
{
    component = created<Vst::IComponent> (module.factory(), module.effectClass());
    component->initialize (context.unknown());

    // The component names the class of its controller, so it has to exist before the controller
    // can be made.
    TUID controllerClass;
    component->getControllerClassId (controllerClass);
    controller = created<Vst::IEditController> (module.factory(), controllerClass);
    controller->initialize (context.unknown());
    controller->setComponentHandler (&gestures);

    componentPoint = queried<Vst::IConnectionPoint> (component);
    controllerPoint = queried<Vst::IConnectionPoint> (controller);
    // Connected in both directions, as each side only learns of the peer it is given.
    componentPoint->connect (controllerPoint);
    controllerPoint->connect (componentPoint);
}

PluginInstance::~PluginInstance()
{
    // The view came from the controller, so it goes before the controller is disconnected and
    // terminated.
    closeEditor();
    componentPoint->disconnect (controllerPoint);
    controllerPoint->disconnect (componentPoint);
    componentPoint->release();
    controllerPoint->release();
    // Cleared first, so that the controller no longer holds the gesture log while it shuts down.
    controller->setComponentHandler (nullptr);
    controller->terminate();
    component->terminate();
    controller->release();
    component->release();
}

EmbedInterface* PluginInstance::queryEmbeddedView()
{
    void* view = nullptr;
    // A reference gained by the query is not released here; it passes to the caller.
    return controller->queryInterface (embedInterfaceId, &view) == kResultOk ? static_cast<EmbedInterface*> (view) : nullptr;
}

tresult PluginInstance::queryController (const TUID interfaceId)
{
    void* object = nullptr;
    const auto result = controller->queryInterface (interfaceId, &object);

    // Only the result code is wanted, so the reference gained by a successful query is given back
    // at once.
    if (object != nullptr)
        static_cast<FUnknown*> (object)->release();

    return result;
}

Vst::ParamID PluginInstance::parameterId (int index)
{
    // Zeroed, so that an index the controller refuses and leaves unfilled yields id 0.
    Vst::ParameterInfo info {};
    controller->getParameterInfo (index, info);
    return info.id;
}

double PluginInstance::parameter (int index)
{
    return controller->getParamNormalized (parameterId (index));
}

void PluginInstance::setParameter (int index, double normalised)
{
    controller->setParamNormalized (parameterId (index), normalised);
}

void PluginInstance::openEditor (EditorFrame& frame)
{
    editor = controller->createView (Vst::ViewType::kEditor);

    if (editor == nullptr)
        throw std::runtime_error ("the plug-in made no editor");

    // Set before attaching, so that the editor can already reach the frame's run loop from within
    // attached().
    editor->setFrame (&frame);

    if (editor->attached (frame.parentWindow(), kPlatformTypeX11EmbedWindowID) != kResultOk)
        throw std::runtime_error ("the editor did not attach");
}

void PluginInstance::closeEditor()
{
    // Makes the call harmless when no editor was opened or it is already closed.
    if (editor == nullptr)
        return;

    editor->removed();
    editor->setFrame (nullptr);
    editor->release();
    editor = nullptr;
}
} // namespace standin
