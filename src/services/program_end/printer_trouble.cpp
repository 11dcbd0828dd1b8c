// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/program_end/printer_trouble.h"

namespace taxameter {

namespace {

// Marks the English lines for the message catalogue's extraction.
constexpr const char* forTranslation(const char* english) { return english; }

// Turns the printer port's trouble code into a pair of fixed sentences, one English and one
// German, by looking it up in a constant table. Each Entry is one row of that table and ties a
// code to its pair. writePrinterFailure in program_end.cpp passes in port.trouble(), sends the
// English line to the terminal through writeMessage and hands the German one on as the reason
// shown on the error screen. Nothing here keeps state or allocates, so a lookup works at any point
// of the program's end, even when memory is short.
struct Entry {
    // The search key. Each code has one row; if a code were entered twice, the later row would
    // never be reached.
    PrinterTrouble trouble;
    // Both pointers refer to string literals. In the German text an umlaut escape is one byte and
    // so counts as one of the 80 characters. A \x escape swallows every hex digit after it:
    // "l\x84uft" works because u is not one, but an umlaut followed by a to f or a digit needs the
    // literal split in two there.
    TroubleLine line;
};

// German in code page 437: \x84 a-umlaut, \x94 o-umlaut, \x81 u-umlaut,
// \xE1 sharp s.
constexpr Entry lines[] = {
    {PrinterTrouble::none, {forTranslation("Printing failed."), "Drucken fehlgeschlagen."}},
    {PrinterTrouble::serverDown,
     {forTranslation("Printing failed: the CUPS print service does not answer or is not running."),
      "Drucken fehlgeschlagen: Der Druckdienst CUPS antwortet nicht oder l\x84uft nicht."}},
    {PrinterTrouble::noSuchQueue,
     {forTranslation("Printing failed: CUPS has no printer queue of that name."),
      "Drucken fehlgeschlagen: CUPS hat keine Druckerwarteschlange dieses Namens."}},
    {PrinterTrouble::noDefault,
     {forTranslation("Printing failed: no default printer is set in CUPS."),
      "Drucken fehlgeschlagen: In CUPS ist kein Standarddrucker eingestellt."}},
    {PrinterTrouble::jobRefused,
     {forTranslation("Printing failed: CUPS refused the print job."),
      "Drucken fehlgeschlagen: CUPS hat den Druckauftrag abgelehnt."}},
    {PrinterTrouble::libraryMissing,
     {forTranslation("Printing failed: the CUPS library (libcups) cannot be loaded."),
      "Drucken fehlgeschlagen: Die CUPS-Bibliothek (libcups) l\x84sst sich nicht laden."}},
    {PrinterTrouble::loginNeeded,
     {forTranslation("Printing failed: the CUPS server asks for a login (Unauthorized)."),
      "Drucken fehlgeschlagen: Der CUPS-Server verlangt eine Anmeldung (Unauthorized)."}},
    {PrinterTrouble::forbidden,
     {forTranslation("Printing failed: the CUPS server does not allow it (Forbidden)."),
      "Drucken fehlgeschlagen: Der CUPS-Server erlaubt es nicht (Forbidden)."}},
    {PrinterTrouble::encryptionRequired,
     {forTranslation("Printing failed: the CUPS server asks for encryption (Upgrade Required)."),
      "Drucken fehlgeschlagen: CUPS verlangt Verschl\x81sselung (Upgrade Required)."}},
    {PrinterTrouble::serverError,
     {forTranslation("Printing failed: the CUPS server failed (Internal Server Error)."),
      "Drucken fehlgeschlagen: Fehler im CUPS-Server (Internal Server Error)."}},
    {PrinterTrouble::serverRefused,
     {forTranslation("Printing failed: the CUPS server gave an answer that cannot be used."),
      "Drucken fehlgeschlagen: Die Antwort des CUPS-Servers ist unbrauchbar."}},
    {PrinterTrouble::missing,
     {forTranslation("Printing failed: the printer device or file (or its folder) does not exist."),
      "Drucken fehlgeschlagen: Druckger\x84t oder Datei (oder ihr Ordner) fehlt."}},
    {PrinterTrouble::noPermission,
     {forTranslation("Printing failed: no permission to write to the printer device or file."),
      "Drucken fehlgeschlagen: Keine Schreibrechte f\x81r Druckger\x84t oder Datei."}},
    {PrinterTrouble::inUse,
     {forTranslation("Printing failed: the file is in use by another program."),
      "Drucken fehlgeschlagen: Die Datei wird von einem anderen Programm benutzt."}},
    {PrinterTrouble::busy,
     {forTranslation("Printing failed: the printer device is busy or not ready."),
      "Drucken fehlgeschlagen: Das Druckger\x84t ist belegt oder nicht bereit."}},
    {PrinterTrouble::readOnly,
     {forTranslation("Printing failed: the printer device or file is read-only."),
      "Drucken fehlgeschlagen: Druckger\x84t oder Datei ist schreibgesch\x81tzt."}},
    {PrinterTrouble::notAPrinter,
     {forTranslation("Printing failed: the setting names neither a printer device nor a file."),
      "Drucken fehlgeschlagen: Die Einstellung nennt weder Druckger\x84t noch Datei."}},
    {PrinterTrouble::writeFailed,
     {forTranslation("Printing failed: writing to the printer device or file failed."),
      "Drucken fehlgeschlagen: Schreiben auf Druckger\x84t oder Datei ging schief."}},
    {PrinterTrouble::noByteTaken,
     {forTranslation("Printing failed: the printer took nothing for 5 s (not ready or off line)."),
      "Drucken fehlgeschlagen: Der Drucker nahm 5 s nichts an (nicht bereit, offline)."}},
    {PrinterTrouble::outOfPaper,
     {forTranslation("Printing failed: the printer is out of paper."),
      "Drucken fehlgeschlagen: Der Drucker hat kein Papier mehr."}},
    {PrinterTrouble::printerError,
     {forTranslation("Printing failed: the printer reports an error (off line or not ready)."),
      "Drucken fehlgeschlagen: Der Drucker meldet einen Fehler (offline, nicht bereit)."}},
    {PrinterTrouble::spoolerSilent,
     {forTranslation("Printing failed: the Windows print spooler does not answer."),
      "Drucken fehlgeschlagen: Der Windows-Druckspooler antwortet nicht."}},
    {PrinterTrouble::noSuchPrinter,
     {forTranslation("Printing failed: Windows has no printer of that name."),
      "Drucken fehlgeschlagen: Windows kennt keinen Drucker dieses Namens."}},
    {PrinterTrouble::noDefaultPrinter,
     {forTranslation("Printing failed: no default printer is set in Windows."),
      "Drucken fehlgeschlagen: In Windows ist kein Standarddrucker eingestellt."}},
    {PrinterTrouble::spoolerRefused,
     {forTranslation("Printing failed: the print spooler refused the print job."),
      "Drucken fehlgeschlagen: Der Druckspooler hat den Druckauftrag abgelehnt."}},
};

}  // namespace

// Returns the pair by value. Only the two pointers are copied, and the literals behind them live
// as long as the program, so the caller may keep them and need not free them. Neither is null,
// since each row fills both.
TroubleLine troubleLine(PrinterTrouble trouble) {
    // Compares codes instead of using the code as an index, so the rows need not follow the order
    // of the enumerators. For outOfPaper, 19 rows are passed over before lines[19] matches.
    for (const Entry& entry : lines) {
        if (entry.trouble == trouble) return entry.line;
    }
    // Reached only for a code without a row, since none itself already matches in the loop. The
    // general "Printing failed." row must therefore stay first: with another row there, an
    // unlisted trouble would be reported with a specific but wrong cause. A new enumerator without
    // a row still compiles and ends up here.
    return lines[0].line;
}

}  // namespace taxameter
