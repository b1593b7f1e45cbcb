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

    switch (state)
    {
        case zela::AlignState::listening:    return texts::listening.text();
        case zela::AlignState::noClearMatch: return texts::noClearMatch.text();
        case zela::AlignState::applied:      return alignResultText (processor.getLastAlignResult(), processor.getWorkingSampleRate());
        case zela::AlignState::idle:         break;
    }

    return {};
}
