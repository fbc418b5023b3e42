#pragma once
// --soak TAPS [--seed N] [--content DIR]: the soak bot (SoakBot.h) plays the "Ingame" level
// headless for TAPS inputs and prints its figures as one line of JSON:
//   {"seed": 5, "taps": 100000, "frames": 512345, "reloads": 812, "cleared": 301,
//    "solverTaps": 61234, "settleFramesMost": 231, "sequenceErrors": 77, "wallSeconds": 1234.5}
// A failed check prints the fault with its seed and tap number on stderr and exits with 1;
// the same seed plays the same run.

#include "app/CommandLine.h"

/// Runs --soak: prints the figures (or the failure) and returns the exit code.
int RunSoak(const CommandLine& cl);
