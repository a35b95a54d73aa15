#include "app/ConfigCommandsLogic.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "app/ListLogic.h"
#include "config/ConfigStream.h"
#include "config/ConfigTextFile.h"
#include "device/ConfigImportError.h"
#include "device/ModelCodes.h"
#include "platform/Long32.h"
#include "platform/ReplaceFile.h"

namespace {
constexpr char kHeaderStart[] = "[Lanterra Server Configuration File";

// The first two blank-separated words of a line; an absent word is "".
void SplitLine(const std::string& line, std::string& key, std::string& value)
{
    char k[128] = {}, v[128] = {};
    std::sscanf(line.c_str(), "%127s %127s", k, v);
    key = k;
    value = v;
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

struct AddressLine {
    ConfigKey key;
    uint32_t ServerInfo::*field;
    uint64_t bit;
};
const AddressLine kAddressLines[] = {
    {"D_CONF_ETH_FLAG_AUTOIP", &ServerInfo::addressMode, kFieldAddressMode},
    {"D_CONF_ETH_IPADDR", &ServerInfo::ipAddress, kFieldIpAddress},
    {"D_CONF_ETH_IPMASK", &ServerInfo::netmask, kFieldNetmask},
    {"D_CONF_ETH_GATEWAY", &ServerInfo::gateway, kFieldGateway},
    {"D_CONF_ETH_DNSSIP1", &ServerInfo::dns2, kFieldDns2},
    {"D_CONF_ETH_DNSSIP", &ServerInfo::dns1, kFieldDns1},
};

// The values of the address lines as the ORV-570's importer takes them: the
// last line of each key after the model line, up to the end line.
std::vector<std::optional<std::string>> LastAddressValues(ConfigStream& file)
{
    std::vector<std::optional<std::string>> values(std::size(kAddressLines));
    std::string line, key, value;
    while (file.ReadLine(line) && !IsConfigFileEndLine(line)) {
        if (line.empty() || line[0] == '#')
            continue;
        SplitLine(line, key, value);
        for (size_t i = 0; i < std::size(kAddressLines); ++i)
            if (key == kAddressLines[i].key.fileKey())
                values[i] = value;
    }
    return values;
}

// As the other rows' importers take them: the first line of each key.
std::vector<std::optional<std::string>> FirstAddressValues(ConfigStream& file)
{
    std::vector<std::optional<std::string>> values;
    for (const AddressLine& a : kAddressLines) {
        const char* value = ReadItemValue(a.key, file);
        values.push_back(IsDoNothing(value) ? std::nullopt : std::optional<std::string>(value));
    }
    return values;
}
}  // namespace

PreParseResult PreParseImportFile(const std::string& path, const ServerInfo& focused, ServerInfo* edited,
                                  uint64_t* fieldMask)
{
    // Read once, as the import reads it, and judged as the import judges it.
    std::unique_ptr<ConfigStream> file = OpenConfigImport(path.c_str());
    if (!file)
        return PreParseResult::FormatError;
    const uint32_t whole = WholeConfigFileError(*file);
    if (whole == kImportErrNotPlainText)
        return PreParseResult::NotPlainText;
    std::string line, key, value;
    if (!file->ReadLine(line) || !StartsWith(line, kHeaderStart))
        return PreParseResult::FormatError;

    // Without a ModelName line there is no model check. A file of another
    // model is named as such, whole or not.
    bool modelLine = false;
    while (!modelLine && file->ReadLine(line)) {
        SplitLine(line, key, value);
        if (!StartsWith(key, "ModelName"))
            continue;
        // An empty value matches every device.
        size_t n = value.size();
        if (std::strncmp(value.c_str(), focused.modelName, n) != 0 || std::strlen(focused.modelName) < n)
            return PreParseResult::ModelMismatch;
        modelLine = true;
    }
    if (whole == kImportErrFileCut)
        return PreParseResult::FileCut;

    std::memcpy(edited, &focused, sizeof focused);
    *fieldMask = 0;
    // The address lines the row's importer reads, read the way it reads them:
    // the ORV-570's from the model line on, or after the header without one.
    std::vector<std::optional<std::string>> values;
    if (IsOrv570Model(focused.modelCode)) {
        if (!modelLine && (!file->Rewind() || !file->ReadLine(line)))
            return PreParseResult::FormatError;
        values = LastAddressValues(*file);
    } else {
        values = FirstAddressValues(*file);
    }
    for (size_t i = 0; i < std::size(kAddressLines); ++i) {
        if (!values[i])
            continue;
        const AddressLine& a = kAddressLines[i];
        const char* text = values[i]->c_str();
        // The export writes an address of 0 as a bare key: read it back as 0,
        // not as the conversion's refusal value (255.255.255.255).
        uint32_t v = a.field == &ServerInfo::addressMode ? uint32_t(Atol32(text))
                     : *text == 0                          ? 0
                                                           : ::inet_addr(text);
        edited->*a.field = v;
        if (v != focused.*a.field)
            *fieldMask |= a.bit;
    }
    return PreParseResult::Ok;
}

std::string WebConsoleAddress(const ServerInfo& server)
{
    char text[64];
    std::string ip = FormatAddress(server.ipAddress);
    if (IsNamedVideoServer(server))
        std::snprintf(text, sizeof text, "http://%s:%u", ip.c_str(), unsigned(WebPort(server)));
    else
        std::snprintf(text, sizeof text, "http://%s", ip.c_str());
    return text;
}

std::string NoBrowserText(const std::string& address)
{
    return "No web browser is set up on this computer.\nOpen " + address + " in a web browser.";
}

bool RecordsDiffer(const ServerInfo& a, const ServerInfo& b)
{
    // The edited copy is a byte copy of the record, so its padding matches too.
    return std::memcmp(&a, &b, sizeof a) != 0;
}

std::string WithDefaultExtension(const std::string& path, const std::string& extension)
{
    size_t slash = path.find_last_of('/');
    size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (nameStart >= path.size() || path.find('.', nameStart) != std::string::npos)
        return path;
    return path + "." + extension;
}

std::string ExportFileProblem(const std::string& path)
{
    ReplaceFile probe(path, ReplaceKind::Private);
    return probe.file() ? std::string() : probe.reason();
}

std::string FileNotWrittenText(const std::string& path, const std::string& reason)
{
    return "The file " + path + " could not be written: " + reason + ".";
}
