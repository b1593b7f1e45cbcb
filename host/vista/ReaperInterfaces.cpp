/*
 * Defines the identifier objects that interface queries are compared against.
 */
#include "ReaperInterfaces.h"

namespace reaper
{
DEF_CLASS_IID (IReaperUIEmbedInterface)
DEF_CLASS_IID (IHostExtension)
} // namespace reaper
