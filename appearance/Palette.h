#pragma once

#include "ColourRoles.h"

#include <juce_graphics/juce_graphics.h>

#include <atomic>

/** A whole colour theme: one colour per role. Theme colours are always opaque. */
struct Palette
{
    juce::Colour fondo, panel, placa, acento, destacado, texto, rotulos, secundario;

    /** The colour of a role, for code that walks the roles in order. */
    juce::Colour& operator[] (RoleIndex role);
    const juce::Colour& operator[] (RoleIndex role) const;

    bool operator== (const Palette& other) const;
    bool operator!= (const Palette& other) const { return ! operator== (other); }
};

/** The built-in theme, Turquesa. */
extern const Palette turquesaPalette;

/** The palette every view of every plug-in instance in the process draws with. Starts as
    Turquesa; read it at paint time, on the message thread. */
extern Palette currentPalette;

/** Incremented after each whole-palette replacement; views compare it with the value they last
    applied. 0 means no saved theme has been loaded in this process yet. */
extern std::atomic<int> paletteGeneration;

/** The fixed warning colour. It belongs to no theme. */
extern const juce::Colour aviso;

/** Replaces the whole current palette, then increments paletteGeneration so views refresh. */
void replaceCurrentPalette (const Palette& palette);
