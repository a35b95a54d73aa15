// The right pane: the details of the device the list view's selection names.
#pragma once
#include <wx/scrolwin.h>

#include <functional>

#include "app/InfoLayoutLogic.h"
#include "app/orvcfguiDoc.h"

class wxDC;

class OrvInfoView : public wxScrolled<wxWindow>, public COrvcfguiView {
public:
    OrvInfoView(wxWindow* parent, COrvcfguiDoc* doc);
    ~OrvInfoView() override;

    void OnInitialUpdate();
    void OnUpdate(COrvcfguiView* sender, int hint, long object) override;
    bool AcceptsFocus() const override { return true; }

    COrvcfguiDoc* GetDocument() const { return m_doc; }
    // Told when a click makes this the active pane.
    std::function<void()> onActivate;
    int m_serverIndex = -1;  // row shown, -1 for none

    // The layout of the device shown, as painted (empty when none).
    bool CurrentLayout(wxDC& dc, InfoLayout* layout, int* lineHeight) const;

private:
    void OnDraw(wxDC& dc) override;
    void OnMouseWheel(wxMouseEvent& event);

    COrvcfguiDoc* m_doc;
    int m_lineHeight = 12;
    // The scroll sizes a paint found and the ones set last; a paint that
    // finds others posts one call to set them, unless one is pending.
    struct ScrollSizes {
        int xStep = 0, lineHeight = 0, width = 0, height = 0;
        bool operator==(const ScrollSizes&) const = default;
    };
    ScrollSizes m_wantedScroll, m_setScroll;
    bool m_scrollCallPending = false;
};
