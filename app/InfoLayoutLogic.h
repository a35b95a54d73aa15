// What the information view draws for one record, as a pure function of the
// record, the line height and a text-measuring function, so the layout is
// tested without a display. The view only paints the items.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "device/ServerInfo.h"

struct InfoItem {
    int x = 0;
    int y = 0;
    std::string text;   // raw device bytes; converted for display when painted
    bool heading = false;  // drawn in blue
};

struct InfoLayout {
    std::vector<InfoItem> items;
    int width = 0;   // widest drawn extent
    int height = 0;  // height of all lines drawn
};

using TextExtentFn = std::function<int(const std::string& text)>;

constexpr int kInfoValueColumn = 105;
constexpr size_t kInfoSegmentMax = 127;

InfoLayout LayoutServerInfo(const ServerInfo& server, int lineHeight, const TextExtentFn& extent);
