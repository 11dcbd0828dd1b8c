// SPDX-License-Identifier: GPL-2.0-or-later
// The host's printer ports: the setting, the file port, the device port on
// a FIFO, a plain file and what is neither, the waits and what ends them,
// the parallel-port status, CUPS without a server and without its library.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/printing/cups/cups_library.h"
#include "platform/printing/job_title.h"
#include "platform/printing/posix/printer_ports.h"

namespace taxameter {
namespace {

namespace fs = std::filesystem;

unsigned sendAll(PrinterPort& port, const std::string& bytes) {
    unsigned status = portStatus::ok;
    for (const char c : bytes) status |= port.sendByte(static_cast<std::uint8_t>(c));
    return status;
}

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "taxameter-ports.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // The host ignores SIGPIPE, so that a device whose reader is gone
        // fails the write instead of killing the process.
        std::signal(SIGPIPE, SIG_IGN);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST(PrinterSettings, ChooseThePort) {
    using Kind = PrinterSetting::Kind;
    struct Case {
        const char* value;
        Kind kind;
        const char* target;
    };
    const Case cases[] = {
        {nullptr, Kind::cupsDefault, ""},
        {"", Kind::cupsDefault, ""},
        {"cups:Buero", Kind::cupsQueue, "Buero"},
        {"cups:", Kind::cupsQueue, ""},
        {"file:/tmp/report.prn", Kind::file, "/tmp/report.prn"},
        {"file:relative name", Kind::file, "relative name"},
        {"/dev/usb/lp0", Kind::device, "/dev/usb/lp0"},
        {"./lp", Kind::device, "./lp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value == nullptr ? "(unset)" : c.value);
        const PrinterSetting setting = parsePrinterSetting(c.value);
        EXPECT_EQ(setting.kind, c.kind);
        EXPECT_EQ(setting.target, c.target);
    }
}

PortWaits shortWaits() {
    PortWaits waits;
    waits.byteTimeOut = std::chrono::milliseconds(50);
    waits.serverTimeOut = std::chrono::milliseconds(50);
    return waits;
}

// A FIFO with a reader that takes nothing, filled up: the next byte waits.
struct StalledFifo {
    explicit StalledFifo(const fs::path& path) {
        reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
        filler = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        const std::string block(4096, 'z');
        while (::write(filler, block.data(), block.size()) > 0) {
        }
        while (::write(filler, block.data(), 1) > 0) {
        }
    }
    ~StalledFifo() {
        ::close(filler);
        ::close(reader);
    }
    StalledFifo(const StalledFifo&) = delete;
    StalledFifo& operator=(const StalledFifo&) = delete;
    int reader = -1;
    int filler = -1;
};

using FilePortTest = TempFolder;

TEST_F(FilePortTest, AppendsRawBytesAndTouchesNothingBeforeTheFirst) {
    const fs::path path = folder / "report.prn";
    {
        auto unused = makeFilePort(path.string());
        EXPECT_EQ(unused->finish(), portStatus::ok);
    }
    EXPECT_FALSE(fs::exists(path));
    for (const char* run : {"ab\r\n", "\xc4\x0c"}) {
        auto port = makeFilePort(path.string());
        EXPECT_EQ(sendAll(*port, run), portStatus::ok);
        EXPECT_EQ(port->finish(), portStatus::ok);
        EXPECT_EQ(port->finish(), portStatus::ok);
    }
    EXPECT_EQ(contents(path), "ab\r\n\xc4\x0c");
}

TEST_F(FilePortTest, AFileThatCannotBeOpenedIsAnIoErrorNamingIt) {
    const std::string path = (folder / "missing" / "report.prn").string();
    auto port = makeFilePort(path);
    EXPECT_EQ(port->sendByte('a'), portStatus::ioError);
    EXPECT_EQ(port->failure(), "printer file:" + path + ": No such file or directory");
    EXPECT_EQ(port->finish(), portStatus::ok);

    // The line is for the terminal, in code page 437: a UTF-8 name becomes
    // its code page 437 letters, and what the code page lacks a "?".
    auto named = makeFilePort((folder / "B\u00fcr\u00f6 \u20ac" / "x").string());
    EXPECT_EQ(named->sendByte('a'), portStatus::ioError);
    EXPECT_EQ(named->failure(), "printer file:" + (folder / "B\x81r\x94 ?" / "x").string() + ": No such file or directory");

    // A name that could steer the terminal is shown safely.
    auto odd = makeFilePort((folder / "\x1b]2;x\a\n" / "x").string());
    EXPECT_EQ(odd->sendByte('a'), portStatus::ioError);
    EXPECT_EQ(odd->failure(), "printer file:" + folder.string() + "/\\e]2;x\\x07\\x0a/x: No such file or directory");
}

// A FIFO nobody reads would block open() for good; it is a printer that is
// not there, at once. One whose reader stops reading times out as a device
// does.
TEST_F(FilePortTest, AFifoNeverBlocks) {
    const fs::path fifo = folder / "lp";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    auto unread = makeFilePort(fifo.string(), shortWaits());
    EXPECT_EQ(unread->sendByte('a'), portStatus::timeOut);
    EXPECT_EQ(unread->failure(), "printer file:" + fifo.string() + ": No such device or address");

    const StalledFifo stalled(fifo);
    auto port = makeFilePort(fifo.string(), shortWaits());
    EXPECT_EQ(port->sendByte('a'), portStatus::timeOut);
    EXPECT_EQ(port->failure(), "printer file:" + fifo.string() + ": took no byte for 50 ms");
}

// A dangling link would make the meter create whatever file it points to;
// the link is refused and nothing is created. A link to an existing file is
// appended to, as the file itself.
TEST_F(FilePortTest, NothingIsCreatedThroughASymbolicLink) {
    const fs::path target = folder / "elsewhere.prn";
    const fs::path link = folder / "report.prn";
    fs::create_symlink(target, link);
    auto port = makeFilePort(link.string());
    EXPECT_EQ(port->sendByte('a'), portStatus::ioError);
    EXPECT_EQ(port->failure(), "printer file:" + link.string() + ": a symbolic link to nothing; no file is created through it");
    EXPECT_FALSE(fs::exists(target));

    { std::ofstream(target) << "x"; }
    auto existing = makeFilePort(link.string());
    EXPECT_EQ(sendAll(*existing, "ab"), portStatus::ok);
    EXPECT_EQ(existing->finish(), portStatus::ok);
    EXPECT_EQ(contents(target), "xab");
}

// While one port prints to a file, another waits for it: after a second it
// says so on standard error, at its limit it gives up with a time-out; once
// the first has finished, the second prints after it.
TEST_F(FilePortTest, OnePortAtATimePrintsToAFile) {
    const fs::path path = folder / "report.prn";
    auto first = makeFilePort(path.string());
    EXPECT_EQ(sendAll(*first, "one"), portStatus::ok);
    PortWaits waits;
    waits.lockTimeOut = std::chrono::milliseconds(1300);
    auto second = makeFilePort(path.string(), waits);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(second->sendByte('t'), portStatus::timeOut);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "taxameter: printer file:" + path.string() +
                  " is in use by another program; waiting for it (at most 1300 ms)\n");
    EXPECT_EQ(second->failure(), "printer file:" + path.string() + ": still in use by another program after 1300 ms");
    EXPECT_EQ(second->trouble(), PrinterTrouble::inUse) << "a file in use, not a busy device";
    EXPECT_EQ(sendAll(*first, "!"), portStatus::ok);
    EXPECT_EQ(first->finish(), portStatus::ok);

    auto third = makeFilePort(path.string(), shortWaits());
    EXPECT_EQ(sendAll(*third, "two"), portStatus::ok);
    EXPECT_EQ(third->finish(), portStatus::ok);
    EXPECT_EQ(contents(path), "one!two");

    // A quit request ends the wait for the lock as it ends every wait.
    auto holder = makeFilePort(path.string());
    EXPECT_EQ(holder->sendByte('x'), portStatus::ok);
    waits.lockTimeOut = std::chrono::minutes(1);
    waits.quitRequested = [] { return true; };
    EXPECT_EQ(makeFilePort(path.string(), waits)->sendByte('y'), portStatus::timeOut);
}

using DevicePortTest = TempFolder;

TEST_F(DevicePortTest, WritesRawBytesToAFifo) {
    const fs::path fifo = folder / "lp";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    auto port = makeDevicePort(fifo.string());
    const std::string bytes = "Bericht\r\n\xc4\xc4\r\n";
    EXPECT_EQ(sendAll(*port, bytes), portStatus::ok);
    EXPECT_EQ(port->finish(), portStatus::ok);
    std::string received(64, '\0');
    const ssize_t got = ::read(reader, received.data(), received.size());
    ::close(reader);
    ASSERT_GE(got, 0);
    received.resize(static_cast<std::size_t>(got));
    EXPECT_EQ(received, bytes);
}

// A bare path naming a file is an easy slip after using file: once; the
// file keeps what it holds and gets the report after it.
TEST_F(DevicePortTest, AnExistingFileIsAppendedTo) {
    const fs::path path = folder / "device";
    const std::string before(2000, 'x');
    std::ofstream(path, std::ios::binary) << before;
    for (int run = 0; run < 2; ++run) {
        auto port = makeDevicePort(path.string());
        EXPECT_EQ(sendAll(*port, "ab"), portStatus::ok);
        EXPECT_EQ(port->finish(), portStatus::ok);
    }
    EXPECT_EQ(contents(path), before + "abab");
}

TEST_F(DevicePortTest, FailuresAreReportedAsThePrinterWould) {
    const fs::path fifo = folder / "lp";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    {
        SCOPED_TRACE("no device at the path: an I/O error, and nothing is created");
        const fs::path none = folder / "none";
        auto port = makeDevicePort(none.string(), shortWaits());
        EXPECT_EQ(port->sendByte('a'), portStatus::ioError);
        EXPECT_EQ(port->failure(), "printer " + none.string() + ": No such file or directory");
        EXPECT_FALSE(fs::exists(none));
    }
    {
        SCOPED_TRACE("a folder is no printer");
        auto port = makeDevicePort(folder.string(), shortWaits());
        EXPECT_EQ(port->sendByte('a'), portStatus::ioError);
        EXPECT_NE(port->failure().find(folder.string()), std::string::npos);
    }
    {
        SCOPED_TRACE("nobody reading: not ready");
        EXPECT_EQ(makeDevicePort(fifo.string(), shortWaits())->sendByte('a'), portStatus::timeOut);
    }
    {
        SCOPED_TRACE("a reader that takes nothing: the byte is not taken in time");
        const StalledFifo stalled(fifo);
        auto port = makeDevicePort(fifo.string(), shortWaits());
        EXPECT_EQ(port->sendByte('a'), portStatus::timeOut);
    }
    {
        SCOPED_TRACE("the reader went away: an I/O error");
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        auto port = makeDevicePort(fifo.string(), shortWaits());
        EXPECT_EQ(port->sendByte('a'), portStatus::ok);
        ::close(reader);
        EXPECT_EQ(port->sendByte('b'), portStatus::ioError);
        EXPECT_EQ(port->failure(), "printer " + fifo.string() + ": Broken pipe");
    }
}

// A quit request ends a port's wait within a slice, long before its
// time-out; the byte is not taken.
TEST_F(DevicePortTest, AQuitRequestEndsTheWait) {
    const fs::path fifo = folder / "lp";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const StalledFifo stalled(fifo);
    int asked = 0;
    PortWaits waits;
    waits.byteTimeOut = std::chrono::minutes(1);
    waits.quitRequested = [&asked] { return ++asked == 3; };
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(makeDevicePort(fifo.string(), waits)->sendByte('a'), portStatus::timeOut);
    EXPECT_EQ(asked, 3);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(ParallelPortStatus, PaperOutIsActiveHighErrorActiveLow) {
    constexpr int busy = 0x80, ack = 0x40, paperOut = 0x20, selected = 0x10, noError = 0x08;
    struct Case {
        int lpStatus;
        unsigned expected;
    };
    const Case cases[] = {
        {selected | noError, portStatus::ok},
        {busy | ack | selected | noError, portStatus::ok},
        {noError, portStatus::ok},
        {selected, portStatus::ioError},
        {paperOut | selected | noError, portStatus::outOfPaper},
        {paperOut, portStatus::outOfPaper | portStatus::ioError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpStatus);
        EXPECT_EQ(portStatusFromLpStatus(c.lpStatus), c.expected);
    }
}

TEST(CupsPort, TheJobIsTitledWithTheMeetingsDateAndStart) {
    const char* oldZone = std::getenv("TZ");
    const std::string saved = oldZone == nullptr ? "" : oldZone;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    const std::time_t newYear = 1798761600;  // 2027-01-01 00:00:00 UTC
    struct Case {
        const char* start;
        std::time_t now;
        const char* title;
    };
    const Case cases[] = {
        {"09:00:01", newYear + 10 * 3600, "Sitzungstaxameter 01.01.2027 09:00:01"},
        {"00:10:00", newYear + 600, "Sitzungstaxameter 01.01.2027 00:10:00"},
        {"23:50:00", newYear + 600, "Sitzungstaxameter 31.12.2026 23:50:00"},
        {"", newYear, "Sitzungstaxameter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        EXPECT_EQ(printJobTitle(c.start, c.now), c.title);
    }
    if (oldZone == nullptr) {
        ::unsetenv("TZ");
    } else {
        ::setenv("TZ", saved.c_str(), 1);
    }
    ::tzset();
}

// A server that is not there takes no byte: the printer times out. The job
// is begun only at the first byte, so a port that sends nothing asks no
// server at all.
TEST(CupsPort, NoServerIsATimeOutNamingTheServer) {
    ::setenv("CUPS_SERVER", "/nonexistent/taxameter/cups.sock", 1);
    ::unsetenv("LPDEST");
    ::unsetenv("PRINTER");
    EXPECT_EQ(makeCupsPort({})->finish(), portStatus::ok);
    for (const char* queue : {"", "Buero"}) {
        SCOPED_TRACE(queue);
        auto port = makeCupsPort(queue);
        EXPECT_EQ(port->sendByte('a'), portStatus::timeOut);
        EXPECT_NE(port->failure().find("cannot reach the server /nonexistent/taxameter/cups.sock: No such file or directory"),
                  std::string::npos)
            << port->failure();
        EXPECT_EQ(port->trouble(), PrinterTrouble::serverDown);
        EXPECT_EQ(port->finish(), portStatus::ok);
    }
}

// The library's functions are taken all or none: a file that is not there
// and a library without them are both named with the loader's reason.
TEST(CupsLibrary, IsTakenWholeOrNotAtAll) {
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"libtaxameter-missing.so.2", "(libtaxameter-missing.so.2: cannot open shared object file"},
        {"libc.so.6", "undefined symbol: cupsServer)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const CupsLibrary library = loadCupsLibrary(c.file);
        EXPECT_FALSE(library.loaded());
        EXPECT_EQ(library.failure.rfind(std::string(c.file) + " cannot be loaded (", 0), 0u) << library.failure;
        EXPECT_NE(library.failure.find(c.reason), std::string::npos) << library.failure;
        EXPECT_EQ(library.cupsServer, nullptr);
    }
    const CupsLibrary& cups = cupsLibrary();
    ASSERT_TRUE(cups.loaded()) << cups.failure;
    EXPECT_NE(cups.ippReadIO, nullptr);
    EXPECT_EQ(&cupsLibrary(), &cups);
}

int missingLibraryLoads = 0;
const CupsLibrary& missingLibrary() {
    ++missingLibraryLoads;
    static const CupsLibrary library = loadCupsLibrary("libtaxameter-missing.so.2");
    return library;
}

// Without its library the port fails the first byte as a printer that does
// not answer, naming the library; a port that sends nothing never asks for
// it.
TEST(CupsPort, WithoutTheLibraryTheFirstByteTimesOut) {
    EXPECT_EQ(makeCupsPort("Buero", {}, missingLibrary)->finish(), portStatus::ok);
    EXPECT_EQ(missingLibraryLoads, 0);
    for (const char* queue : {"", "Buero"}) {
        SCOPED_TRACE(queue);
        auto port = makeCupsPort(queue, {}, missingLibrary);
        EXPECT_EQ(port->sendByte('a'), portStatus::timeOut);
        const std::string name = *queue == 0 ? "(the default CUPS destination)" : std::string("cups:") + queue;
        EXPECT_EQ(port->failure().rfind("printer " + name + ": libtaxameter-missing.so.2 cannot be loaded (", 0), 0u)
            << port->failure();
        EXPECT_EQ(port->finish(), portStatus::ok);
    }
    EXPECT_EQ(missingLibraryLoads, 2);
}

}  // namespace
}  // namespace taxameter
