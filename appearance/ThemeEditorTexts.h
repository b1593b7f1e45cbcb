/*
 * Supplies the theme editor's wording as compile-time pairs, English first and Spanish second,
 * from which the painting code picks with text (english). The note spells out the path that
 * themesFolder builds, so the two have to change together.
 */
#pragma once

#include "TextPair.h"

/** The texts of the theme editor and of its save-failure box. */
namespace themeEditorTexts
{
inline constexpr TextPair title { "CUSTOM THEME", "TEMA PROPIO" };
inline constexpr TextPair nameLabel { "NAME", "NOMBRE" };
inline constexpr TextPair note { "Saved in Documents/Orvalcanto/Temas", "Se guarda en Documentos/Orvalcanto/Temas" };
inline constexpr TextPair saveCaption { "SAVE", "GUARDAR" };
inline constexpr TextPair cancelCaption { "CANCEL", "CANCELAR" };
inline constexpr TextPair folderCaption { "FOLDER", "CARPETA" };
inline constexpr TextPair defaultName { "My theme", "Mi tema" };
inline constexpr TextPair failureTitle { "Theme", "Tema" };
inline constexpr TextPair failureMessage { "The theme could not be saved.", "No se pudo guardar el tema." };
} // namespace themeEditorTexts
