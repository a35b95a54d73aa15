#include "app/ToolbarArt.h"

#include <wx/image.h>

#include "res/orvcfgui.xpm"
#include "res/toolbar.xpm"

namespace {
constexpr int kImageWidth = 17;
constexpr int kImageHeight = 18;
}  // namespace

wxSize ToolbarImageSize()
{
    return wxSize(kImageWidth, kImageHeight);
}

wxBitmap ToolbarImage(int index)
{
    static const wxBitmap strip(toolbar_xpm);
    return strip.GetSubBitmap(wxRect(index * kImageWidth, 0, kImageWidth, kImageHeight));
}

wxIcon ApplicationIcon()
{
    return wxIcon(orvcfgui_xpm);
}
