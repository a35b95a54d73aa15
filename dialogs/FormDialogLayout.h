// The frame the small form dialogs share: a grid of labels and edits above a
// centred OK / Cancel row, OK the default button.
#pragma once
#include <wx/dialog.h>

class wxSizer;

// The row of OK (wxID_OK, the default) and Cancel (wxID_CANCEL), created in that order.
wxSizer* NewOkCancelRow(wxWindow* parent);

// Puts grid above a new OK / Cancel row, fits the dialog to them and centres it.
void LayOutFormDialog(wxDialog* dialog, wxSizer* grid);
