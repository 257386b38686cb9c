#pragma once
// A process killed at one exact moment of its work on the file system, as a crash or a
// power cut ends it: the n-th call that changes a name (unlink, unlinkat, rmdir, remove,
// rename, renameat, renameat2) is never made, SIGKILL ends the process instead. The calls
// are this program's own definitions, which the C library's callers here (ours and the
// C++ library's) reach first; until a process arms them they only pass the call on.
#include <functional>
#include <sys/types.h>

// What the file system can do while armed: on a file system that cannot exchange two
// names, renameat2's RENAME_EXCHANGE fails with EINVAL.
enum class NameExchange { Supported, Refused };

// Arms the calling process: SIGKILL just before its `n`-th name change from now on
// (counting from 1). Only for a child of the test (RunInChild).
void KillAtNameChange(int n, NameExchange exchange = NameExchange::Supported);

struct ChildEnd {
    pid_t pid = -1;
    bool killed = false;    // by SIGKILL
    bool finished = false;  // `work` returned
};

// Runs `work` in a forked child, which exits when it returns; waits for the child's end.
ChildEnd RunInChild(const std::function<void()>& work);
