// The link control: the button in the align panel and its menu, and what a link changes
// elsewhere in the window (a reference's own controls dimmed, LISTEN's tip in a linked track).

#include "ZelaEditor.h"

#include "ButtonProperties.h"
#include "EditorLayout.h"
#include "EditorTexts.h"
#include "LinkMark.h"
#include "Palette.h"

namespace
{
using LinkRole = ZelaProcessor::LinkRole;
} // namespace

bool ZelaEditor::isWaitingReference() const
{
    return processor.isLinkReference() && ! processor.isPublishingReference();
}

juce::String ZelaEditor::linkCaption() const
{
    if (processor.getLinkGroup() == 0)
        return texts::linkCaption.text();

    const auto mark = linkMark (processor.getLinkGroup(), processor.isLinkReference());
    return isWaitingReference() ? mark + " " + texts::linkInUse.text() : mark;
}

juce::String ZelaEditor::linkTip() const
{
    if (isWaitingReference())
        return texts::linkInUseTip.text();

    if (processor.isLinkReference())
        return texts::linkReferenceTip.text();

    if (processor.isLinkedTrack())
        return (processor.hasGroupReference() ? texts::linkTrackTip : texts::noReferenceInProcess).text();

    return texts::linkOffTip.text();
}

juce::PopupMenu ZelaEditor::linkMenu()
{
    const auto group = processor.getLinkGroup();
    const auto role = processor.getLinkRole();
    const auto choose = [safe = juce::Component::SafePointer<ZelaEditor> (this)] (int newGroup, LinkRole newRole) {
        return [safe, newGroup, newRole] {
            if (safe != nullptr)
                safe->chooseLink (newGroup, newRole);
        };
    };

    juce::PopupMenu menu;
    menu.setLookAndFeel (&lookAndFeel);
    menu.addItem (texts::linkOff.text(), true, group == 0, choose (0, LinkRole::track));

    for (int g = 1; g <= zela::LinkRegistry::numGroups; ++g)
    {
        menu.addSectionHeader (texts::linkGroupHeading.text() + " " + groupLetter (g));

        for (const auto r : { LinkRole::reference, LinkRole::track })
            menu.addItem ((r == LinkRole::reference ? texts::linkAsReference : texts::linkAsTrack).text(), true,
                          group == g && role == r, choose (g, r));
    }

    return menu;
}

void ZelaEditor::showLinkMenu()
{
    linkMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (linkButton).withMinimumWidth (linkButton.getWidth()));
}

void ZelaEditor::chooseLink (int group, ZelaProcessor::LinkRole role)
{
    processor.setLink (group, role);
    timerCallback();
}

// Leaves every component alone when its value is already in place, so a steady state repaints nothing.
void ZelaEditor::syncLinkControls()
{
    linkButton.setButtonText (linkCaption());
    linkButton.setTooltip (linkTip());

    if (const auto waiting = processor.isLinkWaiting(); waiting != linkButton.getProperties().contains (ui::colourProperty))
    {
        if (waiting)
            ui::setCaptionColour (linkButton, aviso);
        else
            linkButton.getProperties().remove (ui::colourProperty);

        linkButton.repaint();
    }

    const auto reference = processor.isLinkReference();

    if (reference != referenceRole)
    {
        referenceRole = reference;
        applyTrackControlTips();
    }

    for (auto* control : trackControls())
    {
        control->setEnabled (! reference);

        if (control != &phaseFrequencyField) // whose opacity also follows the phase stage
            control->setAlpha (layout::alphaFor (! reference));
    }

    const auto listenTip = processor.isLinkedTrack() && ! processor.isReferencePresent() ? texts::listenNeedsSidechainTip.text()
                                                                                         : juce::String();
    trackButton.setTooltip (listenTip);
    sumButton.setTooltip (listenTip);
}

// A reference's own controls tell why they wait; otherwise each has its usual tip.
void ZelaEditor::applyTrackControlTips()
{
    const auto tip = [this] (const TextPair& usual) {
        return referenceRole ? texts::referencePassesThroughTip.text() : juce::String (usual.text());
    };
    const TextPair none { "", "" };

    for (auto* field : { &samplesField, &msField, &cmField })
        field->setTooltip (tip (texts::valueFieldTip));

    phaseFrequencyField.setTooltip (tip (texts::phaseFrequencyTip));
    phaseButton.setTooltip (tip (texts::phaseTip));

    for (auto* button : { &polarityButton, &originalButton, &correctedButton })
        button->setTooltip (tip (none));
}

std::vector<juce::Component*> ZelaEditor::trackControls()
{
    return { &samplesField, &msField, &cmField, &polarityButton, &phaseButton, &phaseFrequencyField, &originalButton,
             &correctedButton };
}
