#include "ScopedEnvironment.h"

#include <cstdlib>

namespace
{
void setVariable (const std::string& name, const std::optional<std::string>& value)
{
    if (value.has_value())
        ::setenv (name.c_str(), value->c_str(), 1);
    else
        ::unsetenv (name.c_str());
}
} // namespace

ScopedEnvironment::~ScopedEnvironment()
{
    for (const auto& [name, value] : saved)
        setVariable (name, value);
}

void ScopedEnvironment::set (const std::string& name, const std::string& value)
{
    if (saved.count (name) == 0)
    {
        const auto* old = std::getenv (name.c_str());
        saved[name] = old != nullptr ? std::optional<std::string> (old) : std::nullopt;
    }

    setVariable (name, value.empty() ? std::nullopt : std::optional<std::string> (value));
}
