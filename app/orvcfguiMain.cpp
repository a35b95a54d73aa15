// Entry point of the configuration utility.
#include "app/orvcfgui.h"

wxIMPLEMENT_APP(COrvcfguiApp);
