// The align panel's actions and its status line.

#include "ZelaEditor.h"

#include "AlignResultText.h"
#include "EditorTexts.h"

void ZelaEditor::toggleAlign()
{
    if (processor.getAlignState() == zela::AlignState::listening)
        processor.cancelAlign();
    else
        processor.startAlign();

    timerCallback();
}

void ZelaEditor::undoAlignment()
{
    processor.undoAlign();
    timerCallback();
}

juce::String ZelaEditor::resultMessage() const
{
    const auto state = processor.getAlignState();

    if (processor.isLinkReference() && (state == zela::AlignState::applied || state == zela::AlignState::noClearMatch))
    {
        const auto outcome = processor.getGroupOutcome();
        return groupOutcomeText (outcome.aligned, outcome.noClearMatch, outcome.left, processor.getLinkGroup());
    }

    const auto result = processor.getLastAlignResult();

    switch (state)
    {
        case zela::AlignState::listening:    return texts::listening.text();
        case zela::AlignState::noClearMatch: return withListenedReference (noMatchText (result.reason));
        case zela::AlignState::applied:      return withListenedReference (alignResultText (result, processor.getWorkingSampleRate()));
        case zela::AlignState::idle:         break;
    }

    return {};
}

// A linked track's result ends with where its reference came from; a listen that had none, or
// lost it, says so itself.
juce::String ZelaEditor::withListenedReference (const juce::String& message) const
{
    const auto reason = processor.getLastAlignResult().reason;
    const auto source = processor.getListenedReference();
    const auto linked = processor.isLinkedTrack() || source.group != 0;

    if (! linked || reason == zela::NoMatchReason::noReference || reason == zela::NoMatchReason::referenceLeft)
        return message;

    return message + "\n" + listenedReferenceText (source.group, source.trackName);
}
