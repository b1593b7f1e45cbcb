// A stand-in for REAPER: it loads the built ZELA.vst3 through its module entry points, sets up
// instances on a fake track with REAPER's host extension, asks the controller for the panel
// view and drives it with REAPER's messages.

#include "DrawInfoRecord.h"
#include "PluginInstance.h"
#include "StandInBitmap.h"
#include "HeldShift.h"
#include "NamedCase.h"
#include "XDisplay.h"
#include "TemporaryUserFolders.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace
{
using namespace standin;
namespace msg = standin::messages;

// Colours of the built-in theme the panel is drawn with.
constexpr std::uint32_t fondo = 0xFF0C1112u;
constexpr std::uint32_t placa = 0xFF1F2A2Bu;

// The parameters in the order the plug-in lists them.
enum Parameter { delay, polarity, original };

// Normalised values of the delay (-10 .. +10 ms).
constexpr double zeroDelay = 0.5;
// The range spans 20 ms, so one millisecond is 1 / 20 of it.
constexpr double oneMillisecond = 0.05;

//==============================================================================
// The process's user folders and the loaded plug-in, shared by every test.
class StandInProcess : public ::testing::Environment
{
public:
    // Usable only after SetUp has loaded the module; fixtures are built later than that, so their
    // members may call it.
    static PluginModule& module() { return *loaded; }

    void SetUp() override
    {
        // The display and the user folders are prepared before the module is loaded, so that
        // plug-in code running at load time already finds them.
        hostDisplay();
        folders = std::make_unique<TemporaryUserFolders>();
        const auto* bundle = std::getenv ("ZELA_VST3");
        // A fatal failure here keeps googletest from running the tests, so none of them meets a
        // null module.
        ASSERT_NE (bundle, nullptr) << "ZELA_VST3 names the built bundle";
        loaded = std::make_unique<PluginModule> (bundle);
    }

    void TearDown() override
    {
        // Reverse order of SetUp: the plug-in is unloaded while its user folders still exist.
        loaded.reset();
        folders.reset();
    }

private:
    static inline std::unique_ptr<PluginModule> loaded;
    std::unique_ptr<TemporaryUserFolders> folders;
};

// Initialising this constant registers the environment before the tests are run. Googletest owns
// the object and deletes it.
const auto* const environment = ::testing::AddGlobalTestEnvironment (new StandInProcess);

// The fake effect reads the instance's parameters at the moment it is asked, so later changes are
// seen. It keeps a reference, so the instance must be alive whenever the track is queried.
FakeEffect effectFor (PluginInstance& instance, const std::string& identity)
{
    return { identity, [&instance] (int k) { return instance.parameter (k); } };
}

// In a 200 x 60 panel at 100 %: the value box is (5, 15, 100, 30), the polarity button starts
// at (111, 39) and is at least 30 x 17, and below the value box is empty space.
constexpr int valueX = 55, valueY = 30;
// Inside the button's guaranteed area, x 111 to 141 and y 39 to 56, so the point hits whatever the
// font makes of the label's width. The empty point below lies under the value box, which ends at y
// 45.
constexpr int buttonX = 125, buttonY = 47;
constexpr int emptyX = 50, emptyY = 52;

//==============================================================================
class StandInReaper : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The editor is opened before the view is asked for. ReaEQ takes index 0 of the chain, so
        // the tests expect ZELA at index 1.
        zela.openEditor (frame);
        view = zela.queryEmbeddedView();
        ASSERT_NE (view, nullptr);
        track.chain = { { "VST3: ReaEQ (Cockos)" }, effectFor (zela, "VST3: ZELA (Orvalcanto)") };
    }

    // The record is a local copy and its address is valid only during the call. The view takes the
    // bitmap, if there is one, before the record, hence the swapped order of the arguments.
    std::intptr_t send (int message, DrawInfoRecord record, std::intptr_t parameter2 = 0)
    {
        return view->message (message, parameter2, record.address());
    }

    // The bitmap travels as an integer, so it is first cast to the Bitmap base: the base's address
    // is what the view reads back, and it may differ from the address of the whole object.
    std::intptr_t paint (StandInBitmap& bitmap, DrawInfoRecord record = {})
    {
        record.size (bitmap.width(), bitmap.height());
        return send (msg::paint, record, reinterpret_cast<std::intptr_t> (static_cast<Bitmap*> (&bitmap)));
    }

    // Mouse messages in a 200 x 60 panel painted at 100 %.
    std::intptr_t mouse (int message, int x, int y, int wheel = 0)
    {
        // The mouse record below carries no size, so one paint goes ahead of the first mouse
        // message to give the view its 200 x 60 layout. If that paint fails, the next message
        // tries again.
        if (! painted)
        {
            StandInBitmap bitmap (200, 60, 200);
            painted = paint (bitmap) == 1;
        }

        return send (message, DrawInfoRecord().mouse (x, y).wheel (wheel));
    }

    // Runs one whole drag of press, single move and release at a fixed x. Moving up, to a smaller
    // y, raises the delay.
    double delayAfterDrag (int fromY, int toY)
    {
        mouse (msg::buttonDown, valueX, fromY);
        mouse (msg::mouseMove, valueX, toY);
        mouse (msg::buttonUp, valueX, toY);
        return zela.parameter (delay);
    }

    Steinberg::Vst::ParamID idOf (Parameter p) { return zela.parameterId (p); }

    // The order matters: the context points to the track, and the instance is built from the
    // context and the gesture log. Declared last of these, the instance is also destroyed first,
    // while they still exist.
    EditorFrame frame;
    FakeTrack track;
    HostContext context { &track };
    GestureLog gestures;
    PluginInstance zela { StandInProcess::module(), context, gestures };
    EmbedInterface* view = nullptr;
    bool painted = false;
};

//==============================================================================
TEST_F (StandInReaper, ControllerAnswersTheEmbeddingIdInThePlatformsByteOrder)
{
    // The same identifier in Windows (COM) byte order: what a view declared from those bytes would answer.
    const Steinberg::TUID windowsOrder = { '\xE7', '\xF9', '\x9B', '\x04', '\x74', '\xBC', '\xD0', '\xEA',
                                           '\xC4', '\x10', '\x1E', '\x86', '\x7F', '\x72', '\x59', '\x81' };

    EXPECT_EQ (zela.queryController (embedInterfaceId), Steinberg::kResultOk);
    EXPECT_NE (zela.queryController (windowsOrder), Steinberg::kResultOk);
}

TEST_F (StandInReaper, ViewAnswersOnlyItsOwnInterface)
{
    void* object = nullptr;
    EXPECT_EQ (view->queryInterface (embedInterfaceId, &object), Steinberg::kResultOk);
    EXPECT_EQ (object, view);

    // The pointer still holds the view from the query above, so the null check shows that a
    // refusal clears it.
    EXPECT_EQ (view->queryInterface (Steinberg::FUnknown::iid, &object), static_cast<Steinberg::tresult> (0x80004002u));
    EXPECT_EQ (object, nullptr);

    // The pair leaves the reference count as it was.
    const auto count = view->addRef();
    EXPECT_EQ (view->release(), count - 1);
}

TEST_F (StandInReaper, AnswersSupportAndSizeHintsAndIgnoresUnknownMessages)
{
    EXPECT_EQ (view->message (msg::supported, 0, 0), 1);

    // A valid record goes along, so the 0 comes from the message number and not from a missing
    // record, which gives 0 as well further down.
    for (const int unknown : { 0x0001, 0x0010, 0x0100, 0x0204, 0x020B, -1 })
        EXPECT_EQ (send (unknown, {}), 0) << unknown;

    std::array<std::int32_t, 10> hints;
    // The filler shows which entries the view writes: the four that still hold -7 afterwards were
    // left alone.
    hints.fill (-7);
    ASSERT_EQ (view->message (msg::sizeHints, 0, reinterpret_cast<std::intptr_t> (hints.data())), 1);
    EXPECT_EQ (hints, (std::array<std::int32_t, 10> { 0x30000, 0x8000, -7, -7, -7, -7, 40, 20, 400, 200 }));

    EXPECT_EQ (view->message (msg::sizeHints, 0, 0), 0);
    EXPECT_EQ (view->message (msg::destroyed, 0, 0), 0);

    for (const int mouseMessage : { msg::mouseMove, msg::buttonDown, msg::buttonUp, msg::doubleClick, msg::wheel })
        EXPECT_EQ (view->message (mouseMessage, 0, 0), 0) << "no record";

    EXPECT_TRUE (track.shown.empty());
}

//==============================================================================
struct ScaleCase : NamedCase
{
    // A scale or dpi of 256 stands for 100 % and 0 for not given. The bitmap's advisory scale wins
    // over the record's dpi: 512 with dpi 256 draws at 512 / 256 = 2. The row span counts pixels
    // and may exceed the width.
    int width, height, rowSpan;
    bool flipped;
    int advisoryScale, dpi;
    float scale;
};

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class PanelScales : public StandInReaper, public ::testing::WithParamInterface<ScaleCase> {};

// Every case shows the same 200 x 60 logical panel: the value plate at logical (7, 22), the
// background above it at (7, 8), the border on the left edge.
TEST_P (PanelScales, PaintsTheSamePanelAtEveryScale)
{
    const auto& c = GetParam();
    StandInBitmap bitmap (c.width, c.height, c.rowSpan, c.flipped, c.advisoryScale);
    // Cleared to a value that is none of the theme colours, so a match below can only come from
    // the paint.
    bitmap.fill (0);

    ASSERT_EQ (paint (bitmap, DrawInfoRecord().dpi (c.dpi)), 1);
    EXPECT_TRUE (bitmap.outsideUntouched());

    // Turns logical coordinates into bitmap pixels, cutting off fractions: (7, 22) at 1.5 is pixel
    // (10, 33).
    const auto at = [&] (float x, float y) { return bitmap.pixel ((int) (x * c.scale), (int) (y * c.scale)); };
    EXPECT_EQ (at (7, 22), placa);
    EXPECT_EQ (at (7, 8), fondo);
    EXPECT_NE (at (0, 30), fondo);

    // The picture is written for a person to look at; no test compares it.
    bitmap.writePng (std::string (ZELA_REVIEW_IMAGE_DIR) + "/reaper-" + c.name + ".png");
}

// Each size is 200 x 60 times the scale, so the logical panel stays the same. The last case has
// rows of 317 pixels for a width of 300, which leaves 17 at the end of each row that the paint
// must not touch.
INSTANTIATE_TEST_SUITE_P (StandInReaper, PanelScales, ::testing::Values (
    ScaleCase { { "dpi256" }, 200, 60, 200, false, 0, 256, 1.0f },
    ScaleCase { { "noScale" }, 200, 60, 200, false, 0, 0, 1.0f },
    ScaleCase { { "dpi384" }, 300, 90, 300, false, 0, 384, 1.5f },
    ScaleCase { { "dpi384Flipped" }, 300, 90, 300, true, 0, 384, 1.5f },
    ScaleCase { { "advisory512OverDpi256" }, 400, 120, 400, false, 512, 256, 2.0f },
    ScaleCase { { "advisory384WideRows" }, 300, 90, 317, true, 384, 0, 1.5f }), byName);

TEST_F (StandInReaper, FlippedBitmapGetsTheFirstRowLast)
{
    StandInBitmap upright (200, 60, 200), flipped (200, 60, 200, true);
    ASSERT_EQ (paint (upright), 1);
    ASSERT_EQ (paint (flipped), 1);

    // Here pixel() takes picture coordinates for both bitmaps, so equal values mean the same
    // picture whatever the storage order.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ (upright.pixel (x, y), flipped.pixel (x, y)) << x << ", " << y;

    // In storage the flipped picture's top row is the last one.
    EXPECT_EQ (flipped.bits()[59 * 200 + 100], upright.bits()[100]);
}

TEST_F (StandInReaper, OptionalPaintWithNothingChangedDrawsNothing)
{
    StandInBitmap bitmap (200, 60, 200);
    ASSERT_EQ (paint (bitmap), 1);
    // An optional paint may be skipped and answers 0 when the picture is up to date; an ordinary
    // one draws regardless.
    EXPECT_EQ (paint (bitmap, DrawInfoRecord().optionalPaint (true)), 0);
    EXPECT_EQ (paint (bitmap), 1);

    // A changed parameter makes the next optional paint draw. That paint uses the change up, so
    // the one after it is skipped again.
    zela.setParameter (delay, 0.7);
    EXPECT_EQ (paint (bitmap, DrawInfoRecord().optionalPaint (true)), 1);
    EXPECT_EQ (paint (bitmap, DrawInfoRecord().optionalPaint (true)), 0);
}

//==============================================================================
TEST_F (StandInReaper, DragMovesTheDelayInOneGesture)
{
    // Up 40 of 200 pixels is 0.2 of the range.
    EXPECT_NEAR (delayAfterDrag (valueY, valueY - 40), zeroDelay + 0.2, 1e-6);  // 200 pixels sweep the range
    EXPECT_EQ (gestures.count ('b', idOf (delay)), 1);
    EXPECT_EQ (gestures.count ('e', idOf (delay)), 1);
    EXPECT_TRUE (gestures.balanced (idOf (delay)));
    EXPECT_NEAR (gestures.lastValue (idOf (delay)), zeroDelay + 0.2, 1e-6);

    // A second drag, from 0.7 down by 500 / 200 = 2.5 ranges, stops at the lower end.
    EXPECT_NEAR (delayAfterDrag (valueY, valueY + 500), 0.0, 1e-9) << "clamped at the bottom";
}

TEST_F (StandInReaper, ShiftDragMovesTenTimesFinerWithoutAJump)
{
    {
        const HeldShift shift;
        // Half the range in pixels, divided by ten for Shift: 100 / 200 / 10 = 0.05.
        EXPECT_NEAR (delayAfterDrag (valueY, valueY - 100), zeroDelay + 0.05, 1e-6);
    }

    // Back to the middle, so the second drag's numbers start from 0.5 again.
    zela.setParameter (delay, zeroDelay);
    mouse (msg::buttonDown, valueX, valueY);
    mouse (msg::mouseMove, valueX, valueY - 40);
    EXPECT_NEAR (zela.parameter (delay), zeroDelay + 0.2, 1e-6);

    {
        const HeldShift shift;  // pressed mid-drag: continues from here, ten times finer
        mouse (msg::mouseMove, valueX, valueY - 40);
        EXPECT_NEAR (zela.parameter (delay), zeroDelay + 0.2, 1e-6);
        // Twenty more pixels at fine speed: 20 / 200 / 10 = 0.01.
        mouse (msg::mouseMove, valueX, valueY - 60);
        EXPECT_NEAR (zela.parameter (delay), zeroDelay + 0.21, 1e-6);
    }

    // The first move after Shift changes only sets a new starting point, so these 10 pixels are
    // not applied. Without that the value would jump; the next 10 pixels add 10 / 200 = 0.05.
    mouse (msg::mouseMove, valueX, valueY - 70);  // released: normal speed from here on
    EXPECT_NEAR (zela.parameter (delay), zeroDelay + 0.21, 1e-6);
    mouse (msg::mouseMove, valueX, valueY - 80);
    EXPECT_NEAR (zela.parameter (delay), zeroDelay + 0.26, 1e-6);
    EXPECT_EQ (mouse (msg::buttonUp, valueX, valueY - 80), handledRedraw);
    // One gesture per drag: pressing or releasing Shift on the way does not split it.
    EXPECT_EQ (gestures.count ('b', idOf (delay)), 2);
    EXPECT_TRUE (gestures.balanced (idOf (delay)));
}

TEST_F (StandInReaper, ReleaseOrDestroyEndsTheDragOnce)
{
    EXPECT_EQ (mouse (msg::mouseMove, valueX, valueY), 0) << "no drag open";
    EXPECT_EQ (mouse (msg::buttonUp, valueX, valueY), 0);

    EXPECT_EQ (mouse (msg::buttonDown, valueX, valueY), handledRedraw);
    // Answers 0 but still closes the open gesture, so the host is not left with an edit that never
    // ends. The later release and move then find no drag.
    EXPECT_EQ (view->message (msg::destroyed, 0, 0), 0);
    EXPECT_EQ (mouse (msg::buttonUp, valueX, valueY), 0) << "already ended";
    EXPECT_EQ (mouse (msg::mouseMove, valueX, valueY - 20), 0);

    EXPECT_EQ (gestures.count ('b', idOf (delay)), 1);
    EXPECT_EQ (gestures.count ('e', idOf (delay)), 1);
    // The press alone changes no value, and the move came after the end of the drag.
    EXPECT_DOUBLE_EQ (zela.parameter (delay), zeroDelay);
}

// The amount is in wheel units, 120 to a notch, and the expected value is normalised.
struct WheelCase : NamedCase
{
    int amount;
    bool shift;
    double expected;
};

class Wheel : public StandInReaper, public ::testing::WithParamInterface<WheelCase> {};

TEST_P (Wheel, StepsTheDelayOverTheNumber)
{
    const auto& c = GetParam();
    // Shift is held until the test ends, and only in the cases that ask for it.
    std::unique_ptr<HeldShift> shift (c.shift ? new HeldShift() : nullptr);

    EXPECT_EQ (mouse (msg::wheel, valueX, valueY, c.amount), handledRedraw);
    EXPECT_NEAR (zela.parameter (delay), c.expected, 1e-6);
    // A single wheel message is a complete gesture with its own begin and end.
    EXPECT_EQ (gestures.count ('b', idOf (delay)), 1);
    EXPECT_TRUE (gestures.balanced (idOf (delay)));
}

// A notch is 0.1 ms, or 0.005 normalised, and Shift makes it 0.01 ms. Half a notch moves half as
// far, so amounts are not rounded to whole notches. The integer limits must end at the ends of the
// range, not wrap round.
INSTANTIATE_TEST_SUITE_P (StandInReaper, Wheel, ::testing::Values (
    WheelCase { { "notchUp" }, 120, false, zeroDelay + 0.1 * oneMillisecond },
    WheelCase { { "notchDown" }, -120, false, zeroDelay - 0.1 * oneMillisecond },
    WheelCase { { "fineNotch" }, 120, true, zeroDelay + 0.01 * oneMillisecond },
    WheelCase { { "halfNotch" }, 60, false, zeroDelay + 0.05 * oneMillisecond },
    WheelCase { { "farUp" }, INT_MAX, false, 1.0 },
    WheelCase { { "farDown" }, INT_MIN, false, 0.0 }), byName);

TEST_F (StandInReaper, WheelElsewhereOrWithoutMovementDoesNothing)
{
    EXPECT_EQ (mouse (msg::wheel, emptyX, emptyY, 120), 0);
    EXPECT_EQ (mouse (msg::wheel, valueX, valueY, 0), 0);
    EXPECT_DOUBLE_EQ (zela.parameter (delay), zeroDelay);
    // Not even an empty gesture is opened, which a host could record as an edit.
    EXPECT_TRUE (gestures.edits.empty());
}

TEST_F (StandInReaper, DoubleClickOnTheNumberResetsTheDelay)
{
    // Away from the default, so that the reset shows.
    zela.setParameter (delay, 0.8);
    mouse (msg::buttonDown, valueX, valueY);   // a double-click arrives after a press

    EXPECT_EQ (mouse (msg::doubleClick, valueX, valueY), handledRedraw);
    EXPECT_DOUBLE_EQ (zela.parameter (delay), zeroDelay);
    EXPECT_EQ (mouse (msg::buttonUp, valueX, valueY), 0) << "the double-click closed the drag";
    // The press opened the first gesture without moving anything; the double-click ends it and
    // makes the reset in a second one.
    EXPECT_EQ (gestures.count ('b', idOf (delay)), 2);
    EXPECT_TRUE (gestures.balanced (idOf (delay)));
}

TEST_F (StandInReaper, PolarityButtonFlipsOnPressAndDoubleClick)
{
    EXPECT_EQ (mouse (msg::buttonDown, buttonX, buttonY), handledRedraw);
    EXPECT_DOUBLE_EQ (zela.parameter (polarity), 1.0);
    // The flip is finished with the press, so the release has nothing left to do.
    EXPECT_EQ (mouse (msg::buttonUp, buttonX, buttonY), 0);

    // The second press of a quick pair arrives as a double-click, so it has to flip as well or
    // fast clicking would lose every other click.
    EXPECT_EQ (mouse (msg::doubleClick, buttonX, buttonY), handledRedraw);
    EXPECT_DOUBLE_EQ (zela.parameter (polarity), 0.0);

    EXPECT_EQ (gestures.count ('b', idOf (polarity)), 2);
    EXPECT_TRUE (gestures.balanced (idOf (polarity)));
    EXPECT_EQ (gestures.count ('b', idOf (delay)), 0);
    EXPECT_TRUE (track.shown.empty());
}

//==============================================================================
TEST_F (StandInReaper, ClickOnEmptySpaceOpensThisInstancesWindow)
{
    EXPECT_EQ (mouse (msg::buttonDown, emptyX, emptyY), handledRedraw);
    // The first number is ZELA's place in the chain, behind ReaEQ at 0.
    EXPECT_EQ (track.shown, (std::vector<std::pair<int, int>> { { 1, 3 } }));
    EXPECT_EQ (track.largestBufferSize, 1024);

    track.shown.clear();
    // The press before a double-click has already opened the window.
    EXPECT_EQ (mouse (msg::doubleClick, emptyX, emptyY), 0) << "a double-click there opens nothing";
    EXPECT_TRUE (track.shown.empty());
}

// Two ZELAs on one track: the parameter values tell them apart, or nothing opens.
class TwoInstances : public StandInReaper
{
protected:
    void SetUp() override
    {
        // The base assigns the whole chain, so it must run first; the second instance then lands
        // at index 2. Its lower-case name has to be recognised too.
        StandInReaper::SetUp();
        track.chain.push_back (effectFor (other, "VST3: zela (Orvalcanto)"));
    }

    GestureLog otherGestures;
    HostContext otherContext { &track };
    PluginInstance other { StandInProcess::module(), otherContext, otherGestures };
};

TEST_F (TwoInstances, ClickOpensTheInstanceClicked)
{
    // 0.75 against the first instance's 0.5 is the only difference between the two.
    other.setParameter (delay, 0.75);

    mouse (msg::buttonDown, emptyX, emptyY);
    EXPECT_EQ (track.shown, (std::vector<std::pair<int, int>> { { 1, 3 } }));

    auto* otherView = other.queryEmbeddedView();
    ASSERT_NE (otherView, nullptr);
    StandInBitmap bitmap (200, 60, 200);
    // The mouse helper speaks only to the first view, so the second one gets its own paint, and
    // with it its layout, before the press.
    otherView->message (msg::paint, reinterpret_cast<std::intptr_t> (static_cast<Bitmap*> (&bitmap)),
                        DrawInfoRecord().size (200, 60).address());
    otherView->message (msg::buttonDown, 0, DrawInfoRecord().mouse (emptyX, emptyY).address());
    EXPECT_EQ (track.shown.back(), std::make_pair (2, 3));
}

// Both instances hold the same values, so either could be the one clicked, and opening the wrong
// window would be worse than opening none.
TEST_F (TwoInstances, IndistinguishableInstancesOpenNothing)
{
    mouse (msg::buttonDown, emptyX, emptyY);
    EXPECT_TRUE (track.shown.empty());
}

TEST_F (StandInReaper, InstanceInTheInputChainIsAddressedAboveTheNormalChain)
{
    track.chain = { { "VST3: ReaComp (Cockos)" } };
    // ZELA is second in the input chain, so its index is 1 on top of the base that marks that
    // chain.
    track.inputChain = { { "JS: utility/volume" }, effectFor (zela, "VST3: ZELA (Orvalcanto)") };

    mouse (msg::buttonDown, emptyX, emptyY);
    EXPECT_EQ (track.shown, (std::vector<std::pair<int, int>> { { inputChainBase + 1, 3 } }));
}

// Whatever REAPER's API answers, the search ends in one window or none.
TEST_F (StandInReaper, SearchOpensNothingWhenTheTrackCannotBeRead)
{
    // The first two spoil ReaEQ's entry and not ZELA's, yet nothing may open: once an effect
    // cannot be identified, the search cannot be sure of its result. Each fault runs after the
    // track has been rebuilt, so they do not add up.
    const std::pair<const char*, std::function<void()>> faults[] {
        { "identity fails", [&] { track.chain[0].identityFails = true; } },
        { "empty identity", [&] { track.chain[0].identity.clear(); } },
        { "missing function", [&] { track.missingFunction = "TrackFX_GetRecCount"; } },
        { "negative count", [&] { track.reportedCount = -1; } },
        { "absurd count", [&] { track.reportedInputCount = INT_MAX; } },
        { "no track", [&] { context = HostContext (nullptr); } },
    };

    for (const auto& [name, fault] : faults)
    {
        // A fresh instance for each fault. It is created while the context is intact and meets the
        // fault only at the click.
        PluginInstance instance { StandInProcess::module(), context, gestures };
        track = FakeTrack();
        track.chain = { { "VST3: ReaEQ (Cockos)" }, effectFor (instance, "VST3: ZELA (Orvalcanto)") };
        fault();

        auto* faultyView = instance.queryEmbeddedView();
        ASSERT_NE (faultyView, nullptr);
        // This view was never painted, so the record brings the size along. The press counts as
        // handled even when no window opens.
        EXPECT_EQ (faultyView->message (msg::buttonDown, 0, DrawInfoRecord().size (200, 60).mouse (emptyX, emptyY).address()),
                   handledRedraw) << name;
        EXPECT_TRUE (track.shown.empty()) << name;
        // Undoes the fault that takes the track away, so the next instance starts from a working
        // host.
        context = HostContext (&track);
    }
}

TEST_F (StandInReaper, IdentityFillingTheWholeBufferIsReadWithinIt)
{
    // This entry replaces ReaEQ, and ZELA's own is removed, so it is the only candidate. It opens
    // although its parameters read 0 and the clicked instance's delay is 0.5: a single match needs
    // no comparison of values.
    track.chain[0] = { "[zela]", [] (int) { return 0.0; }, false, true };
    track.chain.pop_back();

    mouse (msg::buttonDown, emptyX, emptyY);
    EXPECT_EQ (track.shown, (std::vector<std::pair<int, int>> { { 0, 3 } }));
}

TEST (StandInReaperHost, WithoutReapersExtensionAClickOpensNothing)
{
    EditorFrame frame;
    FakeTrack track;
    // The host is built without the extension, which the fixture's context cannot offer, so this
    // test sets up its own objects.
    HostContext notReaper { &track, false };
    GestureLog gestures;
    PluginInstance zela { StandInProcess::module(), notReaper, gestures };
    track.chain = { effectFor (zela, "VST3: ZELA (Orvalcanto)") };

    auto* view = zela.queryEmbeddedView();
    ASSERT_NE (view, nullptr);
    EXPECT_EQ (view->message (msg::buttonDown, 0, DrawInfoRecord().size (200, 60).mouse (emptyX, emptyY).address()),
               handledRedraw);
    EXPECT_TRUE (track.shown.empty());
}

//==============================================================================
struct BadBitmap : NamedCase
{
    // Changes what the bitmap reports about itself, not the pixels it holds.
    std::function<void (StandInBitmap&)> spoil;
};

class UntrustedBitmaps : public StandInReaper, public ::testing::WithParamInterface<BadBitmap> {};

TEST_P (UntrustedBitmaps, AreRefusedWithoutATouch)
{
    StandInBitmap bitmap (64, 32, 64);
    // A known pattern: any pixel drawn despite the refusal would replace it.
    bitmap.fill (0x12345678u);
    GetParam().spoil (bitmap);

    EXPECT_EQ (paint (bitmap), 0);
    EXPECT_TRUE (bitmap.outsideUntouched());
    EXPECT_EQ (bitmap.pixel (10, 10), 0x12345678u);
}

// Each case breaks one rule for the reported sizes. Rows of 63 are one pixel short of the width of
// 64, so they would overlap, and the product of two INT_MAX sides does not fit in 32 bits.
INSTANTIATE_TEST_SUITE_P (StandInReaper, UntrustedBitmaps, ::testing::Values (
    BadBitmap { { "noPixels" }, [] (StandInBitmap& b) { b.claimNoPixels(); } },
    BadBitmap { { "zeroWidth" }, [] (StandInBitmap& b) { b.claimSize (0, 32); } },
    BadBitmap { { "negativeHeight" }, [] (StandInBitmap& b) { b.claimSize (64, -32); } },
    BadBitmap { { "wideBeyondAnyPanel" }, [] (StandInBitmap& b) { b.claimSize (8193, 32); } },
    BadBitmap { { "tallBeyondAnyPanel" }, [] (StandInBitmap& b) { b.claimSize (64, 100000); } },
    BadBitmap { { "hugeBoth" }, [] (StandInBitmap& b) { b.claimSize (INT_MAX, INT_MAX); } },
    BadBitmap { { "rowsShorterThanWidth" }, [] (StandInBitmap& b) { b.claimRowSpan (63); } },
    BadBitmap { { "negativeRows" }, [] (StandInBitmap& b) { b.claimRowSpan (-64); } },
    BadBitmap { { "absurdRows" }, [] (StandInBitmap& b) { b.claimRowSpan (INT_MAX); } }), byName);

TEST_F (StandInReaper, PaintWithoutBitmapOrRecordDrawsNothing)
{
    StandInBitmap bitmap (64, 32, 64);
    // First a record without a bitmap, then a bitmap without a record: the view needs both.
    EXPECT_EQ (send (msg::paint, DrawInfoRecord().size (64, 32)), 0);
    EXPECT_EQ (view->message (msg::paint, reinterpret_cast<std::intptr_t> (static_cast<Bitmap*> (&bitmap)), 0), 0);
}

TEST_F (StandInReaper, AbsurdScalesAndRecordsFallBackToSaneOnes)
{
    // These scales go into the bitmap and the dpi into the record, so neither source offers a
    // usable value.
    StandInBitmap huge (64, 32, 64, false, INT_MAX), tiny (64, 32, 64, false, -5);

    EXPECT_EQ (paint (huge, DrawInfoRecord().dpi (INT_MAX)), 1);
    EXPECT_EQ (huge.pixel (2, 2), fondo) << "drawn at 100 %";
    EXPECT_EQ (paint (tiny, DrawInfoRecord().dpi (INT_MIN)), 1);
    EXPECT_TRUE (huge.outsideUntouched() && tiny.outsideUntouched());

    // Mouse records from nowhere: far outside, absurd sizes.
    for (const int message : { msg::buttonDown, msg::mouseMove, msg::wheel, msg::doubleClick, msg::buttonUp })
        send (message, DrawInfoRecord().size (INT_MAX, -1).mouse (INT_MIN, INT_MAX).wheel (INT_MIN));

    EXPECT_DOUBLE_EQ (zela.parameter (delay), zeroDelay);
}

//==============================================================================
TEST_F (StandInReaper, PaintsPanelsForReview)
{
    // A delay of +1 ms and inverted polarity, so the pictures show something other than the
    // defaults.
    zela.setParameter (delay, zeroDelay + oneMillisecond);
    zela.setParameter (polarity, 1.0);

    const std::tuple<const char*, int, int, int> panels[] {
        { "strip-200x30", 200, 30, 256 }, { "wide-200x100", 200, 100, 256 }, { "wide-482x130", 482, 130, 256 },
        { "tall-100x120", 100, 120, 256 }, { "tall-222x300", 222, 300, 256 }, { "wide-300x90-dpi384", 300, 90, 384 },
    };

    for (const auto& [name, width, height, dpi] : panels)
    {
        StandInBitmap bitmap (width, height, width);
        ASSERT_EQ (paint (bitmap, DrawInfoRecord().dpi (dpi)), 1) << name;
        bitmap.writePng (std::string (ZELA_REVIEW_IMAGE_DIR) + "/reaper-" + name + ".png");
    }

    // Set after the loop, so that only the last picture shows this state.
    zela.setParameter (original, 1.0);
    StandInBitmap bitmap (200, 100, 200);
    ASSERT_EQ (paint (bitmap), 1);
    bitmap.writePng (std::string (ZELA_REVIEW_IMAGE_DIR) + "/reaper-wide-200x100-original.png");
}
} // namespace
