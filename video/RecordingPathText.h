// How the conversion dialog shows a recording's path in a column of a given
// width: the file name always whole, the folder cut in its middle when the
// whole path does not fit, so recordings of one folder stay apart. A pure
// function of the text and a measuring function, tested without a display.
#pragma once
#include <functional>
#include <string>

// The width in pixels of a piece of text in the list's font.
using PathTextWidthFn = std::function<int(const std::wstring& text)>;

// "…" where the folder is cut.
inline constexpr wchar_t kPathCut[] = L"\u2026";

// path as it fits in maxWidth: whole, else the start and the end of its folder
// around kPathCut, then the name. A name too wide even after kPathCut and its
// slash is still shown whole: the caller gives the column room for it.
std::wstring FitPathText(const std::wstring& path, int maxWidth, const PathTextWidthFn& width);

// The text that shows only path's name: kPathCut, the slash and the name (the
// path itself when it has no folder). A column that fits it fits FitPathText.
std::wstring PathNameText(const std::wstring& path);
