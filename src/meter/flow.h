// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The phases of one run: start-up, entry dialog, meter start, meter loop
// (with pause), end phase, shutdown.
#include "meter/meter_state.h"

namespace taxameter {

enum class PassOutcome { nextPass, pause, endMeeting };

void startUp(Meter& meter);
PassOutcome meterPass(Meter& meter);
void pauseMeter(Meter& meter);
void updatePersons(Meter& meter);
void runMeterLoop(Meter& meter);
void shutDown(Meter& meter);

// One whole run from start-up to the end of the program; gives the exit
// status. Every end (normal, break key, closed window, run-time error)
// passes through here.
int runMeeting(Services& services);
int runMeeting(Meter& meter);

// Parts of the run that live in their own files.
void drawFixedScreen(Meter& meter);       // fixed_screen.cpp
void entryDialog(Meter& meter);           // entry_dialog.cpp
void writePersonsLine(Meter& meter);      // entry_dialog.cpp
void perSecondFromRate(Meter& meter);     // accumulation.cpp
void startMeter(Meter& meter);            // accumulation.cpp
void accumulateSecond(Meter& meter);      // accumulation.cpp
void computeEndFigures(Meter& meter);     // accumulation.cpp
void drawClockReadOut(Meter& meter);      // seven_segment.cpp
void drawAmountReadOut(Meter& meter);     // seven_segment.cpp
void showAmountInCaption(Meter& meter);   // seven_segment.cpp
void endPhase(Meter& meter);              // results.cpp

}  // namespace taxameter
