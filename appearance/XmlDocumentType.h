#pragma once

#include <juce_core/juce_core.h>

/** True when an XML text declares a document type. The framework's parser expands DTD entities
    recursively, so an entity that refers to itself exhausts the stack: files this program reads
    never carry a DTD, and one that does is not handed to the parser. */
bool declaresDocumentType (const juce::String& xmlText);
