// The theme editor's panel: geometry, painting and dragging.

#include "ThemeEditor.h"

#include "Fonts.h"
#include "Palette.h"
#include "SettingsStore.h"
#include "ThemeEditorTexts.h"
#include "ThemePanel.h"
#include "ThemeSwatch.h"

namespace
{
constexpr float cornerRadius = 6.0f;
constexpr int swatchesPerColumn = 4;
constexpr auto labelJustification = juce::Justification::centredLeft;
} // namespace

namespace ui::tema
{
juce::Rectangle<int> Editor::panelBounds() const
{
    // An editor smaller than the panel gets a panel cut to the editor's size, so the width and
    // height here can be less than the full ones.
    return themePanelBounds ({ getWidth(), getHeight() }, panelShift);
}

void Editor::resized()
{
    const auto panel = panelBounds();
    const auto x = panel.getX(), y = panel.getY();

    // The roles fill two columns downwards: i / 4 picks the column and i % 4 the row. Role 5 lands
    // in column 1, row 1, at x + 230, y + 86.
    for (int i = 0; i < numRoles; ++i)
        swatches[static_cast<size_t> (i)]->setBounds (x + 20 + (i / swatchesPerColumn) * 210,
                                                      y + 50 + (i % swatchesPerColumn) * 36, 44, 26);

    nameField.setBounds (x + 100, y + 206, 320, 24);

    // The buttons are measured back from the right and bottom edges. In a panel 440 wide they
    // start at 156, 246 and 336, which leaves 6 pixels between them and 20 at the right.
    const auto buttonY = panel.getBottom() - 44;
    folderButton.setBounds (panel.getRight() - 284, buttonY, 84, 26);
    cancelButton.setBounds (panel.getRight() - 194, buttonY, 84, 26);
    saveButton.setBounds (panel.getRight() - 104, buttonY, 84, 26);
}

void Editor::paint (juce::Graphics& g)
{
    const auto& palette = currentPalette;
    const auto english = settings->isEnglish();
    const auto panel = panelBounds();
    const auto x = panel.getX(), y = panel.getY();

    g.setColour (palette.panel);
    g.fillRoundedRectangle (panel.toFloat(), cornerRadius);
    g.setColour (palette.placa);
    // The half-pixel inset puts the one-pixel line on pixel centres, inside the filled panel.
    g.drawRoundedRectangle ({ (float) x + 0.5f, (float) y + 0.5f, (float) juce::jmax (panel.getWidth() - 1, 0),
                              (float) juce::jmax (panel.getHeight() - 1, 0) },
                            cornerRadius, 1.0f);

    g.setColour (palette.texto);
    g.setFont (boldFont (15.0f));
    g.drawText (themeEditorTexts::title.text (english), x + 20, y + 14, 300, 20, labelJustification, true);

    g.setColour (palette.rotulos);
    g.setFont (boldFont (11.0f));

    for (int i = 0; i < numRoles; ++i)
    {
        // Each label is placed from its swatch's bounds, so resized must already have run for the
        // current shift.
        const auto swatch = swatches[static_cast<size_t> (i)]->getBounds();
        g.drawText (roleName (allRoles[static_cast<size_t> (i)], english), swatch.getRight() + 10, swatch.getY(), 140,
                    swatch.getHeight(), labelJustification, true);
    }

    g.drawText (themeEditorTexts::nameLabel.text (english), x + 20, y + 206, 80, 24, labelJustification, true);
    g.setFont (boldFont (10.0f));
    g.drawText (themeEditorTexts::note.text (english), x + 100, y + 232, 320, 16, labelJustification, true);
}

bool Editor::hitTest (int x, int y)
{
    return panelBounds().contains (x, y);
}

// A drag starts from where the panel is: a shift that an earlier drag pushed past the edges
// would otherwise hold the panel still until the mouse had made up the difference.
void Editor::mouseDown (const juce::MouseEvent&)
{
    dragStart = effectivePanelShift ({ getWidth(), getHeight() }, panelShift);
}

void Editor::mouseDrag (const juce::MouseEvent& event)
{
    // The offset is the whole way from the press, not the step since the last event, so it is
    // added to dragStart and not to panelShift.
    const auto moved = event.position - event.mouseDownPosition;
    panelShift = dragStart + juce::Point<int> (juce::roundToInt (moved.x), juce::roundToInt (moved.y));
    // A drag moves the panel without changing the component's size, so the framework would not
    // call resized by itself and the swatches, name field and buttons would stay behind.
    resized();
    repaint();
}
} // namespace ui::tema
