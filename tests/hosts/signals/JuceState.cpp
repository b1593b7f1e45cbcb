/*
 * Packs state XML into a byte container (magic number, length, text, closing zero) and spells it
 * as text, one character for every six bits, behind the byte count and a dot.
 */
#include "JuceState.h"

#include <cstdint>
#include <vector>

namespace zela::hosts
{
    namespace
    {
        // Indexed by the six-bit value: 0 is '.', 1 is 'A', 63 is '+'.
        constexpr char alphabet[] = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
        constexpr std::uint32_t binaryXmlMagic = 0x21324356;

        void appendLittleEndian (std::vector<std::uint8_t>& bytes, std::uint32_t value)
        {
            for (int i = 0; i < 4; ++i)
                bytes.push_back (static_cast<std::uint8_t> (value >> (8 * i)));
        }

        /** Six bits from the given bit on, least significant bit first, as JUCE reads them. */
        unsigned sixBitsAt (const std::vector<std::uint8_t>& bytes, std::size_t bit)
        {
            // Bits past the end count as zero, which fills up the last character.
            unsigned value = 0;
            for (std::size_t i = 0; i < 6; ++i)
            {
                const auto at = bit + i;
                if (at / 8 < bytes.size() && ((bytes[at / 8] >> (at % 8)) & 1) != 0)
                    value |= 1u << i;
            }
            return value;
        }
    }

    std::string juceStateString (const std::string& stateXml)
    {
        std::vector<std::uint8_t> bytes;
        appendLittleEndian (bytes, binaryXmlMagic);
        // The length includes the closing zero byte.
        appendLittleEndian (bytes, static_cast<std::uint32_t> (stateXml.size() + 1));
        bytes.insert (bytes.end(), stateXml.begin(), stateXml.end());
        bytes.push_back (0);

        // The count covers the whole container: 10 characters of XML make 4 + 4 + 10 + 1 = 19
        // bytes, so "19." and 26 characters follow for the 152 bits.
        auto text = std::to_string (bytes.size()) + ".";
        for (std::size_t bit = 0; bit < bytes.size() * 8; bit += 6)
            text += alphabet[sixBitsAt (bytes, bit)];
        return text;
    }
}
