/*
 * Joins the version, the system facts and the network mode into one line of text.
 */
#include "core/diagnostics/StartLine.h"

namespace dezor {

Text StartLine(TextView programVersion, SystemFactsPort& facts, bool simulatedNetwork) {
  const Text windows = facts.WindowsVersion();
  Text line = u"Dezor ";
  line += programVersion;
  line += u" started on ";
  // An empty version text counts as unknown, so the sentence still reads whole.
  line += windows.empty() ? Text(u"an unknown Windows version") : windows;
  line += facts.IsWindows64() ? u" (64-bit Windows)" : u" (32-bit Windows)";
  if (simulatedNetwork) line += u", simulated network";
  return line;
}

}  // namespace dezor
