// The host's printer ports: the setting, the file port, the device port on
// a FIFO and a plain file, the parallel-port status, CUPS without a server.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/printer_ports.h"

namespace taxameter {
namespace {

namespace fs = std::filesystem;

// Goes on after a failure and gathers the statuses as bits, so one failed byte still shows after
// later ones succeed.
unsigned sendAll(PrinterPort& port, const std::string& bytes) {
    unsigned status = portStatus::ok;
    for (const char c : bytes) status |= port.sendByte(static_cast<std::uint8_t>(c));
    return status;
}

// Binary mode keeps \r\n as it is. A file that can't be opened reads as an empty string, so a test
// that cares must check that the file exists.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test a new folder of its own, so that files and FIFOs of the same name in different
// tests don't meet.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "taxameter-ports.XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, so it needs a writable buffer, and
        // `pattern` holds the real path only after the call.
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
    // A null and an empty value both mean the default queue, while "cups:" with nothing after it
    // is still a named queue, with an empty name. The cases without a known prefix are device
    // paths, taken whole.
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

using FilePortTest = TempFolder;

TEST_F(FilePortTest, AppendsRawBytesAndTouchesNothingBeforeTheFirst) {
    const fs::path path = folder / "report.prn";
    {
        // The inner scope destroys the port before the check, so a file created by its destructor
        // would be noticed too.
        auto unused = makeFilePort(path.string());
        EXPECT_EQ(unused->finish(), portStatus::ok);
    }
    EXPECT_FALSE(fs::exists(path));
    // The second round opens the same path with a new port: its bytes must follow the first
    // round's, and the byte above 0x7F must arrive unchanged.
    for (const char* run : {"ab\r\n", "\xc4\x0c"}) {
        auto port = makeFilePort(path.string());
        EXPECT_EQ(sendAll(*port, run), portStatus::ok);
        EXPECT_EQ(port->finish(), portStatus::ok);
        // Finishing twice must be harmless.
        EXPECT_EQ(port->finish(), portStatus::ok);
    }
    EXPECT_EQ(contents(path), "ab\r\n\xc4\x0c");
}

TEST_F(FilePortTest, AFileThatCannotBeOpenedIsAnIoError) {
    // The parent folder does not exist, so the file can't be created. Making the port does not
    // report that; the first byte does, and finish then has nothing left to fail.
    auto port = makeFilePort((folder / "missing" / "report.prn").string());
    EXPECT_EQ(port->sendByte('a'), portStatus::ioError);
    EXPECT_EQ(port->finish(), portStatus::ok);
}

using DevicePortTest = TempFolder;

TEST_F(DevicePortTest, WritesRawBytesToAFifo) {
    const fs::path fifo = folder / "lp";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The reader comes first: a FIFO can't be opened for writing without blocking while nobody
    // reads. O_NONBLOCK lets this open return although there is no writer yet.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    auto port = makeDevicePort(fifo.string());
    const std::string bytes = "Bericht\r\n\xc4\xc4\r\n";
    EXPECT_EQ(sendAll(*port, bytes), portStatus::ok);
    EXPECT_EQ(port->finish(), portStatus::ok);
    std::string received(64, '\0');
    // One read is enough: the 13 bytes already wait in the FIFO and the buffer has room for 64.
    const ssize_t got = ::read(reader, received.data(), received.size());
    ::close(reader);
    ASSERT_GE(got, 0);
    received.resize(static_cast<std::size_t>(got));
    EXPECT_EQ(received, bytes);
}

TEST_F(DevicePortTest, WritesToAPlainFileWithoutPrinterStatus) {
    const fs::path path = folder / "device";
    // The temporary stream closes at the end of the statement, so the 'x' is in the file before
    // the port opens it.
    std::ofstream(path).put('x');
    auto port = makeDevicePort(path.string());
    EXPECT_EQ(sendAll(*port, "ab"), portStatus::ok);
    EXPECT_EQ(port->finish(), portStatus::ok);
    EXPECT_EQ(contents(path), "ab");  // a device is written, not appended to
}

TEST_F(DevicePortTest, FailuresAreReportedAsThePrinterWould) {
    const fs::path fifo = folder / "lp";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Keeps the cases that have to wait for a time-out short.
    const auto shortWait = std::chrono::milliseconds(50);

    {
        SCOPED_TRACE("no device at the path");
        EXPECT_EQ(makeDevicePort((folder / "none").string(), shortWait)->sendByte('a'), portStatus::ioError);
    }
    {
        SCOPED_TRACE("nobody reading: not ready");
        // The path exists but has no reader. That counts as a printer that is not ready, unlike
        // the missing path above, which is an I/O error.
        EXPECT_EQ(makeDevicePort(fifo.string(), shortWait)->sendByte('a'), portStatus::timeOut);
    }
    {
        SCOPED_TRACE("a reader that takes nothing: the byte is not taken in time");
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        // Must follow the reader's open, since a non-blocking open for writing fails on a FIFO
        // without a reader.
        const int filler = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        ASSERT_GE(filler, 0);
        const std::string block(4096, 'z');
        // Fills the FIFO until a write would block. A whole block can be refused while a little
        // room is left, so single bytes fill the rest; otherwise the port's byte might still fit.
        while (::write(filler, block.data(), block.size()) > 0) {
        }
        while (::write(filler, block.data(), 1) > 0) {
        }
        auto port = makeDevicePort(fifo.string(), shortWait);
        EXPECT_EQ(port->sendByte('a'), portStatus::timeOut);
        ::close(filler);
        ::close(reader);
    }
    {
        SCOPED_TRACE("the reader went away: an I/O error");
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        auto port = makeDevicePort(fifo.string(), shortWait);
        // This byte makes the port open the FIFO while the reader is there. Closing the reader
        // then breaks an open connection, and the next write fails with an error only because
        // SetUp ignores SIGPIPE.
        EXPECT_EQ(port->sendByte('a'), portStatus::ok);
        ::close(reader);
        EXPECT_EQ(port->sendByte('b'), portStatus::ioError);
    }
}

TEST(ParallelPortStatus, PaperOutIsActiveHighErrorActiveLow) {
    constexpr int busy = 0x80, ack = 0x40, paperOut = 0x20, selected = 0x10, noError = 0x08;
    struct Case {
        int lpStatus;
        unsigned expected;
    };
    // Busy, acknowledge and selected don't change the result, as the first three rows show. The
    // error line counts when its bit is clear, so `selected` alone is an I/O error and `paperOut`
    // alone gives both errors.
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

// A server that is not there takes no byte: the printer times out. The job
// is begun only at the first byte, so a port that sends nothing asks no
// server at all.
TEST(CupsPort, NoServerIsATimeOut) {
    ::setenv("CUPS_SERVER", "/nonexistent/taxameter/cups.sock", 1);
    ::unsetenv("LPDEST");
    ::unsetenv("PRINTER");
    // The variables are set before any port is made, so CUPS finds neither a server nor a default
    // queue from the environment.
    EXPECT_EQ(makeCupsPort({})->finish(), portStatus::ok);
    for (const char* queue : {"", "Buero"}) {
        SCOPED_TRACE(queue);
        auto port = makeCupsPort(queue);
        EXPECT_EQ(port->sendByte('a'), portStatus::timeOut);
        // The failed byte has been reported already; finish does not report it again.
        EXPECT_EQ(port->finish(), portStatus::ok);
    }
}

}  // namespace
}  // namespace taxameter
