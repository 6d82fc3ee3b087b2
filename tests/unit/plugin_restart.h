// Starting the plug-in again inside a test, after scripting what the system
// and the host will show it at start-up.
#pragma once

#include "host/host.h"
#include "plugin/entry.h"
#include "system/fake.h"

// `configure` runs on a fresh fake system and a fresh host (strings kept);
// call counts are cleared once the plug-in has started.
template <typename Configure>
void RestartPlugin(Configure configure) {
  fake::reset();
  host::reset();
  configure();
  PluginResetForTests();
  host::start_plugin(REALPluginMain);
  fake::clear_counts();
}
