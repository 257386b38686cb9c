#pragma once
// The item area of the icon list control: items, current item, selection, layout,
// painting, mouse and keyboard. Items flow left to right in rows that wrap downwards and
// scroll vertically. Every list event goes out through the owning control's handler at
// once, so a handler runs inside the call that caused it. GUI thread only.
#include <vector>

#include <wx/listbase.h>
#include <wx/scrolwin.h>

#include "VarnListLine.h"

class wxImageList;

namespace VARNHOLT {

class wxVarnListCtrl;

class wxListMainWindow : public wxScrolledWindow {
public:
    wxListMainWindow(wxVarnListCtrl* owner, wxWindowID id, const wxPoint& pos, const wxSize& size);
    ~wxListMainWindow() override;

    // Items. Indices outside the list are ignored (getters answer 0, -1 or false).
    size_t GetItemCount() const { return m_lines.size(); }
    bool IsEmpty() const { return m_lines.empty(); }
    long InsertItem(long index, const wxString& text, int image);
    bool DeleteItem(long index);
    void DeleteAllItems();
    bool GetItem(wxListItem& info) const;
    bool SetItem(const wxListItem& info);
    // index -1: every item. Mask bits: wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED.
    void SetItemState(long index, long state, long mask);
    int GetItemState(long index, long mask) const;
    long GetNextItem(long item, long state) const;
    long GetCurrent() const { return m_current; }
    const wxListLineData* GetLine(long index) const;
    wxListLineData* GetLine(long index);

    // Image lists and spacing (the item width of the icon and small-icon views).
    void SetImageList(wxImageList* list, int which);
    wxImageList* GetImageList(int which) const;
    int GetNormalSpacing() const { return m_normalSpacing; }
    int GetSmallSpacing() const { return m_smallSpacing; }
    void SetItemSpacing(int spacing, bool small);

    // Layout. Lines per page is the largest number of items in one row.
    void SetDirty() { m_dirty = true; }
    bool IsDirty() const { return m_dirty; }
    void RecalculatePositions(bool noRefresh = false);
    int GetCountPerPage() const { return m_linesPerPage; }
    // Item rectangles in window (scrolled) coordinates; lays out first when needed.
    bool GetItemRect(long index, wxRect& rect, int code);
    void EnsureVisible(long index);
    long HitTest(const wxPoint& windowPoint, int& flags);

    void IncFreeze() { ++m_freezeCount; }
    void DecFreeze();
    bool IsFrozenList() const { return m_freezeCount > 0; }

    // Paints the item area into `dc` (a paint context or, in tests, a memory context).
    void PaintContents(wxDC& dc);

private:
    bool IsValid(long index) const { return index >= 0 && index < static_cast<long>(m_lines.size()); }
    bool IsSmallIconView() const;
    int Spacing() const;
    wxImageList* ViewImages() const;
    wxSize PictureSize(const wxListLineData& line) const;
    wxSize TextSize(const wxString& text) const;
    void CalculateLine(wxListLineData& line);

    void SendNotify(long index, wxEventType type, const wxPoint& point = wxDefaultPosition, int keyCode = 0);
    void ChangeCurrent(long index);
    // Changes one item's selection; sends (DE)SELECTED only when it changed.
    void HighlightLine(long index, bool on);
    // Every item but `except` is deselected.
    void HighlightAll(bool on, long except = -1);
    void HighlightRange(long from, long to);
    void RefreshLine(long index);
    void MoveToItem(long index, const wxKeyEvent& event);

    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnFocus(wxFocusEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    wxVarnListCtrl* m_owner;
    std::vector<wxListLineData> m_lines;
    wxImageList* m_normalImages = nullptr;
    wxImageList* m_smallImages = nullptr;
    wxImageList* m_stateImages = nullptr;
    int m_normalSpacing = 40;
    int m_smallSpacing = 30;
    long m_current = -1;
    long m_anchor = -1;            // where a Shift selection starts
    int m_linesPerPage = 0;
    int m_lineHeight = 0;          // report rows only; forgotten with the small list
    bool m_dirty = true;
    int m_freezeCount = 0;
    long m_lastClicked = -1;
    long m_selectSingleOnUp = -1;  // a plain press on a selected item selects it alone at the release
    int m_dragCount = 0;
    wxPoint m_dragStart;
    wxBrush m_highlightBrush;
    wxBrush m_highlightUnfocusedBrush;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace VARNHOLT
