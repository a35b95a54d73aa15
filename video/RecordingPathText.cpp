#include "video/RecordingPathText.h"

namespace {
// The path with kept characters of its folder: the first (kept + 1) / 2, then
// the cut, then the last kept / 2 + 1, which end with the slash before the name.
std::wstring Cut(const std::wstring& folder, const std::wstring& name, size_t kept)
{
    size_t head = (kept + 1) / 2, tail = kept / 2 + 1;
    return folder.substr(0, head) + kPathCut + folder.substr(folder.size() - tail) + name;
}
}  // namespace

std::wstring PathNameText(const std::wstring& path)
{
    size_t slash = path.rfind(L'/');
    if (slash == std::wstring::npos)
        return path;
    return kPathCut + path.substr(slash);
}

std::wstring FitPathText(const std::wstring& path, int maxWidth, const PathTextWidthFn& width)
{
    if (width(path) <= maxWidth)
        return path;
    size_t slash = path.rfind(L'/');
    if (slash == std::wstring::npos)
        return path;
    const std::wstring folder = path.substr(0, slash + 1), name = path.substr(slash + 1);
    // Keeping more of the folder only widens the text: the most that fits.
    size_t low = 0, high = folder.size() - 1;
    while (low < high) {
        size_t mid = (low + high + 1) / 2;
        if (width(Cut(folder, name, mid)) <= maxWidth)
            low = mid;
        else
            high = mid - 1;
    }
    return Cut(folder, name, low);
}
