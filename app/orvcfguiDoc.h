// The document: the one list of found devices for the whole run. It stores
// nothing and touches no window; views learn of changes through UpdateAllViews.
#pragma once
#include <cstdint>
#include <set>
#include <vector>

#include "device/ServerInfo.h"

class COrvcfguiView {
public:
    virtual ~COrvcfguiView() = default;
    // hint HINT_SHOW_DEVICE carries a row index or -1 in object.
    virtual void OnUpdate(COrvcfguiView* sender, int hint, long object) = 0;
};

class COrvcfguiDoc {
public:
    std::vector<ServerInfo> m_serverList;  // row i of the list view shows element i

    void AddView(COrvcfguiView* view);
    void RemoveView(COrvcfguiView* view);
    void UpdateAllViews(COrvcfguiView* sender, int hint, long object);

    // Device addresses for which this run set a neighbour entry or a route.
    // They are all removed when the window closes, listed or not.
    void NoteAddressEntry(uint32_t address) { m_entriesAdded.insert(address); }
    // The addresses to clean up at the end: every listed device, then every
    // address noted and no longer listed, each once.
    std::vector<uint32_t> AddressesToRemove() const;

private:
    std::vector<COrvcfguiView*> m_views;
    std::set<uint32_t> m_entriesAdded;
};
