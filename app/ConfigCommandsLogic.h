// The plain steps of Export, Import, Modify IP Address and Web Console: the
// import file's pre-parse, the web console's address, the texts the commands
// show. No window library here, so they are tested without a display.
#pragma once
#include <cstdint>
#include <string>

#include "config/ChangedGroupMask.h"  // kField*: the boxes the Modify IP dialog starts ticked
#include "device/ServerInfo.h"

enum class PreParseResult {
    Ok,
    FormatError,    // no file (or one no export could be), no first line, or not the header
    ModelMismatch,  // the file's ModelName is not a prefix of the device's name
    FileCut,        // the file does not reach its end line
    NotPlainText,   // the file is saved as UTF-16
};

// Checks that an import file is whole plain text, its header and its model
// name against the device, and reads its address lines into edited (a copy of
// focused) as the device's row will read them (the first line of each key; on
// an ORV-570 the last), with the mask bit of each field whose value differs
// from focused.
PreParseResult PreParseImportFile(const std::string& path, const ServerInfo& focused, ServerInfo* edited,
                                  uint64_t* fieldMask);

// "http://a.b.c.d", with ":port" for a device whose name marks a video server.
std::string WebConsoleAddress(const ServerInfo& server);
// What Web Console says when the desktop has no web browser to open it with.
std::string NoBrowserText(const std::string& address);

// True when the two records differ in any field the Modify IP dialog can change
// or any other byte of their values.
bool RecordsDiffer(const ServerInfo& a, const ServerInfo& b);

// A save dialog's name without an extension in its last component gets
// "." + extension.
std::string WithDefaultExtension(const std::string& path, const std::string& extension);

// Why an export could not write path ("Permission denied", "File name too
// long", "it is not a regular file"); empty when it can. It tries the export's
// own temporary file beside the target and leaves nothing behind.
std::string ExportFileProblem(const std::string& path);
// What an export says when its file could not be written for a reason of
// this computer, not of the device.
std::string FileNotWrittenText(const std::string& path, const std::string& reason);

// The commands' own texts. "All files" matches every name, as it did where
// "*.*" meant every file.
namespace ConfigText {
inline constexpr const char* kIniFilter = "ini files (*.ini)|*.ini|All files (*.*)|*";
inline constexpr const char* kExportOk = "Export configuration to file OK.";
inline constexpr const char* kNotAccessibleSwitch = "Your IP address is not accessable for this Lanterra Server.";
inline constexpr const char* kExportOkVideo = "Kamio Export Parameters to file OK.";
inline constexpr const char* kBadCredentials = "Error Username or Password. ";
inline constexpr const char* kNotAccessibleVideo = "Your IP address is not accessable for this Kamio device.";
inline constexpr const char* kImportOkVideo = "Kamio Config File Import Success";
inline constexpr const char* kImportFailVideo = "Kamio Config File Import Failure";
inline constexpr const char* kFileFormatError = "File format error.";
inline constexpr const char* kModelMismatch = "Model type mismatch !";
inline constexpr const char* kImportDone = "Import process is done!";
inline constexpr const char* kModifyIpOk = "Modify IP OK.";
// The reason when the file failed only while it was written (a full disk).
inline constexpr const char* kNotWrittenInFull = "it could not be written in full";
// String 61204.
inline constexpr const char* kModifyIpQuestion =
    "Warning!\nSome or all of your Industrial Ethernet Switch's own network settings have been changed.\n"
    "Once the new settings have been updated,you may need to use the new network settings\n"
    "( IP address, Netmask, Gateway,  etc. ) to re-establish a Console session with your Industrial "
    "Ethernet Switch. Would you like to update network setting now ?  ";
}  // namespace ConfigText
