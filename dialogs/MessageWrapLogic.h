// Breaking a message box's text into lines no wider than the box may grow, as
// a pure function of the text and a measuring function, so it is tested
// without a display.
#pragma once
#include <functional>
#include <string>

// The width in pixels of a piece of text in the box's font.
using MessageTextWidthFn = std::function<int(const std::wstring& text)>;

// text with line ends added so that no line is wider than maxWidth: lines
// break between words, and a word wider than the box (a long path) after its
// last '/' or other separator that fits, else where it stops fitting. The
// blanks at a break go; the text's own line ends and leading blanks stay.
std::wstring WrapMessageText(const std::wstring& text, int maxWidth, const MessageTextWidthFn& width);
