#include "ZelaEditor.h"

#include "BinaryData.h"
#include "ButtonProperties.h"
#include "EditorLayout.h"
#include "Fonts.h"
#include "NumberFormat.h"
#include "Palette.h"
#include "SettingsStore.h"

namespace
{
constexpr int pollIntervalMs = 33;
constexpr int tipDelayMs = 600;
constexpr double centimetresPerMs = 34.3; // sound travels 343 m/s
constexpr int listenGroup = 2, abGroup = 3;

// The user's saved theme becomes the palette before anything of the window takes its colours.
ZelaProcessor& loadSavedThemeFor (ZelaProcessor& processor)
{
    settings.loadSavedTheme();
    return processor;
}

std::unique_ptr<juce::Drawable> parseEmblem()
{
    return juce::Drawable::createFromImageData (BinaryData::emblema_pequeno_svg, BinaryData::emblema_pequeno_svgSize);
}

void makeSelfToggling (juce::Button& button, int radioGroup = 0)
{
    button.setClickingTogglesState (true);
    button.setRadioGroupId (radioGroup);
}
} // namespace

ZelaEditor::ZelaEditor (ZelaProcessor& p)
    : juce::AudioProcessorEditor (loadSavedThemeFor (p)),
      processor (p),
      tipsWindow (this, tipDelayMs),
      tipsButton ("?"),
      body (*this)
{
    tipsWindow.tipsEnabled = [] { return settings.tipsEnabled(); };
    aboutZone.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setLookAndFeel (&lookAndFeel);
    emblem = parseEmblem();
    addAndMakeVisible (body);

    configureDelayField (samplesField, [this] { return processor.getWorkingSampleRate() / 1000.0; }, 2);
    configureDelayField (msField, [] { return 1.0; }, 3);
    configureDelayField (cmField, [] { return centimetresPerMs; }, 1);
    configurePhaseField();

    configureButtons();
    addControlsToBody();
    updateTexts();
    applyStoredSize();

    timerCallback();
    startTimer (pollIntervalMs);
}

ZelaEditor::~ZelaEditor()
{
    setLookAndFeel (nullptr);
    themeWindow.reset(); // an open edit is neither saved nor cancelled
    themeEditor.reset();
    polarityAttachment.reset();
    phaseAttachment.reset();
}

void ZelaEditor::addValueField (ValueField& field, float fontHeight)
{
    field.setEditable (false, true, false);
    field.setJustificationType (juce::Justification::centredRight);
    field.setFont (boldFont (fontHeight));
    body.addAndMakeVisible (field);
}

// A delay field stores ms and shows them in its unit.
void ZelaEditor::configureDelayField (ValueField& field, std::function<double()> unitsPerMs, int decimals)
{
    field.readValue = [this] { return (double) processor.parameters.getRawParameterValue (zela::ParameterIds::delay)->load(); };
    field.writeValue = [this] (double ms) { setDelayMs (ms); };
    field.onGesture = gestureOf (zela::ParameterIds::delay);
    field.formatValue = [unitsPerMs, decimals] (double ms) { return formatSigned (ms * unitsPerMs(), decimals); };
    field.toValue = [unitsPerMs] (double value) { return value / unitsPerMs(); };
    addValueField (field, 18.0f);
}

// The phase frequency field stores the parameter's 0..1 value, so that a drag moves evenly
// along the logarithmic range, and shows whole Hz.
void ZelaEditor::configurePhaseField()
{
    auto& frequency = parameter (zela::ParameterIds::phaseFreq);
    phaseFrequencyField.readValue = [&frequency] { return (double) frequency.getValue(); };
    phaseFrequencyField.writeValue = [&frequency] (double value) { frequency.setValueNotifyingHost ((float) value); };
    phaseFrequencyField.onGesture = gestureOf (zela::ParameterIds::phaseFreq);
    phaseFrequencyField.formatValue = [&frequency] (double value) {
        return formatNumber (frequency.convertFrom0to1 ((float) value), 0);
    };
    phaseFrequencyField.toValue = [&frequency] (double hertz) { return (double) frequency.convertTo0to1 ((float) hertz); };
    phaseFrequencyField.limits = { 0.0, 1.0 };
    phaseFrequencyField.unitWidth = 20;
    addValueField (phaseFrequencyField, 12.0f);
}

void ZelaEditor::configureButtons()
{
    makeSelfToggling (polarityButton);
    polarityAttachment = std::make_unique<juce::ButtonParameterAttachment> (parameter (zela::ParameterIds::polarity),
                                                                            polarityButton);
    makeSelfToggling (phaseButton);
    phaseAttachment = std::make_unique<juce::ButtonParameterAttachment> (parameter (zela::ParameterIds::phase), phaseButton);

    alignButton.onClick = [this] { toggleAlign(); };
    undoButton.onClick = [this] { undoAlignment(); };
    languageButton.onClick = [this] { toggleLanguage(); };
    linkButton.onClick = [this] { showLinkMenu(); };

    tipsButton.setComponentID (ui::tipsSwitchId);
    tipsButton.getProperties().set (ui::dotProperty, true);
    tipsButton.setToggleState (settings.tipsEnabled(), juce::dontSendNotification);
    tipsButton.onClick = [this] { toggleTips(); };

    bandBox.onChange = [this] {
        if (bandBox.getSelectedId() >= 1)
            processor.setBand (bandBox.getSelectedId() - 1);
    };

    makeSelfToggling (trackButton, listenGroup);
    makeSelfToggling (sumButton, listenGroup);
    makeSelfToggling (originalButton, abGroup);
    makeSelfToggling (correctedButton, abGroup);

    trackButton.onClick = [this] {
        if (trackButton.getToggleState())
            processor.setListenSum (false);
        repaint();
    };
    sumButton.onClick = [this] {
        processor.setListenSum (sumButton.getToggleState());
        repaint();
    };
    originalButton.onClick = [this] { if (originalButton.getToggleState()) selectOriginal (true); };
    correctedButton.onClick = [this] { if (correctedButton.getToggleState()) selectOriginal (false); };
    aboutZone.onClick = [this] { showAbout(); };
}

void ZelaEditor::addControlsToBody()
{
    for (auto* control : std::initializer_list<juce::Component*> { &aboutZone, &polarityButton, &phaseButton, &alignButton,
                                                                   &undoButton, &languageButton, &tipsButton, &trackButton,
                                                                   &sumButton, &originalButton, &correctedButton, &bandBox,
                                                                   &linkButton })
        body.addAndMakeVisible (control);

    // The Standalone has no timeline to pair instances by, so it cannot link.
    linkButton.setVisible (processor.wrapperType != juce::AudioProcessor::wrapperType_Standalone);
}

// The remembered size is read before the resize limits and the first size overwrite it.
void ZelaEditor::applyStoredSize()
{
    const auto [storedWidth, storedHeight] = processor.getEditorSize();

    setResizable (true, true);
    setResizeLimits (layout::minWidth, layout::minHeight, layout::maxWidth, layout::maxHeight);
    getConstrainer()->setFixedAspectRatio (layout::aspectRatio);
    setSize (layout::canvasWidth, layout::canvasHeight);

    if (storedWidth <= 0 || storedHeight <= 0)
        return;

    const auto height = juce::roundToInt (storedWidth / layout::aspectRatio);

    const auto within = [] (int value, int low, int high) { return low <= value && value <= high; };

    if (within (storedWidth, layout::minWidth, layout::maxWidth) && within (height, layout::minHeight, layout::maxHeight))
        setSize (storedWidth, height);
}

void ZelaEditor::resized()
{
    constexpr int largestStoredSize = 20000;
    const auto width = getWidth();
    const auto height = getHeight();

    if (width > 0 && width <= largestStoredSize && height > 0 && height <= largestStoredSize)
        processor.setEditorSize (width, height);

    body.setBounds (0, 0, layout::canvasWidth, layout::canvasHeight);
    body.setTransform (juce::AffineTransform::scale ((float) width / (float) layout::canvasWidth));

    tipsButton.setBounds (520, 9, 28, 26);
    languageButton.setBounds (482, 9, 34, 26);
    aboutZone.setBounds (layout::headerArea.withWidth (106));

    auto delay = layout::delayArea.withTrimmedTop (22);
    for (auto* field : { &samplesField, &msField, &cmField })
    {
        field->setBounds (delay.removeFromTop (32));
        delay.removeFromTop (6);
    }
    delay.removeFromTop (8);
    polarityButton.setBounds (delay.removeFromTop (30));
    delay.removeFromTop (2);
    auto phaseRow = delay.removeFromTop (20);
    phaseButton.setBounds (phaseRow.removeFromLeft (88));
    phaseRow.removeFromLeft (4);
    phaseFrequencyField.setBounds (phaseRow);

    auto align = layout::alignArea;
    alignButton.setBounds (align.removeFromTop (46));
    align.removeFromTop (34);
    bandBox.setBounds (align.removeFromTop (26));
    undoButton.setBounds (layout::alignArea.getRight() - 70, layout::alignArea.getBottom() - 22, 70, 22);
    linkButton.setBounds (layout::alignArea.getX(), layout::alignArea.getBottom() - 22, 100, 22);

    auto footer = layout::footerArea.reduced (12, 9);
    footer.removeFromLeft (64);
    trackButton.setBounds (footer.removeFromLeft (70));
    footer.removeFromLeft (4);
    sumButton.setBounds (footer.removeFromLeft (70));
    correctedButton.setBounds (footer.removeFromRight (100));
    footer.removeFromRight (4);
    originalButton.setBounds (footer.removeFromRight (90));
}

juce::RangedAudioParameter& ZelaEditor::parameter (const char* id) const
{
    return *processor.parameters.getParameter (id);
}

std::function<void (bool)> ZelaEditor::gestureOf (const char* id) const
{
    return [&changed = parameter (id)] (bool begin) { begin ? changed.beginChangeGesture() : changed.endChangeGesture(); };
}

void ZelaEditor::setDelayMs (double ms)
{
    auto& delay = parameter (zela::ParameterIds::delay);
    delay.setValueNotifyingHost (delay.convertTo0to1 ((float) ms));
}

void ZelaEditor::selectOriginal (bool original)
{
    auto& parameterOriginal = parameter (zela::ParameterIds::original);
    parameterOriginal.beginChangeGesture();
    parameterOriginal.setValueNotifyingHost (original ? 1.0f : 0.0f);
    parameterOriginal.endChangeGesture();
}

void ZelaEditor::refreshTheme()
{
    seenPaletteGeneration = paletteGeneration.load();
    lookAndFeel.applyPaletteColours();
    sendLookAndFeelChange();
    repaint();
}
