/*
 * Switches the window from English to Spanish and back with its language button and compares
 * complete lists of texts. componentTexts() and expectedSpanish() depend on one fixed order, so a
 * control added to one needs its entries at the same place in the other. Labels that are painted
 * rather than held by a component are checked through pixels of two snapshots.
 */
#include "WindowTest.h"

#include "ImageChecks.h"
#include "PointerDriver.h"

namespace
{
// Every text the window keeps inside its components, in one list.
std::vector<juce::String> componentTexts (const ZelaEditorInspector& w)
{
    std::vector<juce::String> all;

    // Two entries for each button, caption and then tooltip, 18 in all before the fields begin.
    for (auto* button : { &w.polarityButton(), &w.phaseButton(), &w.alignButton(), &w.undoButton(), &w.languageButton(),
                          &w.trackButton(), &w.sumButton(), &w.originalButton(), &w.correctedButton() })
        all.insert (all.end(), { button->getButtonText(), button->getTooltip() });

    // Three entries for each field: unit, tooltip, shown value.
    for (auto* field : { &w.samplesField(), &w.msField(), &w.cmField(), &w.phaseFrequencyField() })
        all.insert (all.end(), { field->unitText, field->getTooltip(), field->getText() });

    for (int i = 0; i < w.bandBox().getNumItems(); ++i)
        all.push_back (w.bandBox().getItemText (i));

    all.insert (all.end(), { w.bandBox().getTooltip(), w.tipsButton().getTooltip(), w.aboutZone().getTooltip() });
    return all;
}

std::vector<juce::String> expectedSpanish()
{
    // Accented letters are written as UTF-8 bytes, which juce::String would not accept from a
    // plain char pointer.
    const auto utf8 = [] (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); };
    const auto fieldTip = utf8 ("Arrastra arriba o abajo (Shift = fino). Doble clic para escribir.");

    // Follows the order of componentTexts(); an empty entry is a button without a tooltip. The
    // numbers come from the delay and frequency that the test sets.
    return { utf8 ("\xc3\x98  POLARIDAD"), "",
             "FASE", "Gira la fase de la pista con un pasa-todo en la frecuencia de al lado, tras el retardo y la polaridad",
             "ALINEAR",
             utf8 ("Con la canci\xc3\xb3n sonando: escucha unos 2 s y fija retardo y polaridad"),
             "deshacer", "", "ES", utf8 ("Idioma: espa\xc3\xb1ol (pulsa para ingl\xc3\xa9s)"), "PISTA", "", "SUMA", "",
             "ORIGINAL", "", "CORREGIDO", "",
             "muestras", fieldTip, "+48,00", "ms", fieldTip, "+1,000", "cm", fieldTip, "+34,3",
             "Hz", "Frecuencia de la fase. Arrastra arriba o abajo (Shift = fino). Doble clic para escribir.", "1234",
             "TODO", "GRAVES (< 250 Hz)", "MEDIOS-AGUDOS (> 250 Hz)",
             utf8 ("En qu\xc3\xa9 frecuencias mira ALINEAR. En bombo dentro/fuera suele ir mejor GRAVES."),
             "Enciende o apaga las ayudas", "Acerca de ZELA" };
}
} // namespace

TEST_F (WindowTest, theLanguageButtonSwitchesEveryTextAndKeepsTheBand)
{
    // 1 ms shows as 48 samples and 34.3 cm, so the three delay fields all carry a decimal
    // separator that must change with the language.
    processor().setParameterFromPlain ("delay", 1.0f);
    processor().setParameterFromPlain ("phaseFreq", 1234.0f);
    processor().setBand (2);
    openWindow();
    auto w = window();
    const auto englishTexts = componentTexts (w);
    ASSERT_EQ (w.languageButton().getButtonText(), "EN");
    // Index 20 is the samples field's value: 18 button entries, then its unit and its tooltip.
    EXPECT_EQ (englishTexts[20], "+48.00");
    const auto englishPicture = editor->createComponentSnapshot (editor->getLocalBounds());

    PointerDriver (*editor, w.body()).click (w.languageButton().getBounds().getCentre().toFloat());

    EXPECT_FALSE (settings.isEnglish());
    // The default of -1 tells a missing entry from a stored 0.
    EXPECT_EQ (settings.openFile()->getIntValue ("lang", -1), 0);
    EXPECT_EQ (componentTexts (w), expectedSpanish());
    // Item ids are the band plus one, since a JUCE combo box keeps 0 for "nothing selected".
    EXPECT_EQ (w.bandBox().getSelectedId(), 3);
    EXPECT_EQ (processor().getBand(), 2);

    // Painted labels follow too: "DELAY" becomes the longer "RETARDO".
    const auto spanishPicture = editor->createComponentSnapshot (editor->getLocalBounds());
    const juce::Rectangle<int> afterDelay { 60, 52, 40, 16 };
    // This strip lies just past the end of "DELAY" but under the last letters of "RETARDO": pure
    // background in the English picture, clearly something else in the Spanish one.
    EXPECT_TRUE (near (mostDifferentPixel (englishPicture, afterDelay, currentPalette.fondo), currentPalette.fondo, 0));
    EXPECT_FALSE (near (mostDifferentPixel (spanishPicture, afterDelay, currentPalette.fondo), currentPalette.fondo, 20));

    PointerDriver (*editor, w.body()).click (w.languageButton().getBounds().getCentre().toFloat());
    // The list taken at the start serves as the expected English, so a round trip must lose
    // nothing.
    EXPECT_EQ (componentTexts (w), englishTexts);
}
