#include "AboutDlg.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/stattext.h>

#include "AppPref.h"
#include "CStaticLink.h"
#include "DialogSkin.h"
#include "PngBitmap.h"
#include "TextWrap.h"

namespace {

const _AppInfo& Info() {
    // When g_pref is null, a default-constructed info stands in, so the constructor still works,
    // with empty texts.
    static const _AppInfo empty{};
    return g_pref ? *g_pref->GetAppInfo() : empty;
}

wxString ProductTitle() { return Info().productTitle.empty() ? wxString(PRODUCT_TITLE) : Info().productTitle; }

const SkinSection& PopUp() {
    // A function-local static: the "PopUp" section is built once, on first use, and shared by
    // every About box.
    static const SkinSection section("PopUp");
    return section;
}

}  // namespace

wxBEGIN_EVENT_TABLE(CAboutDlg, wxDialog)
    EVT_PAINT(CAboutDlg::OnPaint)
wxEND_EVENT_TABLE()

CAboutDlg::CAboutDlg(wxWindow* parent, const wxString& picturePath, const wxFont& font)
    : wxDialog(parent, DIALOG_ID, LangText(CAPTION_TEXT) + " " + ProductTitle(), wxDefaultPosition,
               wxSize(PopUp().Int("AboutDlgSizeW", 430), PopUp().Int("AboutDlgSizeH", 250)),
               wxDEFAULT_DIALOG_STYLE, "dialog"),
      m_picturePath(picturePath) {
    const _AppInfo& info = Info();
    m_link = new CStaticLink(this, wxID_ANY, info.companyLongName, info.companyUrl, false);
    wxString version = ProductTitle() + " " + info.productVersion;
    // Trim drops the trailing space left when productVersion is empty.
    version.Trim();
    m_version = new wxStaticText(this, wxID_ANY, version,
                                 wxPoint(PopUp().Int("AboutDlgVersionX", 10), PopUp().Int("AboutDlgVersionY", 135)));
    m_copyright = new wxStaticText(this, wxID_ANY, info.copyright,
                                   wxPoint(PopUp().Int("AboutDlgCompanyX", 10), PopUp().Int("AboutDlgCompanyY", 155)));
    if (font.IsOk()) {
        m_version->SetFont(font);
        m_copyright->SetFont(font);
        wxFont underlined = font;
        underlined.SetUnderlined(true);
        m_link->SetFont(underlined);
    }
    m_link->Move(PopUp().Int("AboutDlgCompanylnkX", 10), PopUp().Int("AboutDlgCompanyLnkY", 175));
    for (wxWindow* label : {static_cast<wxWindow*>(m_version), static_cast<wxWindow*>(m_copyright),
                            static_cast<wxWindow*>(m_link)})
    {
        // The label is as wide as its text drawn in its own font: the toolkit's best size
        // can be worked out before the skin's font is applied.
        const wxSize text = DrawnTextSize(label);
        const wxSize best = label->GetBestSize();
        // Each dimension takes the larger of the two, e.g. best 80x15 and drawn 92x14 give 92x15.
        label->SetSize(std::max(best.x, text.x), std::max(best.y, text.y));
    }
    Centre(wxBOTH);
    Refresh();
}

CAboutDlg::~CAboutDlg() {
    delete m_version;
    delete m_copyright;
    delete m_link;
}

void CAboutDlg::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    // Because the file is loaded on each paint, a file that cannot be read draws nothing and
    // leaves the text on a bare window; true asks for the bitmap's mask.
    const wxBitmap picture = LoadPngBitmap(m_picturePath);
    if (picture.IsOk()) dc.DrawBitmap(picture, 0, 0, true);
}
