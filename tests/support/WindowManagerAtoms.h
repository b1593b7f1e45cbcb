#pragma once

/** JUCE 7.0.5 sends the atoms of a window manager's protocol (WM_STATE, _NET_WM_WINDOW_TYPE...)
    to the X server without checking that they exist, and a bare X server such as Xvfb knows
    none of them until a window manager registers them, so the first window aborts the process
    with BadAtom. This registers them through a connection of its own, kept open so that the
    server keeps them, and must run before the framework first talks to the display. A server
    that resets when its last client leaves forgets them again: run Xvfb with -noreset when test
    processes follow one another on it. Returns false when there is no display. */
bool registerWindowManagerAtoms();
