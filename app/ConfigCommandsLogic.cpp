#include "app/ConfigCommandsLogic.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstring>

#include "app/ListLogic.h"
#include "config/ConfigStream.h"
#include "platform/Long32.h"
#include "platform/ReplaceFile.h"

namespace {
// The import reads lines of at most 127 characters; a longer one is read as
// several.
constexpr int kLineBuffer = 128;
constexpr char kHeaderStart[] = "[Lanterra Server Configuration File";

struct File {
    FILE* f;
    ~File()
    {
        if (f)
            std::fclose(f);
    }
};

// The first two blank-separated words of a line; an absent word is "".
void SplitLine(const char* line, char* key, char* value)
{
    key[0] = value[0] = 0;
    std::sscanf(line, "%127s %127s", key, value);
}

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}
}  // namespace

PreParseResult PreParseImportFile(const std::string& path, const ServerInfo& focused, ServerInfo* edited,
                                  uint64_t* fieldMask)
{
    File file{OpenConfigImportFile(path.c_str())};  // refuses a file far larger than any export
    if (!file.f)
        return PreParseResult::FormatError;
    char line[kLineBuffer], key[kLineBuffer], value[kLineBuffer];
    if (!std::fgets(line, sizeof line, file.f) || !StartsWith(line, kHeaderStart))
        return PreParseResult::FormatError;

    // Without a ModelName line the file is read to its end: no model check,
    // and no address line is found after it either.
    while (std::fgets(line, sizeof line, file.f)) {
        SplitLine(line, key, value);
        if (!StartsWith(key, "ModelName"))
            continue;
        // An empty value matches every device.
        size_t n = std::strlen(value);
        if (std::strncmp(value, focused.modelName, n) != 0 || std::strlen(focused.modelName) < n)
            return PreParseResult::ModelMismatch;
        break;
    }

    std::memcpy(edited, &focused, sizeof focused);
    *fieldMask = 0;
    int count = 0;
    while (count < 6 && std::fgets(line, sizeof line, file.f)) {
        if (line[0] == '#')
            continue;
        SplitLine(line, key, value);
        struct Field {
            const char* prefix;
            uint32_t ServerInfo::*field;
            uint64_t bit;
        };
        // First matching prefix wins: "DNSIP1" before "DNSIP".
        static const Field kFields[] = {
            {"AUTOIP", &ServerInfo::addressMode, kFieldAddressMode},
            {"IPAddress", &ServerInfo::ipAddress, kFieldIpAddress},
            {"Netmask", &ServerInfo::netmask, kFieldNetmask},
            {"Gateway", &ServerInfo::gateway, kFieldGateway},
            {"DNSIP1", &ServerInfo::dns2, kFieldDns2},
            {"DNSIP", &ServerInfo::dns1, kFieldDns1},
        };
        for (const Field& f : kFields) {
            if (!StartsWith(key, f.prefix))
                continue;
            // The export writes an address of 0 as a bare key: read it back as 0,
            // not as the conversion's refusal value (255.255.255.255).
            uint32_t v = f.field == &ServerInfo::addressMode ? uint32_t(Atol32(value))
                         : value[0] == 0                     ? 0
                                                             : ::inet_addr(value);
            edited->*f.field = v;
            if (v != focused.*f.field)
                *fieldMask |= f.bit;
            ++count;
            break;
        }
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
