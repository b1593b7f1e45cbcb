#include "ShownName.h"

namespace zela::align
{
namespace
{
    /** The length of the valid UTF-8 sequence at position i, or 0 when the byte there starts none. */
    size_t validSequenceAt (const std::string& bytes, size_t i)
    {
        const auto byteAt = [&bytes] (size_t k) { return (unsigned char) bytes[k]; };
        const unsigned char lead = byteAt (i);

        if (lead < 0x80)
            return 1;

        const size_t length = lead >= 0xc2 && lead <= 0xdf ? 2 : lead >= 0xe0 && lead <= 0xef ? 3 : lead >= 0xf0 && lead <= 0xf4 ? 4 : 0;

        if (length == 0 || i + length > bytes.size())
            return 0;

        for (size_t k = 1; k < length; ++k)
            if ((byteAt (i + k) & 0xc0) != 0x80)
                return 0;

        // Overlong forms, UTF-16 surrogates and code points past U+10FFFF are not valid UTF-8.
        const unsigned char second = byteAt (i + 1);

        if ((lead == 0xe0 && second < 0xa0) || (lead == 0xed && second >= 0xa0) || (lead == 0xf0 && second < 0x90) || (lead == 0xf4 && second >= 0x90))
            return 0;

        return length;
    }

    template <typename Replacement>
    juce::String withInvalidBytesReplaced (const std::string& name, Replacement replacementFor)
    {
        std::string shown;

        for (size_t i = 0; i < name.size();)
        {
            if (const auto length = validSequenceAt (name, i); length > 0)
            {
                shown.append (name, i, length);
                i += length;
            }
            else
            {
                shown += replacementFor ((unsigned char) name[i]);
                ++i;
            }
        }

        return juce::String::fromUTF8 (shown.data(), (int) shown.size());
    }
}

juce::String shownInText (const std::string& name)
{
    return withInvalidBytesReplaced (name, [] (unsigned char byte)
    {
        return ("\\x" + juce::String::toHexString ((int) byte).paddedLeft ('0', 2)).toStdString();
    });
}

juce::String shownInJson (const std::string& name)
{
    return withInvalidBytesReplaced (name, [] (unsigned char) { return std::string ("\xef\xbf\xbd"); });
}

} // namespace zela::align
