// What the main window paints itself: the skin's background, the capacity gauge with
// its disc-size mark and size text, the menu preview, the preview frame and the title.
#include "MainDialog.h"

#include <wx/dcclient.h>
#include <wx/menu.h>

#include "AppInfo.h"
#include "AppPref.h"
#include "MainDialogSkin.h"
#include "Skin.h"
#include "WindowShape.h"


void CMainDialog::OnErase(wxEraseEvent&) {
    // Nothing: the paint handler draws the whole client area, background included, so
    // that no erase flashes the toolkit's background colour between two paints.
}

void CMainDialog::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    DrawWindow(dc);
}

void CMainDialog::DrawWindow(wxDC& dc) {
    if (m_framePending && m_previewRunning && !m_fullRepaint) {
        // A preview frame was just drawn by the preview itself: only the background
        // needs restoring around it.
        m_framePending = false;
        if (m_background.IsOk()) dc.DrawBitmap(m_background, 0, 0, true);
        return;
    }
    m_framePending = false;
    m_fullRepaint = false;
    if (m_background.IsOk()) dc.DrawBitmap(m_background, 0, 0, true);
    if (m_capacityBar.IsOk())
        dc.DrawBitmap(m_capacityBar, SkinKey("VarnGauge_Gauge_Left", 0), SkinKey("VarnGauge_Gauge_Top", 0), false);
    SetSizeProgress(m_totalSize, dc);
    if (m_menuPreview.IsOk()) dc.DrawBitmap(m_menuPreview, m_menuViewRect[0], m_menuViewRect[1], false);
    if (m_previewFrame.IsOk() && m_previewRunning)
        dc.DrawBitmap(m_previewFrame, m_playViewRect[0], m_playViewRect[1], false);
    dc.DrawText(g_pref ? g_pref->GetAppInfo()->productTitle : wxString(PRODUCT_TITLE), SkinKey("Title_Left", 0),
                SkinKey("Title_Top", 0));
}

void CMainDialog::SetSizeProgress(double total, wxDC& dc) {
    const int barWidth = m_capacityBar.IsOk() ? m_capacityBar.GetWidth() : 0;
    const int markWidth = m_markSingle.IsOk() ? m_markSingle.GetWidth() : 0;
    const int left = SkinKey("VarnGauge_Gauge_Left", 0);
    const int top = SkinKey("VarnGauge_Gauge_Top", 0);
    // The capacity lies at column barWidth - markWidth; without room for it there is no
    // scale to draw columns on.
    if (barWidth > markWidth && m_gaugeColumn.IsOk()) {
        const int capacity = m_singleLayer ? 4700 : 8500;
        const int q = barWidth * capacity / (barWidth - markWidth);
        const double columns = (total * 100.0 / q) * barWidth * 0.01;
        const int n = columns > barWidth ? barWidth : static_cast<int>(columns);
        for (int i = 0; i < n; ++i) {
            const bool over = i > barWidth - markWidth && m_gaugeOverColumn.IsOk();
            dc.DrawBitmap(over ? m_gaugeOverColumn : m_gaugeColumn, left + i, top, true);
        }
    }
    const wxBitmap& mark = m_singleLayer ? m_markSingle : m_markDual;
    if (mark.IsOk()) dc.DrawBitmap(mark, SkinKey("BITMAP_SIZE48_Left", 0), SkinKey("BITMAP_SIZE48_Top", 0), true);
    dc.DrawText(wxString::Format("%dMB", static_cast<int>(total)), left + 20, top + 2);
}

void CMainDialog::ApplyOutline(const wxString& background) {
    const wxImage picture = LoadSkinImage(background);
    m_background = picture.IsOk() ? wxBitmap(picture) : wxBitmap();
    wxRegion outline = MakeOutline(picture, SkinKey("MainDialog_Width_Region", 0), SkinKey("MainDialog_Height_Region", 0));
    if (outline.IsEmpty()) {
        // No outline (no skin keys, or a picture all of key colour): a rectangular window
        // is better than an invisible one.
        SetShape(wxRegion());
        return;
    }
    // The toolkit keeps the menu bar inside the frame, above the client area: the
    // skinned outline moves below it and the bar's strip stays part of the window.
    const int menuBarHeight = MenuBarHeight();
    if (menuBarHeight > 0) {
        outline.Offset(0, menuBarHeight);
        outline.Union(0, 0, GetClientSize().x, menuBarHeight);
    }
    SetShape(outline);
}

int CMainDialog::MenuBarHeight() const {
    if (!m_menuBar) return 0;
    return m_menuBar->GetSize().y;
}
