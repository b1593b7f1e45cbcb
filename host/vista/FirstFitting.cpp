/*
 * Measures the alternatives in order, leaving out the last, which is the answer whenever the
 * others fail.
 */
#include "FirstFitting.h"

#include "Fonts.h"

namespace gratis
{
int firstFittingIndex (const juce::Font& font, float width, const juce::StringArray& alternatives)
{
    for (int i = 0; i < alternatives.size() - 1; ++i)
        if (textWidth (font, alternatives[i]) <= width)
            return i;

    return alternatives.size() - 1;
}
} // namespace gratis
