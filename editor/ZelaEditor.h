#pragma once

#include "ClickZone.h"
#include "ThemeEditor.h"
#include "TipsWindow.h"
#include "TurquesaLookAndFeel.h"
#include "ValueField.h"
#include "VentanaTema.h"
#include "ZelaProcessor.h"

/**
    The plug-in window. Its controls live on one content component, the body, which always has
    the 560 x 300 logical layout and is scaled uniformly to the window. The window never hears
    from the processor: every 33 ms it reads what the processor publishes and repaints the parts
    that can change. Message thread only.
*/
class ZelaEditor : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    explicit ZelaEditor (ZelaProcessor&);
    ~ZelaEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Brings the window in line with the processor, the settings and the palette. Runs every
        33 ms, and right after a user action so that the window answers at once. */
    void timerCallback() override;

    /** Paints the body: panels, labels, progress, status, meter and readouts. */
    void paintBody (juce::Graphics&);

    /** Puts the language in force into every caption, tooltip, item and unit, then polls. */
    void updateTexts();

    /** Repaints the window in the current palette; the hook for a theme that has just changed
        and for each live colour of the theme editor. */
    void refreshTheme();

    /** Opens a new theme editor in its own window beside this one, replacing any open one. */
    void openThemeEditor();

    /** Deletes the theme window and the theme editor, then refreshes; the editor's onDone. */
    void closeThemeEditor();

    /** Sets "delay" (ms) with host notification, snapped and clamped by the parameter; the
        caller brackets it with a gesture. */
    void setDelayMs (double ms);

    /** The status line of the align panel for the processor's current align state. */
    juce::String resultMessage() const;

    /** Opens the About box, from which the theme menu is reached. */
    void showAbout();

private:
    /** The content component: paints through the editor and holds its controls. */
    class Body : public juce::Component
    {
    public:
        explicit Body (ZelaEditor& ownerToUse) : owner (ownerToUse) {}
        void paint (juce::Graphics& g) override { owner.paintBody (g); }

    private:
        ZelaEditor& owner;
    };

    friend struct ZelaEditorInspector; // lets the tests reach the controls

    void addValueField (ValueField&, float fontHeight);
    void configureDelayField (ValueField&, std::function<double()> unitsPerMs, int decimals);
    void configurePhaseField();
    void configureButtons();
    void addControlsToBody();
    void applyStoredSize();

    void syncAlignControls();
    void syncPhaseRow();
    void syncLinkControls();
    void applyTrackControlTips();
    std::vector<juce::Component*> trackControls();
    bool isWaitingReference() const;
    juce::String withListenedReference (const juce::String& message) const;
    juce::String linkCaption() const;
    juce::String linkTip() const;
    juce::PopupMenu linkMenu();
    void showLinkMenu();
    void chooseLink (int group, ZelaProcessor::LinkRole);
    void toggleAlign();
    void undoAlignment();
    void toggleLanguage();
    void toggleTips();
    void selectOriginal (bool original);

    void paintHeader (juce::Graphics&);
    void paintAlignPanel (juce::Graphics&, float dim);
    void paintMeter (juce::Graphics&, float dim);
    void paintSumGain (juce::Graphics&, float dim);
    void paintFooter (juce::Graphics&);

    juce::RangedAudioParameter& parameter (const char* id) const;
    std::function<void (bool)> gestureOf (const char* id) const;

    ZelaProcessor& processor;
    ui::TurquesaLookAndFeel lookAndFeel;
    ui::TipsWindow tipsWindow;
    juce::TextButton tipsButton;
    ui::ClickZone aboutZone;
    std::unique_ptr<juce::Drawable> emblem;
    Body body;
    ValueField samplesField, msField, cmField, phaseFrequencyField;
    juce::TextButton polarityButton, phaseButton, alignButton, undoButton, languageButton, linkButton;
    juce::ComboBox bandBox;
    juce::TextButton trackButton, sumButton;
    juce::TextButton originalButton, correctedButton;
    std::unique_ptr<juce::ButtonParameterAttachment> polarityAttachment, phaseAttachment;
    bool live = false;
    bool referenceRole = false; // the link's role as the track controls last showed it
    std::unique_ptr<ui::tema::Editor> themeEditor;
    std::unique_ptr<fam::VentanaTema> themeWindow;
    int seenPaletteGeneration = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZelaEditor)
};
