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
    // Cut from the image, not the bitmap: wxBitmap::GetSubBitmap on a masked
    // GTK bitmap reads past its buffer.
    static const wxImage strip(toolbar_xpm);
    return wxBitmap(strip.GetSubImage(wxRect(index * kImageWidth, 0, kImageWidth, kImageHeight)));
}

wxIcon ApplicationIcon()
{
    return wxIcon(orvcfgui_xpm);
}
