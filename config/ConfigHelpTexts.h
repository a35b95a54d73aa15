// Help lines of the item comments, kept as data of their own.
#pragma once
#include <string_view>

// The help lines of itemKey, each ending in "\n"; "" when it has none.
const char* ItemHelpLines(std::string_view itemKey);
