#include "app/orvcfguiDoc.h"

#include <algorithm>

void COrvcfguiDoc::AddView(COrvcfguiView* view)
{
    m_views.push_back(view);
}

void COrvcfguiDoc::RemoveView(COrvcfguiView* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void COrvcfguiDoc::UpdateAllViews(COrvcfguiView* sender, int hint, long object)
{
    for (COrvcfguiView* view : m_views)
        if (view != sender)
            view->OnUpdate(sender, hint, object);
}

std::vector<uint32_t> COrvcfguiDoc::AddressesToRemove() const
{
    std::vector<uint32_t> out;
    for (const ServerInfo& s : m_serverList)
        if (std::find(out.begin(), out.end(), s.ipAddress) == out.end())
            out.push_back(s.ipAddress);
    for (uint32_t a : m_entriesAdded)
        if (std::find(out.begin(), out.end(), a) == out.end())
            out.push_back(a);
    return out;
}
