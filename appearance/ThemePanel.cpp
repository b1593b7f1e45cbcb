/*
 * Places the theme editor's panel, one axis at a time, by adding the drag shift to a home position
 * and clamping the sum.
 */
#include "ThemePanel.h"

namespace
{
constexpr int homeInset = 10;

// Where the panel's home puts its start along one axis, before the shift.
int homeStart (int editorExtent, int panelExtent)
{
    // With an editor 800 wide and a panel of 440 this is 780 - 430 = 350, so the panel ends at
    // 790.
    return juce::jmax (editorExtent - 2 * homeInset, 0) - (panelExtent - homeInset);
}

int panelStart (int editorExtent, int shift, int panelExtent)
{
    // An editor smaller than the panel makes the upper limit 0, which pins the panel's start
    // there.
    return juce::jlimit (0, juce::jmax (editorExtent - panelExtent, 0), homeStart (editorExtent, panelExtent) + shift);
}
} // namespace

juce::Rectangle<int> themePanelBounds (juce::Point<int> editorSize, juce::Point<int> shift)
{
    return { panelStart (editorSize.x, shift.x, themePanelWidth), panelStart (editorSize.y, shift.y, themePanelHeight),
             juce::jmin (editorSize.x, themePanelWidth), juce::jmin (editorSize.y, themePanelHeight) };
}

juce::Point<int> effectivePanelShift (juce::Point<int> editorSize, juce::Point<int> shift)
{
    // In that 800-wide editor a shift of 100 is clamped to start 360, so 10 comes back.
    const auto panel = themePanelBounds (editorSize, shift);
    return { panel.getX() - homeStart (editorSize.x, themePanelWidth),
             panel.getY() - homeStart (editorSize.y, themePanelHeight) };
}
