// One converter row's import reader (ORV_FUZZ_ROW) over a fuzzed device record
// and configuration file: the record is held at exactly the row's size, and two
// runs from copies of the same record and listing must agree in every byte.
#include <cstring>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "RecordInput.h"
#include "config/ConfigStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietAndQuick();
    fuzz::Input in(data, size);
    const DeviceRecord device = ReadDeviceRecord(in, ORV_FUZZ_ROW);
    const std::string text(in.rest());

    struct Run {
        std::vector<uint8_t> record;
        ServerInfo server;
        ChangedGroupMask mask;
        uint32_t errors = 0;
    };
    auto importOnce = [&](Run& r) {
        r.record = std::vector<uint8_t>(device.record);
        r.server = device.server;
        ConfigStream stream(text);
        r.errors = device.row->ImportText(r.server, r.record.data(), stream, r.mask);
        FUZZ_CHECK(r.record.size() == device.record.size());
        FUZZ_CHECK(fuzz::AllTextsTerminated(r.server));
    };
    auto runs = std::make_unique<Run[]>(2);
    Run& first = runs[0];
    Run& second = runs[1];
    importOnce(first);
    importOnce(second);
    FUZZ_CHECK(first.errors == second.errors);
    FUZZ_CHECK(first.mask.first == second.mask.first && first.mask.second == second.mask.second);
    FUZZ_CHECK(first.record == second.record);
    FUZZ_CHECK(fuzz::SameFields(first.server, second.server));
    return 0;
}
