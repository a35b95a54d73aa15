// Private profile files ("[section]" lines and "key=value" lines), read and
// written as the Windows profile functions do: sections and keys match without
// regard to case, blanks around keys and values do not count, and a write keeps
// every other line of the file as it was. Only a regular file of a few KB is
// read, never through a link; anything else at the path reads as no settings
// (with a trace line). A write goes to a new file renamed over the old one.
#pragma once
#include <cstddef>
#include <string>

// The value of key in section, at most bufferSize - 1 characters (a value in a
// matched pair of quotes loses them); defaultText when the file, the section or
// the key is missing.
std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultText, size_t bufferSize,
                                    const std::string& path);

// Sets key in section to value, creating the file, the section or the key as
// needed; a link at path is replaced, never followed. false, leaving what is
// at path as it was, when the file cannot be read or written.
bool WritePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& path);
