#pragma once
// The adapter report as the main window's hidden diagnostics show it, one
// message box per line: for each adapter its name, its interface index as 8
// hexadecimal digits, its addresses ("address/mask", comma-separated; only
// when it has any) and an empty separator line.
#include <vector>

#include "core/base/Text.h"
#include "core/ports/RoutePort.h"

namespace dezor {

std::vector<Text> AdapterReportLines(const std::vector<AdapterReport>& adapters);

}  // namespace dezor
