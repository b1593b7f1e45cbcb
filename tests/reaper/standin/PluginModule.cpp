/*
 * Loads the shared library of a bundle, runs its entry function, fetches the factory and searches
 * its classes for the audio effect. Each step needs the one before it, and a failed load, missing
 * export, failed entry or null factory throws.
 */
#include "PluginModule.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace standin
{
namespace
{
using ModuleEntry = bool (*) (void*);
using ModuleExit = bool (*)();
using GetPluginFactory = Steinberg::IPluginFactory* (*)();

template <typename Function>
Function symbol (void* library, const char* name)
{
    auto* address = dlsym (library, name);

    if (address == nullptr)
        throw std::runtime_error (std::string ("the plug-in exports no ") + name);

    return reinterpret_cast<Function> (address);
}

std::string libraryIn (const std::string& bundlePath)
{
    const auto bundle = std::filesystem::path (bundlePath);
    // The library is named after the bundle: "/x/Gain.vst3" gives
    // "/x/Gain.vst3/Contents/x86_64-linux/Gain.so".
    return (bundle / "Contents" / "x86_64-linux" / bundle.stem().concat (".so")).string();
}
} // namespace

PluginModule::PluginModule (const std::string& bundlePath)
{
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call; RTLD_LOCAL keeps the
    // plug-in's symbols out of later lookups by other libraries.
    library = dlopen (libraryIn (bundlePath).c_str(), RTLD_NOW | RTLD_LOCAL);

    if (library == nullptr)
        throw std::runtime_error (std::string ("cannot load the plug-in: ") + dlerror());

    if (! symbol<ModuleEntry> (library, "ModuleEntry") (library))
        throw std::runtime_error ("ModuleEntry failed");

    pluginFactory = symbol<GetPluginFactory> (library, "GetPluginFactory")();

    if (pluginFactory == nullptr)
        throw std::runtime_error ("GetPluginFactory returned no factory");

    // With several matching classes the last one wins; with none the id stays all zero.
    for (Steinberg::int32 i = 0; i < pluginFactory->countClasses(); ++i)
    {
        Steinberg::PClassInfo info;

        if (pluginFactory->getClassInfo (i, &info) == Steinberg::kResultOk
            && std::strcmp (info.category, "Audio Module Class") == 0)
            std::memcpy (effectClassId, info.cid, sizeof (Steinberg::TUID));
    }
}

PluginModule::~PluginModule()
{
    // The factory is the module's own object, so it is released before ModuleExit tears the module
    // down.
    pluginFactory->release();
    symbol<ModuleExit> (library, "ModuleExit")();
}
} // namespace standin
