#pragma once

namespace zela::test
{

/** Delivers the message thread's pending messages (async updates, timers) for about `milliseconds`.
    Call it from the test's thread, which is JUCE's message thread in the JUCE tests. */
void pumpMessages (int milliseconds);

} // namespace zela::test
