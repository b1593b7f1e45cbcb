#pragma once

#include <map>
#include <optional>
#include <string>

/** Sets or unsets environment variables for the life of the object, then puts back what was there. */
class ScopedEnvironment
{
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment();

    ScopedEnvironment (const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator= (const ScopedEnvironment&) = delete;

    /** Sets the variable; an empty value unsets it. */
    void set (const std::string& name, const std::string& value);

private:
    std::map<std::string, std::optional<std::string>> saved;
};
