#pragma once

namespace standin
{
/** The stand-in host's one connection to the X server, as a host keeps one for its life: opened
    on first use with thread support and with X errors ignored instead of ending the process (a
    plug-in leaves the handling of X errors to its host). Use it before the plug-in is loaded. */
void* hostDisplay();
} // namespace standin
