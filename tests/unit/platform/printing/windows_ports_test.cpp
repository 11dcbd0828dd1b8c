// SPDX-License-Identifier: GPL-2.0-or-later
// The Windows host's printer ports: the setting and what the start says of
// it, the file port, a bare path, the spooler without the printer, and the
// worker's bounded waits.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "platform/printing/windows/port_worker.h"
#include "platform/printing/windows/windows_ports.h"

namespace taxameter {
namespace {

namespace fs = std::filesystem;

// The states of all bytes are joined, so a failure in the middle still shows at the end; sending
// goes on after it.
unsigned sendAll(PrinterPort& port, const std::string& bytes) {
    unsigned status = portStatus::ok;
    for (const char c : bytes) status |= port.sendByte(static_cast<std::uint8_t>(c));
    return status;
}

std::string contents(const fs::path& path) {
    // Binary, since text mode on Windows would turn CR LF into LF and hide what the port really
    // wrote.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class WindowsPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time apart. Tests in one process
        // share the name, one after the other, each removing the folder at its end.
        folder = fs::temp_directory_path() / ("taxameter-ports-" + std::to_string(GetCurrentProcessId()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST(WindowsPrinterSettings, ChooseThePort) {
    using Kind = WindowsPrinterSetting::Kind;
    struct Case {
        const char* value;
        Kind kind;
        const char* target;
    };
    // What has no known prefix is a device, taken unchanged. That holds for "cups:Buero" too, as
    // the prefix has no meaning on this host.
    const Case cases[] = {
        {nullptr, Kind::defaultPrinter, ""},
        {"", Kind::defaultPrinter, ""},
        {"printer:Büro", Kind::printer, "Büro"},
        {"file:C:\\Berichte\\sitzung.prn", Kind::file, "C:\\Berichte\\sitzung.prn"},
        {"LPT1:", Kind::device, "LPT1:"},
        {"\\\\.\\COM1", Kind::device, "\\\\.\\COM1"},
        {"cups:Buero", Kind::device, "cups:Buero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value == nullptr ? "(unset)" : c.value);
        const WindowsPrinterSetting setting = windowsPrinterSetting(c.value);
        EXPECT_EQ(setting.kind, c.kind);
        EXPECT_EQ(setting.target, c.target);
    }
}

TEST_F(WindowsPortTest, AFileIsCreatedAtTheFirstByteAndAppendedTo) {
    const fs::path path = folder / "bericht.prn";
    {
        const auto port = makeFilePort(path.string());
        EXPECT_FALSE(fs::exists(path));
        // The lone "\n" and the byte C4 must arrive as they are: no line end is translated and no
        // character converted.
        EXPECT_EQ(sendAll(*port, "A\r\n\xC4\n"), portStatus::ok);
        EXPECT_EQ(port->finish(), portStatus::ok);
    }
    const auto again = makeFilePort(path.string());
    EXPECT_EQ(sendAll(*again, "B"), portStatus::ok);
    EXPECT_EQ(again->finish(), portStatus::ok);
    EXPECT_EQ(contents(path), "A\r\n\xC4\nB");
}

TEST_F(WindowsPortTest, WhatCannotBeOpenedIsAnIoErrorNamingIt) {
    const std::string missing = (folder / "nirgends" / "x.prn").string();
    const auto file = makeFilePort(missing);
    EXPECT_EQ(file->sendByte('A'), portStatus::ioError);
    EXPECT_EQ(file->failure(), "printer file:" + missing + ": No such file or directory");
    EXPECT_EQ(file->trouble(), PrinterTrouble::missing);

    // A bare path is never created.
    const std::string bare = (folder / "lp").string();
    const auto device = makeDevicePort(bare);
    EXPECT_EQ(device->sendByte('A'), portStatus::ioError);
    EXPECT_EQ(device->failure(), "printer " + bare + ": No such file or directory");
    EXPECT_EQ(device->trouble(), PrinterTrouble::missing);
    EXPECT_FALSE(fs::exists(bare));
}

// A file that another program holds open without sharing (an editor, a
// viewer) is in use, not a busy device.
TEST_F(WindowsPortTest, AFileHeldByAnotherProgramIsInUse) {
    const fs::path path = folder / "offen.prn";
    // Share mode 0 refuses every other open until the handle is closed. CREATE_NEW makes sure the
    // file is this test's own.
    const HANDLE held = CreateFileW(path.wstring().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const auto file = makeFilePort(path.string());
    EXPECT_EQ(file->sendByte('A'), portStatus::ioError);
    EXPECT_EQ(file->failure(), "printer file:" + path.string() + ": in use by another program");
    EXPECT_EQ(file->trouble(), PrinterTrouble::inUse);
    // Closed before TearDown, which could not delete a file that is still held.
    CloseHandle(held);
}

TEST_F(WindowsPortTest, ABarePathToAnExistingFileIsAppendedTo) {
    const fs::path path = folder / "vorher.prn";
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // port opens the file.
    std::ofstream(path, std::ios::binary) << "alt";
    const auto port = makeDevicePort(path.string());
    EXPECT_EQ(sendAll(*port, "neu"), portStatus::ok);
    EXPECT_EQ(port->finish(), portStatus::ok);
    EXPECT_EQ(contents(path), "altneu");
}

// A path outside the ANSI code page, as the settings carry it (UTF-8).
TEST_F(WindowsPortTest, AFileNamedOutsideTheAnsiCodePageIsWritten) {
    const fs::path path = folder / L"Sitzung \u0141\u00f3d\u017a \u20ac.prn";
    // path.string() would convert to the ANSI code page, which may lack these letters. u8string()
    // gives UTF-8, but in char8_t, so the bytes are copied into a plain string.
    const std::u8string name = path.u8string();
    const auto port = makeFilePort(std::string(name.begin(), name.end()));
    EXPECT_EQ(sendAll(*port, "Bericht"), portStatus::ok);
    EXPECT_EQ(port->finish(), portStatus::ok);
    EXPECT_EQ(contents(path), "Bericht");
}

TEST(WindowsPrinterSettings, TheFolderAFileIsMadeIn) {
    // The last separator of either kind ends the folder. A root keeps its separator, "C:\\",
    // because "C:" alone means the current folder of that drive, which is right for "C:b.prn".
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\a\\b.prn", "C:\\a"}, {"C:\\b.prn", "C:\\"},   {"\\\\srv\\share\\b.prn", "\\\\srv\\share"},
        {"/tmp/b.prn", "/tmp"},    {"/b.prn", "/"},         {"b.prn", "."},
        {"C:b.prn", "C:"},         {"a/b\\c.prn", "a/b"},
    };
    for (const auto& [path, folder] : cases) EXPECT_EQ(windowsFolderOf(path), folder) << path;
}

// What the start names, before anything is printed; the printer is one
// the spooler cannot know, with a name outside the ANSI code page.
TEST_F(WindowsPortTest, TheSettingsProblemsAtStart) {
    using Kind = WindowsPrinterSetting::Kind;
    const std::string here = folder.string();
    fs::create_directories(folder / "ordner");
    std::ofstream(folder / "da.prn", std::ios::binary) << "x";
    struct Case {
        Kind kind;
        std::string target;
        std::string problem;
    };
    // An empty problem means the setting can be used. The literals are split before the "d"
    // because a hex escape takes in every hex digit that follows. The two kinds of length are both
    // covered: a single name of 260 characters, and a path of 305 whose parts have only 100 each.
    // Its folder does not exist either, but the length is what is named.
    const Case cases[] = {
        {Kind::defaultPrinter, "", ""},
        {Kind::printer, "B\xc3\xbcro \xc5\x81\xc3\xb3""d\xc5\xba", "Windows has no printer B\xc3\xbcro \xc5\x81\xc3\xb3""d\xc5\xba"},
        {Kind::file, here + "\\neu.prn", ""},
        {Kind::file, here + "\\da.prn", ""},
        {Kind::file, here + "\\ordner", "is a folder, not a file"},
        {Kind::file, here + "\\nirgends\\x.prn", "its folder " + here + "\\nirgends does not exist"},
        {Kind::file, here + "\\da.prn\\x.prn", "its folder " + here + "\\da.prn does not exist"},
        {Kind::device, "NUL:", ""},
        {Kind::device, "LPT9:", "does not exist"},
        {Kind::device, "LPT9", "does not exist"},
        {Kind::device, "lpt9", "does not exist"},
        {Kind::file, here + "\\" + std::string(256, 'x') + ".prn", "its name is too long for Windows"},
        {Kind::file, "C:\\" + std::string(100, 'a') + "\\" + std::string(100, 'b') + "\\" + std::string(100, 'c'),
         "its name is too long for Windows"},
        {Kind::device, here + "\\" + std::string(300, 'x'), "its name is too long for Windows"},
        {Kind::device, "\\\\.\\COM99", "does not exist"},
        {Kind::device, here + "\\da.prn", ""},
        {Kind::device, here + "\\lp", "does not exist"},
        {Kind::device, here + "\\ordner", "is a folder, not a printer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(windowsPrinterSettingProblem({c.kind, c.target}, PortWaits{}), c.problem);
    }
}

TEST(SpoolerPort, APrinterThatIsNotThereIsATimeOutNamingIt) {
    const auto port = makeSpoolerPort("Kein Drucker dieses Namens");
    // A missing printer is a time-out, as from a printer that does not answer, while a missing
    // file is an I/O error.
    EXPECT_EQ(port->sendByte('A'), portStatus::timeOut);
    EXPECT_NE(port->failure().find("printer printer:Kein Drucker dieses Namens: "), std::string::npos)
        << port->failure();
    EXPECT_EQ(port->trouble(), PrinterTrouble::noSuchPrinter);
    // The failure was already given with the byte, so finish() does not report it a second time.
    EXPECT_EQ(port->finish(), portStatus::ok);
}

TEST(PortWorker, ACallThatDoesNotReturnIsGivenUpAtTheLimitOrForAQuit) {
    // Shared and captured by value: a call that was given up keeps running after its worker is
    // gone, perhaps even after this test has returned, and must still find the flag.
    auto release = std::make_shared<std::atomic<bool>>(false);
    const auto blocked = [release] {
        while (!release->load()) Sleep(5);
    };
    PortWaits waits;
    PortWait wait(waits);
    {
        PortWorker worker;
        wait.begin(std::chrono::milliseconds(50));
        EXPECT_TRUE(worker.run([] {}, wait));
        // begin() starts the limit anew; each run gets its own 50 ms.
        wait.begin(std::chrono::milliseconds(50));
        EXPECT_FALSE(worker.run(blocked, wait));
        EXPECT_TRUE(wait.expired());
        // A worker whose call was left behind takes no other.
        wait.begin(std::chrono::milliseconds(50));
        EXPECT_FALSE(worker.run([] {}, wait));
    }
    int asked = 0;
    PortWaits quitting;
    // True from the third question on and not only once, so that quit() still holds when it is
    // asked again after the run.
    quitting.quitRequested = [&asked] { return ++asked > 2; };
    PortWait quitWait(quitting);
    {
        PortWorker worker;
        // A minute, so that the quit request and not the limit ends this run.
        quitWait.begin(std::chrono::milliseconds(60000));
        EXPECT_FALSE(worker.run(blocked, quitWait));
        EXPECT_TRUE(quitWait.quit());
    }
    // Set only after both workers have been destroyed: a destructor that waited for its blocked
    // call would hang here for good. Now the calls left behind can end.
    release->store(true);
}

}  // namespace
}  // namespace taxameter
