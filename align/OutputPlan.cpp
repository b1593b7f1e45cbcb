#include "OutputPlan.h"

#include "CreateFolders.h"
#include "OpenedFile.h"
#include "ShownName.h"
#include "TemporaryOutput.h"

#include <algorithm>
#include <sys/stat.h>

namespace zela::align
{
namespace
{
    std::string fileNameOf (const std::string& path)
    {
        const auto slash = path.rfind ('/');
        return slash == std::string::npos ? path : path.substr (slash + 1);
    }

    juce::String quoted (const std::string& path)
    {
        return "'" + shownInText (path) + "'";
    }

    /** Whether a file can be created in the folder: one is created there and removed again. */
    bool canCreateIn (const std::string& folder, juce::String& reason)
    {
        return TemporaryOutput::create (folder + "/", reason) != nullptr;
    }
} // namespace

OutputPlan planOutputs (const std::string& writeDir, const std::vector<std::string>& tracks, const std::vector<FileIdentity>& inputs)
{
    OutputPlan plan;
    struct stat info {};
    const bool folderExists = ::stat (writeDir.c_str(), &info) == 0;

    if (folderExists && ! S_ISDIR (info.st_mode))
    {
        plan.errors.add ("the write directory " + quoted (writeDir) + " is a file");
        return plan;
    }

    for (const auto& track : tracks)
    {
        const auto destination = writeDir + "/" + fileNameOf (track);

        if (::stat (destination.c_str(), &info) == 0)
        {
            if (std::find (inputs.begin(), inputs.end(), FileIdentity { info.st_dev, info.st_ino }) != inputs.end())
                plan.errors.add ("refusing to write into " + quoted (writeDir) + ": " + quoted (destination) + " is an input file");
            else if (S_ISDIR (info.st_mode))
                plan.errors.add ("cannot write " + quoted (destination) + ": it is a folder");
        }

        if (std::find (plan.destinations.begin(), plan.destinations.end(), destination) != plan.destinations.end())
            plan.errors.add ("two tracks would both be written to " + quoted (destination));

        plan.destinations.push_back (destination);
    }

    juce::String reason;

    if (plan.errors.isEmpty() && ! createFolders (writeDir, reason))
        plan.errors.add ("cannot create the write directory " + quoted (writeDir) + ": " + reason);
    else if (plan.errors.isEmpty() && ! canCreateIn (writeDir, reason))
        plan.errors.add ("cannot write into " + quoted (writeDir) + ": " + reason);

    return plan;
}

} // namespace zela::align
