#pragma once

#include <juce_core/juce_core.h>

/** The eight colour attributes of the Turquesa theme, as a theme file writes them. */
inline juce::String turquesaAttributes()
{
    return "fondo=\"#0c1112\" panel=\"#131a1b\" placa=\"#1f2a2b\" acento=\"#3cc8b4\" "
           "destacado=\"#d9c9a3\" texto=\"#e9e4d8\" rotulos=\"#82908f\" secundario=\"#82908f\"";
}

/** A theme document with the given root attributes (the root element name may be changed). */
inline juce::String themeDocument (const juce::String& attributes, const juce::String& rootName = "OCTEMA")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + rootName + " version=\"1\" " + attributes + "/>\n";
}

/** A valid theme whose accent is the given six hexadecimal digits, named by "nombre". */
inline juce::String themeWithAccent (const juce::String& digits, const juce::String& name = "Prueba")
{
    return themeDocument ("nombre=\"" + name + "\" "
                          + turquesaAttributes().replace ("acento=\"#3cc8b4\"", "acento=\"#" + digits + "\""));
}
