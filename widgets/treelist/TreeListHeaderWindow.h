#pragma once
// The column titles above the tree list's rows. Owns the column descriptions, draws a
// native header button per shown column, scrolls sideways with the rows and lets the user
// drag a column's right border to resize it. Clicks and drags go out as list column events
// with the control's id, through the control. GUI thread only.
#include <wx/cursor.h>
#include <wx/window.h>

#include "TreeListColumnInfo.h"

class wxListEvent;

namespace VARNTREE {

class wxTreeListMainWindow;

class wxTreeListHeaderWindow : public wxWindow {
public:
    wxTreeListHeaderWindow();
    wxTreeListHeaderWindow(wxWindow* parent, wxWindowID id, wxTreeListMainWindow* owner,
                           const wxPoint& pos = wxDefaultPosition,
                           const wxSize& size = wxDefaultSize, long style = 0,
                           const wxString& name = "wxtreelistctrlcolumntitles");
    ~wxTreeListHeaderWindow() override;

    // Column operations keep the total width equal to the sum of all widths; those that
    // change the layout mark the rows dirty and adjust their scroll bars. Indexes out of
    // range change nothing.
    void AddColumn(const wxTreeListColumnInfo& info);
    // Only for 0 <= before < column count: use AddColumn to add at the end.
    void InsertColumn(int before, const wxTreeListColumnInfo& info);
    void RemoveColumn(int column);
    void RemoveAllColumns();
    void SetColumn(int column, const wxTreeListColumnInfo& info);
    void SetColumnWidth(int column, int width);
    void SetColumnText(int column, const wxString& text);

    int GetColumnCount() const { return static_cast<int>(m_columns.GetCount()); }
    // The invalid column (wxTreeListColumnInfo::Invalid) for an index out of range.
    const wxTreeListColumnInfo& GetColumn(int column) const;
    wxString GetColumnText(int column) const;
    int GetColumnWidth(int column) const;         // -1 out of range
    int GetColumnAlignment(int column) const;     // left out of range
    bool IsColumnShown(int column) const;         // true out of range
    bool IsColumnEditable(int column) const;      // false out of range
    int GetColumnImage(int column) const;         // -1 out of range
    // Sum of the widths of all columns, shown or not.
    int GetWidth() const { return m_total_col_width; }

    // State of a border drag, for the tests and the rows window.
    bool IsDragging() const { return m_isDragging; }
    int GetDragLineX() const { return m_currentX; }
    bool IsDividerShown() const { return m_dividerX >= 0; }

private:
    void Init();
    bool InRange(int column) const { return column >= 0 && column < GetColumnCount(); }
    void ColumnsChanged();
    // x shift of the drawing origin that keeps the titles above their columns.
    int ScrollOffsetX() const;
    void SendListEvent(wxEventType type, const wxPoint& pos);
    // Shows the divider at m_currentX, or hides it, in both the header and the rows.
    void ShowDivider(bool show);
    void RefreshDividerStrip(int x);

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}
    void OnMouse(wxMouseEvent& event);
    void OnSetFocus(wxFocusEvent& event);

    wxTreeListMainWindow* m_owner = nullptr;
    const wxCursor* m_currentCursor = nullptr;
    wxCursor* m_resizeCursor = nullptr;
    bool m_isDragging = false;
    int m_column = 0;
    int m_currentX = 0;
    int m_minX = 0;
    int m_dividerX = -1;
    wxArrayTreeListColumnInfo m_columns;
    int m_total_col_width = 0;

    wxDECLARE_DYNAMIC_CLASS(wxTreeListHeaderWindow);
    wxDECLARE_EVENT_TABLE();
};

}  // namespace VARNTREE
