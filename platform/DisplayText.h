// Texts from outside the program (a device's fields, the names of files) as the
// window shows them. They stay raw bytes wherever they are kept or sent back;
// these give their UTF-8 for display: the bytes themselves when they are valid
// UTF-8, else each byte as its Latin-1 character.
#pragma once
#include <string>

// The text decoded, nothing else changed: for a value put into an edit field
// and read back, and for the program's own texts, whose line breaks are meant.
std::string DecodedText(const std::string& bytes);

// The text decoded, and every character that would move, hide or reorder the
// text around it shown as a visible escape: control characters as \t, \n, \r
// or \xNN (C0, DEL and C1), the direction-formatting marks, embeddings,
// overrides and isolates and the line and paragraph separators as \uXXXX. The
// result is one line that reads left to right as it is stored.
std::string DisplayText(const std::string& bytes);
