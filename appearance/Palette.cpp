/*
 * Lets a palette's named colours be reached by role and holds the palette in force for the
 * process. replaceCurrentPalette swaps the colours and counts the swap, so a view can notice a new
 * theme by comparing one number.
 */
#include "Palette.h"

namespace
{
using Member = juce::Colour Palette::*;

// Pointers to members let operator[] turn a role number into a named field; their order has to
// match RoleIndex.
constexpr Member members[numRoles] { &Palette::fondo,     &Palette::panel, &Palette::placa,
                                     &Palette::acento,    &Palette::destacado,
                                     &Palette::texto,     &Palette::rotulos,
                                     &Palette::secundario };
} // namespace

juce::Colour& Palette::operator[] (RoleIndex role)
{
    return this->*members[roleNumber (role)];
}

const juce::Colour& Palette::operator[] (RoleIndex role) const
{
    return this->*members[roleNumber (role)];
}

bool Palette::operator== (const Palette& other) const
{
    for (auto role : allRoles)
        if ((*this)[role] != other[role])
            return false;

    return true;
}

// Defined before currentPalette: both are initialised in this order within this file.
const Palette turquesaPalette {
    juce::Colour (0xFF0C1112u), // fondo
    juce::Colour (0xFF131A1Bu), // panel
    juce::Colour (0xFF1F2A2Bu), // placa
    juce::Colour (0xFF3CC8B4u), // acento
    juce::Colour (0xFFD9C9A3u), // destacado
    juce::Colour (0xFFE9E4D8u), // texto
    juce::Colour (0xFF82908Fu), // rotulos
    juce::Colour (0xFF82908Fu)  // secundario
};

Palette currentPalette = turquesaPalette;

std::atomic<int> paletteGeneration { 0 };

const juce::Colour aviso (0xFFFF6A4Du);

void replaceCurrentPalette (const Palette& palette)
{
    // The colours go in before the count rises, so a view that reacts to the new number finds the
    // new palette.
    currentPalette = palette;
    ++paletteGeneration;
}
