// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/host_loop.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/sound_output.h"

namespace taxameter {
namespace {

constexpr std::uint64_t frame = 1000000000 / 50;  // a 50 Hz display: 20 ms frames
constexpr std::int64_t wallStart = 1700000000LL * 1000000000 + 100000000;  // x.10 s: the text changes at x.50

class NoSound final : public SoundOutput {
public:
    bool realTime() const override { return false; }
    void speakerOn() override {}
    void playTick(std::uint16_t) override {}
    void speakerOff() override {}
    void finish() override {}
};

class NoPort final : public PrinterPort {
public:
    unsigned sendByte(std::uint8_t) override { return portStatus::ok; }
    unsigned finish() override { return portStatus::ok; }
    std::string failure() const override { return {}; }
};

// One window system of the test's: its clock moves only as the loop
// sleeps (to the step's time-out, else to its alarm), and what `during`
// holds for the n-th sleep happens in it.
struct FakeSystem final : WindowSystem, EventSource, Presenter, HostPrinter {
    explicit FakeSystem(HostInput& in) : input(in) {}

    bool open(WindowSettings&, std::string_view, std::string&) override { return opened = true; }
    void close() override { opened = false; }
    bool isOpen() const override { return opened; }
    void showCaption(std::string_view caption) override { captions.emplace_back(caption); }
    int refreshHz() const override { return refresh; }

    void takeArrived() override { ++takes; }
    SleepEnd sleep(WaitKind kind, const SleepStep& step) override {
        kinds.push_back(kind);
        steps.push_back(step);
        const auto it = during.find(static_cast<int>(steps.size()));
        if (it != during.end()) {
            it->second();
            return ending;
        }
        if (step.timeout != noSleepLimit) {
            advance(static_cast<std::uint64_t>(step.timeout));
        } else if (step.alarm != noSleepLimit) {
            advance(static_cast<std::uint64_t>(step.alarm - wall));
        } else {
            ADD_FAILURE() << "a sleep without a time-out or an alarm, and nothing arrives";
            input.closed = true;
        }
        return ending;
    }
    bool endRequested() const override { return false; }
    std::uint64_t monotonicNow() const override { return now; }
    std::int64_t wallNow() const override { return wall; }
    ClockReading timeOfDay() override { return {}; }

    bool paint(const FrameView& view, bool spoilt, ShownPicture&) override {
        if (!takesPaints) return false;
        painted.push_back(view.version);
        spoilts.push_back(spoilt);
        return true;
    }

    std::string settingProblem() override { return {}; }
    PrinterPort& port(const std::function<bool()>& keepAlive) override {
        portKeepAlive = keepAlive;
        return printerPort;
    }

    void advance(std::uint64_t nanoseconds) {
        now += nanoseconds;
        wall += static_cast<std::int64_t>(nanoseconds);
    }

    HostInput& input;
    bool opened = false;
    int refresh = 50;
    std::uint64_t now = 5 * frame;  // on a frame boundary
    std::int64_t wall = wallStart;
    int takes = 0;
    SleepEnd ending = SleepEnd::slept;
    std::map<int, std::function<void()>> during;
    std::vector<WaitKind> kinds;
    std::vector<SleepStep> steps;
    bool takesPaints = true;
    std::vector<std::uint64_t> painted;
    std::vector<bool> spoilts;
    std::vector<std::string> captions;
    std::function<bool()> portKeepAlive;
    NoPort printerPort;
};

class HostLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        ASSERT_TRUE(loop.openGraphics(whyNot));
    }
    FrameView view(std::uint64_t version) const { return FrameView{pixels.data(), palette.data(), version}; }

    std::array<std::uint8_t, planeWidth * planeHeight> pixels{};
    std::array<std::uint8_t, 16> palette{};
    HostInput input;
    FakeSystem system{input};
    NoSound sound;
    HostSettings settings;
    HostLoop loop{HostParts{input, system, system, system, sound, system}, settings};
};

TEST_F(HostLoopTest, WhileThePictureChangesAWaitSleepsToTheFrameBoundaryAndPresentsOncePerFrame) {
    loop.pump(view(1));  // the first present: all of it
    system.advance(frame / 4);
    loop.pump(view(2));  // too soon after the last
    EXPECT_EQ(system.painted, (std::vector<std::uint64_t>{1}));
    loop.waitForEvent(view(2));
    // The picture held back goes out as soon as a present may (seven
    // eighths of a frame after the last), and the wait sleeps on to the
    // frame boundary.
    ASSERT_EQ(system.steps.size(), 2U);
    EXPECT_EQ(system.kinds[0], WaitKind::frame);
    EXPECT_EQ(system.steps[0].timeout, static_cast<std::int64_t>(frame * 5 / 8));
    EXPECT_EQ(system.steps[1].timeout, static_cast<std::int64_t>(frame / 8));
    EXPECT_EQ(system.now, 6 * frame);
    EXPECT_EQ(system.painted, (std::vector<std::uint64_t>{1, 2}));
    EXPECT_EQ(system.spoilts, (std::vector<bool>{true, false}));
    // A window whose copy is spoilt gets all of it again, changed or not.
    input.repaint = true;
    system.advance(frame);
    loop.pump(view(2));
    EXPECT_EQ(system.spoilts.back(), true);
    EXPECT_FALSE(input.repaint);
}

TEST_F(HostLoopTest, AKeyACloseOrABreakPressedDuringTheWaitEndIt) {
    struct Case {
        const char* what;
        std::function<void(HostInput&)> arrives;
    };
    const Case cases[] = {
        {"a key", [](HostInput& in) { in.keys.keys.push_back(HostKey{'a', 0x1E}); }},
        {"the close button", [](HostInput& in) { in.closed = true; }},
        {"the break key", [](HostInput& in) { in.keys.breakPressed = true; }},
    };
    std::uint64_t version = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input = HostInput{};
        ++version;
        loop.pump(view(version));
        loop.waitForEvent(view(version));
        // Only asked for a key: no timer; what arrives in the first sleep
        // ends the wait.
        system.steps.clear();
        system.during[1] = [this, &c] { c.arrives(input); };
        loop.waitForEvent(view(version));
        EXPECT_EQ(system.kinds.back(), WaitKind::keyOnly);
        EXPECT_EQ(system.steps.size(), 1U);
        system.during.clear();
    }
}

TEST_F(HostLoopTest, ABreakPressedBeforeTheWaitLetsThePausesWaitGoOn) {
    loop.pump(view(1));
    loop.waitForEvent(view(1));
    input.keys.breakPressed = true;
    system.during[2] = [this] { input.keys.keys.push_back(HostKey{'p', 0x19}); };
    loop.waitForEvent(view(1));
    EXPECT_EQ(system.steps.size(), 2U);
}

TEST_F(HostLoopTest, AfterTheClocksTextChangesPresentsWaitUntilItsPassesHaveDrawn) {
    loop.pump(view(1));
    loop.waitForEvent(view(1));  // a frame: the picture was new
    loop.timeOfDay();
    loop.waitForEvent(view(1));  // the clock read, nothing else: to the clock's change
    ASSERT_EQ(system.kinds.back(), WaitKind::clockChange);
    EXPECT_EQ(system.steps.back().alarm, wallStart + 400000000 + clockChangeMargin);
    const std::size_t sleeps = system.steps.size();
    // The passes of the new second draw the clock, then the amount: no
    // sleep and no present between them.
    loop.timeOfDay();
    loop.pump(view(2));
    loop.waitForEvent(view(2));
    loop.timeOfDay();
    loop.pump(view(3));
    loop.waitForEvent(view(3));
    EXPECT_EQ(system.steps.size(), sleeps);
    EXPECT_EQ(system.painted, (std::vector<std::uint64_t>{1}));
    // The pass that draws nothing new ends the settling: both go out at
    // once.
    loop.timeOfDay();
    loop.waitForEvent(view(3));
    EXPECT_EQ(system.painted, (std::vector<std::uint64_t>{1, 3}));
}

TEST_F(HostLoopTest, ASourceThatSleepsOnceAWaitEndsItThereAndNotesTheClocksChange) {
    // The page: its timer sleeps the whole wait, and it paces the presents
    // itself.
    system.refresh = 0;
    system.ending = SleepEnd::once;
    std::string whyNot;
    loop.closeGraphics();
    ASSERT_TRUE(loop.openGraphics(whyNot));
    loop.pump(view(1));
    loop.pump(view(2));  // no frame's gap kept: the presenter decides
    EXPECT_EQ(system.painted, (std::vector<std::uint64_t>{1, 2}));
    loop.waitForEvent(view(2));
    loop.timeOfDay();
    loop.waitForEvent(view(2));
    ASSERT_EQ(system.kinds.back(), WaitKind::clockChange);
    // The new second's pass settles: nothing is presented until it has
    // drawn all.
    loop.timeOfDay();
    loop.waitForEvent(view(3));
    EXPECT_EQ(system.painted, (std::vector<std::uint64_t>{1, 2}));
}

TEST_F(HostLoopTest, APresentThePresenterCannotMakeIsMadeAtTheNextLook) {
    system.takesPaints = false;
    loop.pump(view(1));
    EXPECT_TRUE(system.painted.empty());
    system.takesPaints = true;
    loop.pump(view(1));
    EXPECT_EQ(system.painted, (std::vector<std::uint64_t>{1}));
}

TEST_F(HostLoopTest, APortWaitingForItsPrinterKeepsTheWindowAliveAndHearsTheCloseButton) {
    loop.pump(view(1));
    loop.printerPort();
    ASSERT_TRUE(system.portKeepAlive);
    const int takes = system.takes;
    input.repaint = true;  // an expose while the port waits
    system.advance(frame);
    EXPECT_FALSE(system.portKeepAlive());
    EXPECT_GT(system.takes, takes);
    EXPECT_EQ(system.painted, (std::vector<std::uint64_t>{1, 1}));
    EXPECT_EQ(system.spoilts.back(), true);
    input.closed = true;
    EXPECT_TRUE(system.portKeepAlive());
}

TEST_F(HostLoopTest, TheWindowHearsOfEachChangeOfTheCaptionOnce) {
    loop.setCaption("");
    loop.setCaption("0000,11 DM");
    loop.setCaption("0000,11 DM");
    loop.setCaption("Pause");
    EXPECT_EQ(system.captions, (std::vector<std::string>{"", "0000,11 DM", "Pause"}));
}

}  // namespace
}  // namespace taxameter
