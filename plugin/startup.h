// Start-up state, written once by REALPluginMain and read-only afterwards.
#pragma once

#include "system/system.h"

struct WideEntryPoints {
  SysGetUserNameWFn getUserNameW;
  SysGetComputerNameWFn getComputerNameW;
  SysGetLocaleInfoWFn getLocaleInfoW;
};

extern WideEntryPoints gWideEntryPoints;
extern bool gDisplayNameSupported;

// Probes the Windows version and resolves the optional wide entry points.
void ProbeSystem(void);

// Forgets the start-up state, as in a freshly loaded library.
void StartupResetForTests(void);
