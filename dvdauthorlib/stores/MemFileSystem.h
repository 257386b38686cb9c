#pragma once
// Read-only stores that hand out the files of a menu template (a zip archive or a
// folder) as whole memory buffers.
//
// A store never reads outside its archive or folder: names that are absolute or that
// hold a ".." part are refused. Files larger than kMaxStoreFileSize are refused too, so
// a damaged archive cannot make us allocate without bound. A store is used by one
// thread at a time; its reference count is a plain integer.
#include "myStrings.h"

struct zzip_dir;

// Upper bound on one file read through a store (a template's pictures are far smaller).
constexpr unsigned kMaxStoreFileSize = 64u << 20;

class IMemFileSystem {
public:
    // (Re)opens the store on `path`: 0 on success, negative on failure.
    virtual int Open(const char* path, bool) = 0;
    // The whole file as a malloc'd buffer with a NUL after its last byte; the caller
    // frees it with free(). *length gets the byte count (0 on failure). Null when the
    // file is missing, empty, refused or unreadable.
    virtual char* ReadFile(const char* name, unsigned* length) = 0;
    // The new reference count.
    virtual int AddRef() = 0;
    // The new reference count; the store deletes itself at 0.
    virtual int Release() = 0;
    virtual ~IMemFileSystem() = default;
};

// Adds the reference count (0 after construction) to an interface.
template <class Interface>
class ComBase : public Interface {
public:
    int AddRef() override { return ++m_refCount; }
    int Release() override {
        const int count = --m_refCount;
        if (count == 0) delete this;
        return count;
    }

protected:
    int m_refCount = 0;
};

// A zip archive; members are found without regard to letter case.
class CZipFileSystem : public ComBase<IMemFileSystem> {
public:
    // The store with one reference, or null when `path` is not a readable zip archive.
    static IMemFileSystem* CreateInstance(const char* path);
    ~CZipFileSystem() override;

    // 0, -1 when the file cannot be opened, -2 when it is not a zip archive.
    int Open(const char* path, bool) override;
    char* ReadFile(const char* name, unsigned* length) override;

private:
    CZipFileSystem() = default;
    void Close();

    mstring m_path;
    int m_fd = -1;
    zzip_dir* m_dir = nullptr;
};

// A folder; a name that does not exist with its exact letter case is looked up without
// regard to case, part by part, as templates made on case-blind file systems expect.
class CDirFileSystem : public ComBase<IMemFileSystem> {
public:
    // The store with one reference; the folder need not exist (reads then fail).
    static IMemFileSystem* CreateInstance(const char* path);

    // Not supported: -1.
    int Open(const char* path, bool) override;
    char* ReadFile(const char* name, unsigned* length) override;

private:
    explicit CDirFileSystem(const char* root);

    mstring m_root;  // always ends with "/"
};

// A zip store when `path` is a zip archive, else a folder store; one reference.
IMemFileSystem* OpenFileSystem(const char* path);
