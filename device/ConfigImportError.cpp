#include "device/ConfigImportError.h"

#include "platform/MessageSink.h"

namespace {

struct ImportErrorRow {
    uint32_t bit;
    const char* message;
};

#define ORV_IMPORT_MESSAGE(word)                                                 \
    "There is a invalid " word " function setting in the configuration file !\n" \
    "Please check all " word " function settings , renew it , and retry again !"

// The order in which the groups are reported; the file as a whole comes first.
constexpr ImportErrorRow kImportErrorRows[] = {
    {kImportErrFileCut,
     "The configuration file is incomplete: it does not reach its end line "
     "\"# ----------End of File----------\".\n"
     "It may have been cut short when it was copied or saved. Nothing has been changed on the device."},
    {kImportErrNotPlainText,
     "The configuration file is saved as Unicode (UTF-16), which cannot be read.\n"
     "Save it as plain text (UTF-8 or ANSI) and retry. Nothing has been changed on the device."},
    {kImportErrSystem, ORV_IMPORT_MESSAGE("system")},
    {kImportErrAccessibleIp, ORV_IMPORT_MESSAGE("accessible ip")},
    {kImportErrPort, ORV_IMPORT_MESSAGE("port")},
    {kImportErrNetwork, ORV_IMPORT_MESSAGE("network")},
    {kImportErrTime, ORV_IMPORT_MESSAGE("time")},
    {kImportErrPortTrunking, ORV_IMPORT_MESSAGE("port trunking")},
    {kImportErrRedundancy, ORV_IMPORT_MESSAGE("comm. redundancy")},
    {kImportErrSnmp, ORV_IMPORT_MESSAGE("snmp")},
    {kImportErrQos, ORV_IMPORT_MESSAGE("QoS")},
    {kImportErrVlan, ORV_IMPORT_MESSAGE("802.1q VLAN")},
    {kImportErrIgmpSnooping, ORV_IMPORT_MESSAGE("IGMP Snooping")},
    {kImportErrStaticMulticast, ORV_IMPORT_MESSAGE("static multicast address")},
    {kImportErrRateLimiting, ORV_IMPORT_MESSAGE("rate limiting")},
    {kImportErrPortLock, ORV_IMPORT_MESSAGE("port lock")},
    {kImportErrStaticUnicast, ORV_IMPORT_MESSAGE("static unicast mac address")},
    {kImportErrEmailWarning, ORV_IMPORT_MESSAGE("email warning")},
    {kImportErrRelayAlarm, ORV_IMPORT_MESSAGE("relay alarm")},
    {kImportErrLineSwap, ORV_IMPORT_MESSAGE("line-swap")},
    {kImportErrDeviceIp, ORV_IMPORT_MESSAGE("set device ip")},
    {kImportErrMirror, ORV_IMPORT_MESSAGE("mirror")},
    {kImportErrCf, ORV_IMPORT_MESSAGE("cf")},
    {kImportErrGmrp, ORV_IMPORT_MESSAGE("gmrp")},
    {kImportErrBandwidth, ORV_IMPORT_MESSAGE("bandwith management")},
    {kImportErr8021x, ORV_IMPORT_MESSAGE("802.1X")},
};

#undef ORV_IMPORT_MESSAGE

}  // namespace

const char* ConfigImportErrorMessage(uint32_t errors)
{
    for (const ImportErrorRow& row : kImportErrorRows)
        if (errors & row.bit)
            return row.message;
    return nullptr;
}

std::string ConfigImportErrorText(uint32_t errors, const ConfigRefusal* refusal)
{
    if (!refusal || refusal->key.empty()) {
        const char* message = ConfigImportErrorMessage(errors);
        return message ? message : "";
    }
    std::string text;
    if (const char* message = ConfigImportErrorMessage(refusal->group))
        text = std::string(message) + "\n\n";
    return text + "Check the value of " + refusal->key + " in line " + std::to_string(refusal->line) +
           " of the file.";
}

void ShowConfigFileErrors(unsigned errors, const ConfigRefusal* refusal)
{
    std::string text = ConfigImportErrorText(errors, refusal);
    if (!text.empty())
        ShowMessageBox(text, MessageIcon::Error);
}
