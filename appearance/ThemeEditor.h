#pragma once

#include "Theme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class SettingsStore;

namespace ui::tema
{
/**
    The theme editor: eight colour swatches, each opening a live colour picker, a name field and
    the buttons SAVE, CANCEL and FOLDER on a panel that can be dragged inside the component.

    Editing is live: a picked colour goes into the process-wide palette at once, without stepping
    paletteGeneration, and onChange tells the owner to repaint. SAVE writes the colours as a theme
    file in the themes folder and makes it the active theme; CANCEL restores the saved theme. Both
    end with onDone, after which the owner may delete the editor. Message thread only.
*/
class Editor : public juce::Component
{
public:
    class Swatch;
    class LivePicker;

    /** Starts from the current palette and the active theme file's name; the store gives the
        language and the theme operations. Set onChange and onDone before showing it. */
    explicit Editor (SettingsStore& store);
    ~Editor() override;

    /** Called after each live colour change. */
    std::function<void()> onChange;

    /** Called once editing is finished: after a successful save or a cancel. */
    std::function<void()> onDone;

    /** Changes the colour of one role (0 to 7; anything else is ignored) with live preview. The
        colour is made opaque. */
    void setRoleColour (int role, juce::Colour colour);

    /** Opens the live colour picker for one role's swatch in a call-out box of its own. */
    void openPicker (int role);

    /** Saves the working colours under the typed name (cleaned; the default name when nothing is
        left) as a theme file, replacing one of that name, and makes it the active theme. When
        that fails, shows the failure box, keeps editing and returns false. */
    bool save();

    /** Restores the saved theme, dropping every live change, and finishes editing. */
    void cancel();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

    /** Only the panel takes the mouse; the rest of the component lets clicks through. */
    bool hitTest (int x, int y) override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::Rectangle<int> panelBounds() const;
    void finish();

    juce::Point<int> panelShift, dragStart;
    SettingsStore* settings;
    Theme working;
    std::array<std::unique_ptr<Swatch>, numRoles> swatches;
    juce::TextEditor nameField;
    juce::TextButton saveButton, cancelButton, folderButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
} // namespace ui::tema
