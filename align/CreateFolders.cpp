#include "CreateFolders.h"

#include "OpenedFile.h"

#include <cerrno>
#include <sys/stat.h>

namespace zela::align
{

bool createFolders (const std::string& folder, juce::String& reason)
{
    for (size_t slash = folder.find ('/', 1); ; slash = folder.find ('/', slash + 1))
    {
        const auto part = folder.substr (0, slash);

        if (! part.empty() && ::mkdir (part.c_str(), 0777) != 0 && errno != EEXIST)
        {
            reason = systemReason (errno);
            return false;
        }

        if (slash == std::string::npos)
            return true;
    }
}

} // namespace zela::align
