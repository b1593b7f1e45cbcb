/*
 * Checks the palette's built-in state, the mapping from role index to named colour, and the
 * generation counter. The counter and currentPalette are shared by the whole process, so a test
 * that changes them compares with the value it found and puts the built-in theme back.
 */
#include "Palette.h"

#include <gtest/gtest.h>

// Kept first in the first source file: it needs a process in which nothing has loaded a theme
// yet (CTest runs every test in a process of its own).
TEST (PaletteStart, isTurquesaWithGenerationZeroBeforeAnyThemeIsLoaded)
{
    EXPECT_EQ (paletteGeneration.load(), 0);
    EXPECT_TRUE (currentPalette == turquesaPalette);
    EXPECT_EQ (currentPalette.fondo, juce::Colour (0xFF0C1112u));
    EXPECT_EQ (currentPalette.acento, juce::Colour (0xFF3CC8B4u));
    EXPECT_EQ (currentPalette.rotulos, currentPalette.secundario);
    EXPECT_EQ (aviso, juce::Colour (0xFFFF6A4Du));
}

TEST (Palette, rolesIndexTheNamedColoursInStorageOrder)
{
    const char* keys[numRoles] { "fondo", "panel", "placa", "acento", "destacado", "texto", "rotulos", "secundario" };
    Palette palette;

    for (int i = 0; i < numRoles; ++i)
    {
        const auto role = static_cast<RoleIndex> (i);
        // Each role gets its own index as colour, so role 3 must show up as 0xFF000003 in acento.
        // Reordering the fields or the enum alone breaks this.
        palette[role] = juce::Colour (static_cast<juce::uint32> (0xFF000000u + i));
        EXPECT_STREQ (roleKey (role), keys[i]);
    }

    EXPECT_EQ (palette.fondo.getARGB(), 0xFF000000u);
    EXPECT_EQ (palette.acento.getARGB(), 0xFF000003u);
    EXPECT_EQ (palette.secundario.getARGB(), 0xFF000007u);
    EXPECT_EQ (roleName (RoleIndex::rotulos, false), juce::String (juce::CharPointer_UTF8 ("R\xc3\xb3tulos")));
    EXPECT_EQ (roleName (RoleIndex::rotulos, true), "Labels");
    EXPECT_EQ (roleName (RoleIndex::placa, false), "Placas");
    EXPECT_EQ (roleName (RoleIndex::destacado, true), "Highlight");
}

TEST (Palette, replacingTheWholePaletteCountsOneGenerationEachTimeEvenWhenUnchanged)
{
    const auto before = paletteGeneration.load();
    auto other = turquesaPalette;
    other.acento = juce::Colour (0xFF112233u);

    replaceCurrentPalette (other);
    EXPECT_EQ (currentPalette.acento, juce::Colour (0xFF112233u));
    replaceCurrentPalette (turquesaPalette);
    replaceCurrentPalette (turquesaPalette);

    // Counted from the value found at the start. The third call replaces the palette with an equal
    // one and still counts, so the result is 3 and not 2.
    EXPECT_EQ (paletteGeneration.load(), before + 3);
    EXPECT_TRUE (currentPalette == turquesaPalette);
}
