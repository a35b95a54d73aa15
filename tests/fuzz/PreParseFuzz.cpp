// The import's pre-parse (PreParseImportFile) over a fuzzed file. The head
// picks the listed model and its six address fields; the rest is the file. A
// file not opening with the header is a format error; an accepted one changes
// only the six fields in the edited copy, and the mask marks every one that
// differs from the listing (and may mark one a later line set back).
#include <cstring>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "app/ConfigCommandsLogic.h"
#include "device/ModelCodes.h"

namespace {

struct Field {
    uint32_t ServerInfo::*member;
    uint64_t bit;
};
const Field kFields[] = {
    {&ServerInfo::addressMode, kFieldAddressMode}, {&ServerInfo::ipAddress, kFieldIpAddress},
    {&ServerInfo::netmask, kFieldNetmask},         {&ServerInfo::gateway, kFieldGateway},
    {&ServerInfo::dns2, kFieldDns2},               {&ServerInfo::dns1, kFieldDns1},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    auto focused = std::make_unique<ServerInfo>();
    fuzz::FillBytes(focused.get(), 0);
    const ModelNameRow& model = ModelNameTable[in.u8() % std::size(ModelNameTable)];
    std::strcpy(focused->modelName, model.name);
    focused->modelCode = model.code;
    for (const Field& f : kFields)
        focused.get()->*f.member = in.le32();
    const std::string_view text = in.rest();

    const std::string path = fuzz::ScratchDir::Get() / "import.ini";
    FUZZ_CHECK(fuzz::WriteFile(path, text));
    auto edited = std::make_unique<ServerInfo>();
    fuzz::FillBytes(edited.get(), 0x5A);
    auto fieldMask = std::make_unique<uint64_t>(0xDEAD);
    PreParseResult result = PreParseImportFile(path, *focused, edited.get(), fieldMask.get());
    const uint64_t mask = *fieldMask;

    const std::string_view header = "[Lanterra Server Configuration File";
    if (text.substr(0, header.size()) != header)
        FUZZ_CHECK(result == PreParseResult::FormatError);
    if (result != PreParseResult::Ok)
        return 0;

    uint64_t fields = 0;
    for (const Field& f : kFields) {
        if (edited.get()->*f.member != focused.get()->*f.member)
            FUZZ_CHECK(mask & f.bit);
        fields |= f.bit;
        edited.get()->*f.member = focused.get()->*f.member;
    }
    FUZZ_CHECK((mask & ~fields) == 0);
    FUZZ_CHECK(std::memcmp(edited.get(), focused.get(), sizeof(ServerInfo)) == 0);
    return 0;
}
