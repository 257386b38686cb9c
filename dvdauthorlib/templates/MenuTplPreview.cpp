// A template's preview picture and texts, read without loading the template. Nothing is
// written anywhere: pictures are decoded from memory.
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "CxImage.h"
#include "MemFileSystem.h"
#include "MenuTpl.h"
#include "MenuTplHelpers.h"
#include "xmlnode.h"

namespace {

// Copies at most size-1 bytes and always terminates. Example: "abcdef" into a buffer of size 4
// gives "abc". A null text leaves the buffer untouched.
void CopyCut(char* buffer, int size, const char* text) {
    if (!buffer || size <= 0 || !text) return;
    const size_t room = static_cast<size_t>(size) - 1;
    const size_t length = strnlen(text, room);
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

}  // namespace

wxImage* CMenuTpl::LoadwxImage(const wxString& /*folder*/, IMemFileSystem* store, const char* name) {
    if (!store || !name) return nullptr;
    // Our own decoder first: it refuses damaged and oversized pictures without a fuss.
    std::unique_ptr<CxImage> picture(HelpLoadImage(store, name));
    if (picture && picture->IsValid()) return CxImage2wxImage(picture.get());
    // The fallback reads the raw bytes again and lets wxImage detect the format. This also covers
    // extensions CxImage does not know, for which HelpLoadImage returns null.
    unsigned length = 0;
    char* bytes = store->ReadFile(name, &length);
    if (!bytes) return nullptr;
    wxImage* image = nullptr;
    {
        // wxLogNull silences toolkit log messages only inside this block, while decoding.
        wxLogNull quiet;
        wxMemoryInputStream stream(bytes, length);
        image = new wxImage(stream, wxBITMAP_TYPE_ANY);
    }
    std::free(bytes);
    // A failed wxImage is deleted, so the caller gets either a usable image or null.
    if (!image->IsOk()) {
        delete image;
        return nullptr;
    }
    return image;
}

wxImage* CMenuTpl::GetPreviewImage(const wxString& scratchFolder, const char* path, char* name, int nameSize,
                                   char* volume, int volumeSize) {
    // The scratch folder must exist, even though nothing is written there.
    if (scratchFolder.empty() || !wxFileName::DirExists(scratchFolder)) return nullptr;
    if (!path || !*path) return nullptr;
    IMemFileSystem* store = OpenFileSystem(path);
    if (!store) return nullptr;
    wxImage* image = nullptr;
    // The name and volume buffers are filled only when the description parses. Otherwise they keep
    // their previous contents.
    if (xmlnode_t* root = HelpLoadNode(store, "Menu.xml")) {
        const char* preview = xmlnode_get_attrib(root, "preview");
        if (preview && *preview) image = LoadwxImage(scratchFolder, store, preview);
        CopyCut(name, nameSize, xmlnode_get_attrib(root, "name"));
        const char* volumeText = xmlnode_get_attrib(xmlnode_get_tag(root, "TITLE"), "volume");
        // The volume buffer is written only when the TITLE element carries a non-empty volume.
        if (volumeText && *volumeText) CopyCut(volume, volumeSize, volumeText);
        xmlnode_free(root);
    }
    // The store opened for the preview is released on every path after a successful open.
    store->Release();
    return image;
}
