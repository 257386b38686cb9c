#pragma once
// What the burn-folder and burn-image dialogs share: they burn a source that already
// exists (a DVD folder or an ISO image) to the disc in the disc engine's current
// destination drive, through the main window's CDVDCopyWorker. The main window relays the
// burn thread's EVT_BURN_PROGRESS to them (SetProgressValue, OnFailed); they are never the
// worker's message window. The close box is the only way out and ends the modal run with
// wxID_CANCEL, asking first when a burn runs. Main thread.
#include <cstdint>
#include <string>

#include <wx/dialog.h>
#include <wx/stopwatch.h>

#include "ForceClose.h"

class AButton;
class CDVDCopyWorker;
class VarnGauge;
class wxButton;
class wxComboBox;
class wxStaticText;
class wxTextCtrl;

// Where the twins differ in layout keys, ids and texts.
struct BurnDialogLayout {
    const char* section;  // skin section, also the font keys' prefix
    int sourceButtonId;
    int burnButtonId;
    const char* gaugeStem;
    const char* sourceButtonStem;
    const char* sourceLabelStem;
    const char* sizeLabelStem;
    const char* freeLabelStem;
    const char* elapsedLabelStem;
    const char* pathStem;
    const char* volumeLabelStem;  // null: the dialog has no volume-name field
    const char* volumeStem;
    const char* driveLabelStem;
    const char* burnStem;
    const char* driveListStem;
    int sourceText;
    int sizeText;
};

class CBurnDialogBase : public wxDialog, public IForceClose {
public:
    // Language texts both dialogs show.
    static constexpr int BURN_TEXT = 30006;
    static constexpr int VOLUME_TEXT = 30099;
    static constexpr int DRIVE_TEXT = 30100;
    static constexpr int FREE_TEXT = 30103;
    static constexpr int ELAPSED_TEXT = 30104;
    static constexpr int FINISHED_TEXT = 30109;
    static constexpr int STOP_QUESTION = 30119;
    static constexpr int SIZE_UNKNOWN_MESSAGE = 30230;
    static constexpr int SIZE_UNKNOWN_TEXT = 30231;
    static constexpr int FAILED_TEXT = 30232;
    static constexpr int VOLUME_TOO_LONG = 30234;

    ~CBurnDialogBase() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
                long style);
    void Init_Contorl();
    void LoadButtons(AButton* button, const wxString& normal, const wxString& hover, const wxString& down,
                     const wxString& disabled);

    // Fills the drive list with the writable drives' names and shows the first, with the
    // free space of its disc; an empty list changes nothing.
    void SetCdromValues(const wxArrayString& names);
    // Burn progress in percent; 100 tells the user the burn has finished and ends the dialog.
    void SetProgressValue(int percent);
    // The burn failed: tells the user and ends the dialog.
    void OnFailed();
    // The way out: asks first while a burn runs (No keeps the burn and the dialog).
    void OnCancel(wxCommandEvent& event);
    // The main window is closing: true when nothing runs or the user agreed to stop the
    // burn (which has then ended). Never ends the modal run itself.
    bool ForceClose() override;

    void OnBurn(wxCommandEvent& event);
    void OnOpenTmp(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnCloseEvent(wxCloseEvent& event);

    // Bytes in GiB; a count that is not 0 is at least 0.01.
    static double CalcGByteSize(unsigned long long bytes);
    // The size text a label shows after its caption, "%4.2fGB".
    static wxString SizeText(unsigned long long bytes);

    bool IsRunning() const { return m_running; }
    // The accepted source's measured size; false while no source with a known size is accepted.
    bool HasMeasuredSource() const { return m_sizeKnown; }

    // Controls, for the main window's tests and ours.
    wxButton* BurnButton() const { return m_burn; }
    AButton* SourceButton() const { return m_source; }
    wxTextCtrl* PathField() const { return m_path; }
    wxTextCtrl* VolumeField() const { return m_volume; }
    wxComboBox* DriveList() const { return m_drives; }
    VarnGauge* Gauge() const { return m_gauge; }
    wxStaticText* SizeLabel() const { return m_sizeLabel; }
    wxStaticText* FreeLabel() const { return m_freeLabel; }
    wxStaticText* ElapsedLabel() const { return m_elapsedLabel; }

protected:
    CBurnDialogBase(const BurnDialogLayout& layout, CDVDCopyWorker* worker);

    // The user's choice of a source; false when the user left the chooser without one.
    virtual bool PickSource(wxString* path) = 0;
    // 0 when the path names a source of this dialog's kind, else the text that says why not.
    virtual int CheckSource(const wxString& path) = 0;
    virtual bool MeasureSource(const wxString& path, uint64_t* bytes) = 0;
    // What a chosen source sets besides the path (the folder dialog presets the volume name).
    virtual void SourceChosen(const wxString& path) { (void)path; }
    // The volume name for the burn; false (the user told) when there is none to burn with.
    virtual bool VolumeName(std::string* name) = 0;

    const BurnDialogLayout& m_layout;

private:
    void TakeSource(const wxString& path, bool fromChooser);
    // Whether the drive list shows a writer.
    bool HasDrive() const;
    // The free-space label after the drive the list shows (0 for a drive no longer listed).
    void ShowDriveFreeSpace();
    void Leave();
    void Tell(int text);

    AButton* m_source = nullptr;
    wxButton* m_burn = nullptr;
    wxTextCtrl* m_path = nullptr;
    wxTextCtrl* m_volume = nullptr;
    wxComboBox* m_drives = nullptr;
    VarnGauge* m_gauge = nullptr;
    wxStaticText* m_sourceLabel = nullptr;
    wxStaticText* m_volumeLabel = nullptr;
    wxStaticText* m_driveLabel = nullptr;
    wxStaticText* m_sizeLabel = nullptr;
    wxStaticText* m_freeLabel = nullptr;
    wxStaticText* m_elapsedLabel = nullptr;
    CDVDCopyWorker* m_worker;
    bool m_running = false;
    wxStopWatch m_stopwatch;
    // The path that was checked and measured; a different text in the path field is
    // checked and measured again before it is burnt.
    wxString m_acceptedPath;
    bool m_sizeKnown = false;

    wxDECLARE_EVENT_TABLE();
};
