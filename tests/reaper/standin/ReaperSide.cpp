/*
 * Defines the 16-byte ids by which the host asks for the embedded view and recognises a query for
 * its extension.
 */
#include "ReaperSide.h"

namespace standin
{
const Steinberg::TUID embedInterfaceId = { '\x04', '\x9B', '\xF9', '\xE7', '\xBC', '\x74', '\xEA', '\xD0',
                                           '\xC4', '\x10', '\x1E', '\x86', '\x7F', '\x72', '\x59', '\x81' };

const Steinberg::TUID hostExtensionId = { '\x79', '\x65', '\x5E', '\x36', '\x77', '\xEE', '\x42', '\x67',
                                          '\xA5', '\x73', '\xFE', '\xF7', '\x49', '\x12', '\xC2', '\x7C' };
} // namespace standin
