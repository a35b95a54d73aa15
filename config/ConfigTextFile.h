// The configuration text file shared by every converter: its frame lines, the
// item comment writer and the four value readers.
//
// Readers look the item key up in ConfigItemTable and search for the first
// non-comment line whose first token is the item's file key (case-sensitive).
// They return the value in one shared result buffer of 330 bytes that the next
// reader call overwrites: copy what you keep before reading again. The buffer is
// NUL-filled after the value, so a setter that takes a fixed number of bytes
// from it reads only the value and NULs.
#pragma once
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "config/ConfigItemTable.h"
#include "config/ConfigStream.h"

inline constexpr const char* kConfigFileHeader = "[Lanterra Server Configuration File]";
inline constexpr const char* kConfigFileEnd = "# ----------End of File----------";

// The result when no line carries the key. A value that is literally "donothing"
// reads the same, and importers then leave the item as it is.
inline constexpr const char* kDoNothing = "donothing";
inline bool IsDoNothing(const char* value) { return std::strcmp(value, kDoNothing) == 0; }

// The end line as the readers know it: without its last character, so that a
// file that lost only that one (or has a stray byte there) still ends.
bool IsConfigFileEndLine(std::string_view line);

// Whether the stream holds a file that can be imported at all, judged before
// any value is read: 0, kImportErrNotPlainText for a file that begins with a
// UTF-16 mark, kImportErrFileCut for one without its end line (cut short). A
// cut file would read as one whose later sections and lists were emptied.
// Leaves the stream at its start.
uint32_t WholeConfigFileError(ConfigStream& stream);

// One trace line for each item line whose key no converter reads (another
// letter case, a typing error): the readers match keys exactly and pass such a
// line over without a word. The header line, ModelName and indented comments
// are known. Leaves the stream at its start.
void TraceUnknownKeys(ConfigStream& stream);

// WholeConfigFileError, and TraceUnknownKeys for a file that passes: what each
// reader of the item table's keys does before it reads a value.
uint32_t BeginConfigImport(ConfigStream& stream);

// Which of a row's framed lists (those its export writes between a
// "# begin-of-list" and an "# end-of-list" line) the file holds a pair of, so
// that a list left whole and empty can be told from one deleted. keys: the key
// of each list's lines, in the order the export writes the pairs ("" for a list
// whose format comment names none). A pair is list k's when the comment lines
// right before it name keys[k] alone (its format line "# MMAC [...]" or its
// example "# ex: MMAC ..."); a pair without such a comment is the list at its
// place, but only in a file that holds as many pairs as the export writes and
// no named pair out of its place. Leaves the stream at its start.
std::vector<bool> FramedListPairs(ConfigStream& stream, std::span<const std::string_view> keys);

// Whether the file holds a list, which it then replaces: the list's begin/end
// pair (framedPair, as FramedListPairs found it) or a line of key. Otherwise
// the device's list stays.
bool HoldsFramedList(ConfigStream& stream, ConfigKey key, bool framedPair);

inline constexpr size_t kReadResultSize = 330;
inline constexpr size_t kLongPiece = 329;   // ReadItemValue, ReadItemText
inline constexpr size_t kShortPiece = 199;  // ReadItemTextShort, ReadNextItemText

// "# " and the item's label as one line, then the item's fixed help lines if it
// has any.
void WriteItemComment(ConfigStream& stream, ConfigKey key);

// The second token of the item's line: "" when the line holds only the key.
// An indented key line is read normally.
const char* ReadItemValue(ConfigKey key, ConfigStream& stream);

// The rest of the item's line after the key and the blanks and TABs that follow
// it, without trailing blanks and control characters: "" when no blank or TAB
// follows the key or the key line is indented.
const char* ReadItemText(ConfigKey key, ConfigStream& stream);

// As ReadItemText, but an indented key line is read like any other. For the
// user names and passwords that are taken whole: an indented line must not
// silently give an empty password.
const char* ReadItemWholeText(ConfigKey key, ConfigStream& stream);

// As ReadItemText, with the value cut at 199 characters of the line.
const char* ReadItemTextShort(ConfigKey key, ConfigStream& stream);

// As ReadItemTextShort, searching on from the line after the previous reader's
// match instead of from the start. A list is one ReadItemText, then
// ReadNextItemText with the same key until it gives "donothing".
const char* ReadNextItemText(ConfigKey key, ConfigStream& stream);
