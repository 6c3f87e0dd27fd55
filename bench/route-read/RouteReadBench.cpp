// Times the route adapter's read of the IPv4 routing table (GetIpForwardTable,
// sorted, with its size query), run under Wine inside the namespace that
// bench/route-table-read.sh prepares. Prints the rows read and the fastest and
// median of the reads.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/win32/Win32Routes.h"

int main(int argc, char** argv) {
  const int reads = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  dezor::win32::Win32Routes routes;
  std::vector<double> seconds;
  std::size_t rows = 0;
  for (int i = 0; i < reads; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const dezor::Ipv4ForwardTable table = routes.ReadForwardTable();
    seconds.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    rows = table.rows.size();
    if (table.sizeQueryError != 122) {
      std::printf("the size query failed with error %u\n", table.sizeQueryError);
      return 1;
    }
  }
  std::sort(seconds.begin(), seconds.end());
  std::printf("ReadForwardTable: %zu rows, %d reads, fastest %.3f s, median %.3f s\n", rows, reads,
              seconds.front(), seconds[seconds.size() / 2]);
  return 0;
}
