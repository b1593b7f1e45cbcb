#pragma once

namespace standin
{
/** Holds the left Shift key down on the X server, through the XTest extension, for its lifetime:
    what a user holding Shift looks like to every client of the display. */
class HeldShift
{
public:
    HeldShift();
    ~HeldShift();

    HeldShift (const HeldShift&) = delete;
    HeldShift& operator= (const HeldShift&) = delete;

private:
    static void press (bool down);
};
} // namespace standin
