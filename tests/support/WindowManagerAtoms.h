#pragma once

/** JUCE 7.0.5 sends the atoms of a window manager's protocol (WM_STATE, _NET_WM_WINDOW_TYPE...)
    to the X server without checking that they exist, and a bare X server such as Xvfb knows
    none of them until a window manager registers them, so the first window aborts the process
    with BadAtom. This registers them through a connection of its own, kept open so that the
    server keeps them, and must run before the framework first talks to the display. A server
    that resets when its last client leaves forgets them again: run Xvfb with -noreset when test
    processes follow one another on it. Returns false when there is no display. */
bool registerWindowManagerAtoms();

/** A plug-in leaves X error handling to its host, and JUCE installs its own handler only in a
    standalone application, so in a test program Xlib's default handler ends the process on any
    error. Test processes share one X server, and a window of another test can vanish while the
    framework queries it (BadWindow). This installs a handler that ignores errors, as JUCE's own
    does; it runs before main with the atoms' registration. */
void ignoreXErrors();
