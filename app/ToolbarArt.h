// The toolbar images and the application icon, drawn for this program (res/).
#pragma once
#include <wx/bitmap.h>
#include <wx/icon.h>

wxSize ToolbarImageSize();
// Image i of the toolbar strip (button number - 1).
wxBitmap ToolbarImage(int index);
wxIcon ApplicationIcon();
