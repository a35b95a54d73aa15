// One converter row's export (ORV_FUZZ_ROW) over a fuzzed device record held at
// exactly the row's size: the text is a configuration file (header first, no
// NUL, importable under the import size bound), the record is left as it was,
// and the same record gives the same text.
#include <string>

#include "FuzzSupport.h"
#include "RecordInput.h"
#include "config/ConfigStream.h"
#include "config/ConfigTextFile.h"

namespace {
constexpr size_t kImportBound = 1 << 20;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietAndQuick();
    fuzz::Input in(data, size);
    const DeviceRecord device = ReadDeviceRecord(in, ORV_FUZZ_ROW);
    FUZZ_CHECK(device.row->ExportText != nullptr);

    auto exportOnce = [&]() {
        const std::vector<uint8_t> record(device.record);
        ConfigStream stream;
        device.row->ExportText(stream, device.server, record.data());
        FUZZ_CHECK(!stream.failed());
        FUZZ_CHECK(record == device.record);
        return stream.contents();
    };
    const std::string text = exportOnce();
    const std::string header = std::string(kConfigFileHeader) + "\r\n";
    FUZZ_CHECK(text.compare(0, header.size(), header) == 0);
    FUZZ_CHECK(text.find('\0') == std::string::npos);
    FUZZ_CHECK(text.size() < kImportBound);
    FUZZ_CHECK(exportOnce() == text);
    return 0;
}
