#pragma once

#include <juce_core/juce_core.h>

/** The eight colour roles of a palette, numbered in their storage order (memory, theme files,
    theme editor). */
enum class RoleIndex : int
{
    fondo = 0,
    panel,
    placa,
    acento,
    destacado,
    texto,
    rotulos,
    secundario
};

/** How many roles a palette has. */
constexpr int numRoles = 8;

/** Every role, in storage order. */
constexpr RoleIndex allRoles[numRoles] { RoleIndex::fondo,     RoleIndex::panel, RoleIndex::placa,
                                         RoleIndex::acento,    RoleIndex::destacado,
                                         RoleIndex::texto,     RoleIndex::rotulos,
                                         RoleIndex::secundario };

/** The role's position in storage order, 0 to numRoles - 1. */
size_t roleNumber (RoleIndex role);

/** The role's key: the attribute name that holds its colour in a theme file ("fondo", "panel"...). */
const char* roleKey (RoleIndex role);

/** The role's caption for users, in English or in Spanish ("Rótulos" / "Labels"). */
juce::String roleName (RoleIndex role, bool english);
