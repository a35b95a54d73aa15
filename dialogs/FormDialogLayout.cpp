#include "dialogs/FormDialogLayout.h"

#include <wx/button.h>
#include <wx/sizer.h>

wxSizer* NewOkCancelRow(wxWindow* parent)
{
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(parent, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 16);
    buttons->Add(new wxButton(parent, wxID_CANCEL, "Cancel"));
    return buttons;
}

void LayOutFormDialog(wxDialog* dialog, wxSizer* grid)
{
    wxSizer* buttons = NewOkCancelRow(dialog);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxALL | wxEXPAND, 16);
    top->Add(buttons, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxBOTTOM, 16);
    dialog->SetSizerAndFit(top);
    dialog->Centre();
}
