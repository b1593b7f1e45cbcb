/*
 * Finds the marker by plain text search, so one inside a comment counts too.
 */
#include "XmlDocumentType.h"

bool declaresDocumentType (const juce::String& xmlText)
{
    return xmlText.containsIgnoreCase ("<!DOCTYPE");
}
