/*
 * Divides a panel's rectangle into places for the value box, caption, information lines and up to
 * three buttons. compute picks a mode from the shape, takes off a one-pixel frame, lays out the
 * parts and magnifies them when the panel exceeds its nominal size. Tall panels stack the parts;
 * strips and wide ones put the value box at the left and divide what remains. Parts are cut from a
 * shrinking rectangle, so the order of the cuts is the order on screen, and a part left out keeps
 * its empty rectangle.
 */
#include "PanelLayout.h"

namespace gratis
{
namespace
{
using Rect = juce::Rectangle<float>;

PanelMode modeFor (Rect bounds)
{
    // Height is tested first, so a low panel is a strip whatever its width. Above that, 90 by 60
    // is wide and 89 by 60 is tall.
    if (bounds.getHeight() < 40.0f)
        return PanelMode::strip;

    return bounds.getWidth() >= 1.5f * bounds.getHeight() ? PanelMode::wide : PanelMode::tall;
}

Rect inset (Rect area, float dx, float dy)
{
    return { area.getX() + dx, area.getY() + dy,
             std::max (area.getWidth() - 2.0f * dx, 0.0f), std::max (area.getHeight() - 2.0f * dy, 0.0f) };
}

// A rectangle of the given height, full width, centred vertically in r.
Rect centredVertically (Rect r, float height)
{
    return { r.getX(), r.getY() + (r.getHeight() - height) / 2.0f, r.getWidth(), height };
}

Rect scaledAbout (Rect r, juce::Point<float> origin, float factor)
{
    // An empty rectangle marks a part that is not shown and stays as it is.
    if (r.isEmpty())
        return r;

    // With origin 1 and factor 2, a part at x 5 and 40 wide moves to x 9 and becomes 80 wide.
    return { origin.x + (r.getX() - origin.x) * factor, origin.y + (r.getY() - origin.y) * factor,
             r.getWidth() * factor, r.getHeight() * factor };
}

void magnify (ViewLayout& layout, juce::Point<float> origin, float factor)
{
    // A rectangle added to the layout must be scaled here too, or it stays at its nominal place in
    // a magnified panel.
    for (auto* r : { &layout.valueBox, &layout.caption, &layout.infoLine1, &layout.infoLine2 })
        *r = scaledAbout (*r, origin, factor);

    for (auto& button : layout.buttons)
        button = scaledAbout (button, origin, factor);

    layout.zoom = factor;
}

// Heights of the parts of a tall panel: roomy from an inner height of 120 on.
struct TallRows
{
    bool roomy;
    // caption is limited to the inner height, while nominalCaption keeps the full figure for the
    // centring sum.
    float caption, line1, line2, button, nominalCaption;
};

TallRows tallRows (float innerHeight, bool secondLine)
{
    if (innerHeight >= 120.0f)
        return { true, std::min (innerHeight, 14.0f), 16.0f, secondLine ? 14.0f : 0.0f, 18.0f, 14.0f };

    return { false, std::min (innerHeight, 11.0f), 13.0f, 0.0f, 14.0f, 11.0f };
}
} // namespace

PanelLayout::PanelLayout (const ViewSpec& descriptionIn, NominalWidth nominalWidthIn)
    : description (descriptionIn),
      nominalWidth (std::move (nominalWidthIn)),
      buttonCount (juce::jlimit (0, 3, descriptionIn.buttonCount))
{
}

ViewLayout PanelLayout::compute (Rect bounds) const
{
    const auto mode = modeFor (bounds);
    const auto area = inset (bounds, 1.0f, 1.0f);

    // Nominal sizes are 240 by 64 for wide and 110 across for tall; strips are never magnified. A
    // wide panel of 482 by 130 has 480 by 128 inside the frame, which gives factor 2. Smaller
    // panels are laid out at their real size, not shrunk.
    const auto factor = mode == PanelMode::wide ? std::min (area.getWidth() / 240.0f, area.getHeight() / 64.0f)
                      : mode == PanelMode::tall ? area.getWidth() / 110.0f
                                                : 1.0f;
    if (factor <= 1.0f)
        return layOut (mode, area);

    // The mode chosen from the real bounds is passed on, so dividing the area cannot change it.
    // Roominess is judged after the division: a 222 by 222 panel is laid out as 110 by 110 and
    // comes out compact.
    auto layout = layOut (mode, area.withSize (area.getWidth() / factor, area.getHeight() / factor));
    magnify (layout, area.getPosition(), factor);
    return layout;
}

ViewLayout PanelLayout::layOut (PanelMode mode, Rect area) const
{
    ViewLayout layout;
    layout.mode = mode;

    if (mode == PanelMode::tall)
        layOutTall (layout, area);
    else
        layOutBeside (layout, area);

    return layout;
}

void PanelLayout::layOutTall (ViewLayout& layout, Rect area) const
{
    const auto inner = inset (area, 4.0f, 4.0f);
    const auto rows = tallRows (inner.getHeight(), description.secondLine);
    const auto n = rows.roomy ? buttonCount : std::min (buttonCount, 1);
    // Height reserved below the value: roomy, with one button and a second line, it is 21 + 14 +
    // 16 = 51.
    const auto needed = (rows.button + 3.0f) * (float) n + rows.line2 + rows.line1;

    layout.compact = ! rows.roomy;
    layout.caption = inner.withHeight (rows.caption);
    auto rest = inner.withTrimmedTop (rows.caption);

    if (! description.squareValue)
    {
        // The 16 is the compact caption's 11 plus the gaps of 2 and 3 around the value. With one
        // button, an inner height of 60 leaves 60 - 30 - 16 = 14.
        const auto valueHeight = rows.roomy ? 26.0f : juce::jlimit (12.0f, 20.0f, inner.getHeight() - needed - 16.0f);
        const auto total = rows.nominalCaption + 5.0f + valueHeight + needed;
        // Spare height is split evenly above and below. An inner height of 120 with parts
        // totalling 96 starts 12 lower; caption and rest must both move by this amount to stay
        // together.
        const auto offset = std::max ((inner.getHeight() - total) / 2.0f, 0.0f);

        layout.caption.translate (0.0f, offset);
        rest.removeFromTop (offset);
        rest.removeFromTop (2.0f);
        layout.valueBox = rest.removeFromTop (valueHeight);
        rest.removeFromTop (3.0f);
    }
    else
    {
        // The square takes the height the other parts leave, limited by the inner width, but never
        // less than 12.
        const auto side = std::max (std::min (rest.getHeight() - needed, inner.getWidth()), 12.0f);
        const auto slice = rest.removeFromTop (side);
        layout.valueBox = Rect (side, side).withCentre (slice.getCentre());
        layout.large = side >= 44.0f;
    }

    layout.infoLine1 = rest.removeFromTop (rows.line1);

    if (rows.line2 > 0.0f)
        layout.infoLine2 = rest.removeFromTop (rows.line2);

    const auto buttonWidth = std::min (inner.getWidth(), 70.0f);
    const auto buttonX = inner.getX() + (inner.getWidth() - buttonWidth) / 2.0f;

    for (int i = 0; i < n; ++i)
    {
        rest.removeFromTop (3.0f);
        const auto slice = rest.removeFromTop (rows.button);
        layout.buttons[(size_t) i] = { buttonX, slice.getCentreY() - rows.button / 2.0f, buttonWidth, rows.button };
    }
}

void PanelLayout::layOutBeside (ViewLayout& layout, Rect area) const
{
    const auto strip = layout.mode == PanelMode::strip;
    const auto inner = strip ? inset (area, 3.0f, 2.0f) : inset (area, 4.0f, 3.0f);
    const auto width = inner.getWidth();
    const auto height = inner.getHeight();
    // Room for the first button is set aside before the value box is sized, with nominalWidth
    // asked only if there is a button.
    const auto firstButton = buttonCount >= 1 ? std::max (nominalWidth (0), description.minButtonWidth) : 0.0f;

    layout.compact = strip;
    float valueWidth, valueHeight;

    if (! description.squareValue)
    {
        const auto cap = description.maxValueWidth > 0.0f ? description.maxValueWidth : (strip ? 64.0f : 76.0f);
        const auto share = std::min (description.valueWidthFraction * width, cap);
        // The minimum is applied last, so the box keeps 12 even when the panel has less to give.
        valueWidth = std::max (std::min (width - 6.0f - firstButton, share), 12.0f);
        valueHeight = std::min (strip ? 22.0f : 30.0f, height);
    }
    else
    {
        valueWidth = valueHeight = std::max (std::min (width - 6.0f - firstButton,
                                                       std::max (std::min (width * 0.4f, height), 12.0f)), 12.0f);
        layout.large = valueWidth >= 44.0f;
    }

    const auto taken = std::min (valueWidth, width);
    // A box wider than the inner area is centred over it: 12 in a width of 8 starts 2 to the left.
    layout.valueBox = { inner.getX() + (taken - valueWidth) / 2.0f, inner.getY() + (height - valueHeight) / 2.0f,
                        valueWidth, valueHeight };

    auto right = inner.withTrimmedLeft (taken);
    right.removeFromLeft (6.0f);

    // Too narrow for text or buttons, so the value box stands alone.
    if (right.getWidth() < 24.0f)
        return;

    if (strip)
        layOutStripRight (layout, right);
    else
        layOutWideRight (layout, right);
}

void PanelLayout::layOutStripRight (ViewLayout& layout, Rect right) const
{
    const auto minimum = description.minButtonWidth > 0.0f ? description.minButtonWidth : 32.0f;
    std::array<float, 3> widths {};
    float sum = 0.0f;
    int accepted = 0;

    for (; accepted < buttonCount; ++accepted)
    {
        const auto w = std::max (nominalWidth (accepted), minimum);

        // Buttons are accepted in order while 40 remains for the text. With 120 available and
        // buttons 32 wide, the first leaves 85, the second 50, and the third would leave 15 and is
        // refused.
        if (right.getWidth() - (w + sum + 3.0f) < 40.0f)
            break;

        widths[(size_t) accepted] = w;
        sum += w + 3.0f;
    }

    // If not even the first button fits beside the text, the text gets the upper half and the
    // buttons the lower, without a second line.
    if (buttonCount > 0 && accepted == 0)
    {
        layout.infoLine1 = right.removeFromTop (right.getHeight() / 2.0f);
        layOutButtonRow (layout, right, false);
        return;
    }

    auto buttonPart = right.removeFromRight (sum);

    for (int i = 0; i < accepted; ++i)
    {
        // sum holds one gap per button, placed before it, which also separates the first from the
        // text.
        buttonPart.removeFromLeft (3.0f);
        const auto slot = buttonPart.removeFromLeft (widths[(size_t) i]);
        layout.buttons[(size_t) i] = { slot.getX(), right.getY() + 2.0f,
                                       slot.getWidth(), std::max (right.getHeight() - 4.0f, 0.0f) };
    }

    if (description.secondLine)
    {
        layout.infoLine1 = right.removeFromTop (right.getHeight() / 2.0f);
        layout.infoLine2 = right;
    }
    else
    {
        layout.infoLine1 = right;
    }
}

void PanelLayout::layOutWideRight (ViewLayout& layout, Rect right) const
{
    const auto low = right.getHeight() < 50.0f;
    auto column = centredVertically (right, std::min (right.getHeight(), low ? 40.0f : 56.0f));
    const auto line1Height = low ? column.getHeight() / 2.0f : 20.0f;

    if (! low)
        layout.caption = column.removeFromTop (12.0f);

    layout.infoLine1 = column.removeFromTop (line1Height);

    if (! low)
        column.removeFromTop (3.0f);

    layOutButtonRow (layout, centredVertically (column, std::min (column.getHeight(), 20.0f)), true);
}

float PanelLayout::slotWidth (int count, Rect row) const
{
    // With a minimum width set, the slots take the first label's width whatever the count.
    // Otherwise they share the row: three in 150 get (150 - 6) / 3 = 48.
    if (description.minButtonWidth > 0.0f)
        return std::min (row.getWidth(), std::max (nominalWidth (0), description.minButtonWidth));

    return std::min ((row.getWidth() - 3.0f * (float) (count - 1)) / (float) count, 64.0f);
}

bool PanelLayout::labelsFit (int count, float slot) const
{
    for (int j = 0; j < count; ++j)
        if (nominalWidth (j) > slot + 0.01f)
            return false;

    return true;
}

void PanelLayout::layOutButtonRow (ViewLayout& layout, Rect row, bool secondLineFlag) const
{
    if (buttonCount == 0)
    {
        if (secondLineFlag)
            layout.infoLine2 = row;
        return;
    }

    const auto fixedWidth = description.minButtonWidth > 0.0f ? std::max (nominalWidth (0), description.minButtonWidth) : 0.0f;
    int count = 1;

    // Tries the largest count first and falls back to one button, which is placed even if its
    // label is too wide.
    for (int i = buttonCount; i >= 2; --i)
    {
        // A row of i slots has i - 1 gaps: two slots of 30 need 63.
        if (fixedWidth > 0.0f && (fixedWidth + 3.0f) * (float) i - 3.0f > row.getWidth())
            continue;

        if (labelsFit (i, slotWidth (i, row)))
        {
            count = i;
            break;
        }
    }

    const auto slot = slotWidth (count, row);

    for (int j = 0; j < count; ++j)
    {
        layout.buttons[(size_t) j] = row.removeFromLeft (slot);
        row.removeFromLeft (3.0f);
    }

    // The row now starts one gap after the last button, so the second line cannot touch it.
    if (secondLineFlag && description.secondLine && row.getWidth() >= 30.0f)
        layout.infoLine2 = row;
}
} // namespace gratis
