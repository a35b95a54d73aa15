// What one helper call costs against the size of the route table: each call
// reads the tables once and looks the address up in a set, so its time grows
// like iproute2's own dump of the table (the peer here), not faster.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "HostTablesSupport.h"
#include "platform/NetAdminProtocol.h"
#include "support/DeviceNetwork.h"

namespace {

double MillisecondsOf(const std::function<void()>& fn, int times)
{
    auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < times; ++k)
        fn();
    std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / times;
}

TEST_F(Reachability, HelperCallAgainstLargeRouteTables)
{
    if (getuid() != 0)
        GTEST_SKIP() << "needs root for the helper's capability";
    HelperCopy helper(0, 0755, true);
    ASSERT_TRUE(helper.ok());
    const std::string h = std::to_string(ifindex_);
    size_t made = 0;
    for (size_t size : {5000u, 20000u, 50000u, 200000u}) {
        std::vector<std::string> batch;
        for (; made < size; ++made)
            batch.push_back("route add 172." + std::to_string(16 + made / 65536) + "." +
                            std::to_string(made / 256 % 256) + "." + std::to_string(made % 256) +
                            "/32 via 10.1.0.254 proto boot");
        std::string why;
        ASSERT_TRUE(RunIpBatch(batch, &why)) << why;
        double call = MillisecondsOf([&] {
            ASSERT_EQ(helper.Run({"neigh-set", h, "192.168.77.5", kMacText}), 0);
            ASSERT_EQ(helper.Run({"neigh-del", h, "192.168.77.5", kMacText}), 0);
        }, 3) / 2;
        double dump = MillisecondsOf([&] {
            ASSERT_TRUE(RunProgram({"sh", "-c", "ip -4 route show table all >/dev/null"}));
        }, 3);
        std::printf("%zu routes: helper call %.1f ms, ip route dump %.1f ms, ratio %.2f\n", size, call,
                    dump, call / dump);
        // Both read the table once; the helper also reads the other tables.
        EXPECT_LT(call / dump, 4.0) << size;
    }
}

}  // namespace
