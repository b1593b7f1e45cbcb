/*
 * Looks up a role's file key and captions in tables laid out in RoleIndex order. Both lookups get
 * their index from roleNumber, which keeps it inside the tables.
 */
#include "ColourRoles.h"

namespace
{
constexpr const char* keys[numRoles] { "fondo", "panel", "placa", "acento",
                                       "destacado", "texto", "rotulos", "secundario" };

constexpr const char* spanishNames[numRoles] { "Fondo", "Panel", "Placas", "Acento",
                                               "Destacado", "Texto", "R\xc3\xb3tulos", "Secundario" };

constexpr const char* englishNames[numRoles] { "Background", "Panel", "Plates", "Accent",
                                               "Highlight", "Text", "Labels", "Secondary" };
} // namespace

size_t roleNumber (RoleIndex role)
{
    const auto index = static_cast<int> (role);
    jassert (index >= 0 && index < numRoles);
    // The assertion above does nothing in release builds, so a value such as 9 is brought down to
    // 7 here.
    return static_cast<size_t> (juce::jlimit (0, numRoles - 1, index));
}

const char* roleKey (RoleIndex role)
{
    return keys[roleNumber (role)];
}

juce::String roleName (RoleIndex role, bool english)
{
    const auto index = roleNumber (role);
    // The accented Spanish caption is stored as UTF-8 bytes and needs fromUTF8.
    return english ? juce::String (englishNames[index])
                   : juce::String::fromUTF8 (spanishNames[index]);
}
