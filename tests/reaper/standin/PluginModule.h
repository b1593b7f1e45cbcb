#pragma once

#include <pluginterfaces/base/ipluginbase.h>

#include <string>

namespace standin
{
/** A VST3 bundle loaded as a host loads it on Linux: the library in Contents/x86_64-linux,
    entered through ModuleEntry, its classes made through GetPluginFactory. It stays loaded for
    the life of the process; ModuleExit is called when the object goes. */
class PluginModule
{
public:
    explicit PluginModule (const std::string& bundlePath);
    ~PluginModule();

    PluginModule (const PluginModule&) = delete;
    PluginModule& operator= (const PluginModule&) = delete;

    Steinberg::IPluginFactory& factory() { return *pluginFactory; }

    /** The class id of the bundle's audio effect (category "Audio Module Class"). */
    const Steinberg::TUID& effectClass() const { return effectClassId; }

private:
    void* library = nullptr;
    Steinberg::IPluginFactory* pluginFactory = nullptr;
    Steinberg::TUID effectClassId {};
};
} // namespace standin
