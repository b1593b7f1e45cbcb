#pragma once

#include "TextPair.h"

/** Every text of the plug-in window, in English and in Spanish. */
namespace texts
{
// Pushed into the components when the language changes.
inline constexpr TextPair samplesUnit { "samples", "muestras" };
inline constexpr TextPair msUnit { "ms", "ms" };
inline constexpr TextPair cmUnit { "cm", "cm" };
inline constexpr TextPair polarityCaption { "\xc3\x98  POLARITY", "\xc3\x98  POLARIDAD" };
inline constexpr TextPair phaseCaption { "PHASE", "FASE" };
inline constexpr TextPair phaseTip { "Turns the track's phase with an all-pass at the frequency beside it, after the delay and polarity",
                                     "Gira la fase de la pista con un pasa-todo en la frecuencia de al lado, tras el retardo y la polaridad" };
inline constexpr TextPair hertzUnit { "Hz", "Hz" };
inline constexpr TextPair phaseFrequencyTip { "Phase frequency. Drag up or down (Shift = fine). Double-click to type.",
                                              "Frecuencia de la fase. Arrastra arriba o abajo (Shift = fino). Doble clic para escribir." };
inline constexpr TextPair undoCaption { "undo", "deshacer" };
inline constexpr TextPair bandAll { "ALL", "TODO" };
inline constexpr TextPair bandLows { "LOWS (< 250 Hz)", "GRAVES (< 250 Hz)" };
inline constexpr TextPair bandMidsHighs { "MIDS-HIGHS (> 250 Hz)", "MEDIOS-AGUDOS (> 250 Hz)" };
inline constexpr TextPair bandTip { "Which frequencies ALIGN looks at. For kick in/out, LOWS usually works best.",
                                    "En qu\xc3\xa9 frecuencias mira ALINEAR. En bombo dentro/fuera suele ir mejor GRAVES." };
inline constexpr TextPair trackCaption { "TRACK", "PISTA" };
inline constexpr TextPair sumCaption { "SUM", "SUMA" };
inline constexpr TextPair originalCaption { "ORIGINAL", "ORIGINAL" };
inline constexpr TextPair correctedCaption { "CORRECTED", "CORREGIDO" };
inline constexpr TextPair languageCaption { "EN", "ES" };
inline constexpr TextPair languageTip { "Language: English (click for Spanish)", "Idioma: espa\xc3\xb1ol (pulsa para ingl\xc3\xa9s)" };
inline constexpr TextPair tipsTip { "Turns the tips on or off", "Enciende o apaga las ayudas" };
inline constexpr TextPair aboutTip { "About ZELA", "Acerca de ZELA" };
inline constexpr TextPair valueFieldTip { "Drag up or down (Shift = fine). Double-click to type.",
                                          "Arrastra arriba o abajo (Shift = fino). Doble clic para escribir." };
inline constexpr TextPair alignTip { "With the song playing: listens for about 2 s and sets delay and polarity",
                                     "Con la canci\xc3\xb3n sonando: escucha unos 2 s y fija retardo y polaridad" };

// Set by the poll.
inline constexpr TextPair alignCaption { "ALIGN", "ALINEAR" };
inline constexpr TextPair cancelCaption { "CANCEL", "CANCELAR" };

// Painted.
inline constexpr TextPair name { "ZELA", "ZELA" };
inline constexpr TextPair subtitle { "phase alignment", "alineaci\xc3\xb3n de fase" };
inline constexpr TextPair listeningToSum { "LISTENING TO THE SUM", "ESCUCHANDO LA SUMA" };
inline constexpr TextPair delayLabel { "DELAY", "RETARDO" };
inline constexpr TextPair bandLabel { "BAND", "BANDA" };
inline constexpr TextPair correlationLabel { "CORRELATION", "CORRELACI\xc3\x93N" };
inline constexpr TextPair scaleMinus { "\xe2\x88\x92" "1", "\xe2\x88\x92" "1" };
inline constexpr TextPair scaleZero { "0", "0" };
inline constexpr TextPair scalePlus { "+1", "+1" };
inline constexpr TextPair sumGainLabel { "SUM GAIN", "GANANCIA DE LA SUMA" };
inline constexpr TextPair decibels { " dB", " dB" };
inline constexpr TextPair noReading { "\xe2\x80\x94", "\xe2\x80\x94" };
inline constexpr TextPair sumGainCaption { "corrected vs. original", "corregido frente a original" };
inline constexpr TextPair connectHint { "Connect a reference to the sidechain and press play",
                                        "Conecta una referencia al sidechain y dale al play" };
inline constexpr TextPair listenLabel { "LISTEN", "ESCUCHA" };
inline constexpr TextPair abLabel { "A/B", "A/B" };

// The status line of the align panel.
inline constexpr TextPair listening { "Listening\xe2\x80\xa6 keep the song playing", "Escuchando\xe2\x80\xa6 deja sonar la canci\xc3\xb3n" };
inline constexpr TextPair noClearMatch { "No clear match: nothing was changed", "Sin coincidencia clara: no se ha cambiado nada" };
inline constexpr TextPair polarityInverted { "\xc3\x98 inverted", "\xc3\x98 invertida" };
inline constexpr TextPair polarityNormal { "\xc3\x98 normal", "\xc3\x98 normal" };
inline constexpr TextPair highConfidence { "high confidence", "fiabilidad alta" };
inline constexpr TextPair mediumConfidence { "medium confidence", "fiabilidad media" };
inline constexpr TextPair phaseResult { "phase", "fase" };
inline constexpr TextPair noReference { "No reference: route one to the sidechain or link a reference instance",
                                        "Sin referencia: env\xc3\xad" "ala al sidechain o enlaza una instancia de referencia" };
inline constexpr TextPair referenceLeft { "The reference left the group: nothing was changed",
                                          "La referencia dej\xc3\xb3 el grupo: no se ha cambiado nada" };

// The last line of a linked track's result: where its reference came from.
inline constexpr TextPair fromSidechain { "from sidechain", "del sidechain" };
inline constexpr TextPair fromGroup { "from group", "del grupo" };   // before the group's letter, then the reference's track

// The status line of a group's reference after ALIGN aligned its group.
inline constexpr TextPair oneTrackAligned { "1 track aligned", "1 pista alineada" };
inline constexpr TextPair tracksAligned { "tracks aligned", "pistas alineadas" };      // after a count
inline constexpr TextPair tracksWithoutMatch { "no clear match", "sin coincidencia clara" };   // after a count
inline constexpr TextPair trackLeftGroup { "A track left the group", "Una pista dej\xc3\xb3 el grupo" };
inline constexpr TextPair noTracksLinked { "No tracks linked to", "Ninguna pista enlazada a" };   // before the group's letter

// The link control in the header, its menu and its tips.
inline constexpr TextPair linkCaption { "LINK", "ENLACE" };
inline constexpr TextPair linkReferenceMark { "REF", "REF" };        // after the group's letter
inline constexpr TextPair linkInUse { "in use", "en uso" };           // after the reference's mark
inline constexpr TextPair linkOff { "Off", "Desactivado" };
inline constexpr TextPair linkGroupHeading { "Group", "Grupo" };      // before the group's letter
inline constexpr TextPair linkAsReference { "Reference", "Referencia" };
inline constexpr TextPair linkAsTrack { "Track", "Pista" };
inline constexpr TextPair linkOffTip { "Link: off. Click to make this the reference of a group A to D, or a track that aligns to one without a sidechain",
                                       "Enlace: desactivado. Pulsa para hacer de esta la referencia de un grupo de A a D, o una pista que se alinea con ella sin sidechain" };
inline constexpr TextPair linkReferenceTip { "Reference of its group: passes its track through, and its ALIGN aligns every track of the group",
                                             "Referencia de su grupo: deja pasar su pista, y su ALINEAR alinea todas las pistas del grupo" };
inline constexpr TextPair linkInUseTip { "Another instance is already this group's reference: this one waits, shares nothing, and takes over when it leaves",
                                         "Otra instancia ya es la referencia de este grupo: esta espera, no comparte nada y la releva cuando se vaya" };
inline constexpr TextPair linkTrackTip { "Track in its group: with the sidechain silent, ALIGN listens to the group's reference",
                                         "Pista de su grupo: con el sidechain en silencio, ALINEAR escucha la referencia del grupo" };
inline constexpr TextPair referencePassesThroughTip { "A reference passes its track through: this setting is kept and applies again when the role is dropped",
                                                      "Una referencia deja pasar su pista tal cual: este ajuste se conserva y vuelve a aplicarse al quitarle el papel" };
inline constexpr TextPair noReferenceInProcess { "No reference in this process", "No hay referencia en este proceso" };
inline constexpr TextPair listenNeedsSidechainTip { "LISTEN needs the reference on the sidechain: the link does not bring it here",
                                                    "ESCUCHA necesita la referencia en el sidechain: el enlace no la trae aqu\xc3\xad" };

// The About box.
inline constexpr TextPair aboutTitle { "ZELA 1.2.1", "ZELA 1.2.1" };
inline constexpr TextPair aboutBody {
    "ZELA lines up the timing and polarity of a track with the reference on its sidechain. "
    "Press ALIGN while the song plays: it listens for about two seconds, then sets the delay "
    "and the polarity, and the phase stage (PHASE) where a cabinet or a microphone turns the "
    "phase with frequency; undo puts back what was there before.\n\n"
    "The delay can also be set by hand, in samples, milliseconds or centimetres, and the phase "
    "stage's frequency in hertz. The correlation meter and the sum gain compare the corrected "
    "track with the original, A/B plays the original, and SUM adds the reference so that the sum "
    "can be judged by ear.",
    "ZELA alinea el tiempo y la polaridad de una pista con la referencia de su sidechain. "
    "Pulsa ALINEAR con la canci\xc3\xb3n sonando: escucha unos dos segundos y fija el retardo "
    "y la polaridad, y la etapa de fase (FASE) donde un altavoz o un micr\xc3\xb3" "fono gira la fase "
    "con la frecuencia; deshacer devuelve lo que hab\xc3\xad" "a antes.\n\n"
    "El retardo tambi\xc3\xa9n se ajusta a mano, en muestras, milisegundos o cent\xc3\xadmetros, "
    "y la frecuencia de la etapa de fase en hercios. El medidor de correlaci\xc3\xb3n y la ganancia "
    "de la suma comparan la pista corregida con la original, A/B hace sonar la original y SUMA "
    "a\xc3\xb1" "ade la referencia para juzgar la suma de o\xc3\xad" "do." };
} // namespace texts
