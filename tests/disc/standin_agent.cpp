// A stand-in disc agent for the launcher's tests. What it does is chosen by the name it
// is started under (the tests link this program under several names). Each writes its
// process id to "<parameter file>.standin" first, so a test can look for it afterwards.
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "AgentChannel.h"
#include "AgentCommands.h"
#include "AgentParams.h"
#include "DiscAgentProtocol.h"

namespace {

void HangForever() {
    for (;;) pause();
}

void NoteOwnPid(const std::string& paramFile) {
    const std::string text = std::to_string(getpid());
    const std::string path = paramFile + ".standin";
    const int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    if (fd >= 0) {
        (void)!write(fd, text.data(), text.size());
        close(fd);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const char* slash = strrchr(argv[0], '/');
    const std::string mode = slash ? slash + 1 : argv[0];
    NoteOwnPid(argv[1]);
    if (mode == "die_before_pid") return 3;
    if (mode == "hang_before_pid") HangForever();

    std::string error;
    AgentParams params;
    AgentChannel channel;
    if (!ReadAgentParamFile(argv[1], &params, &error) || !channel.Open(params, &error)) return Fail(error);
    if (mode == "lying_pid") {
        // Claims to be process 1, then hangs: only the process the application started
        // may be killed when its time is up.
        const int fd = open(params.sharedFile.c_str(), O_RDWR);
        void* map = mmap(nullptr, AGENT_SHARED_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (fd < 0 || map == MAP_FAILED) return 7;
        AgentPutU64(static_cast<unsigned char*>(map), SHM_TOTAL_BYTES, 1);
        if (!channel.Send(AGENT_MSG_PID)) return 4;
        HangForever();
    }
    if (mode == "late_pid") usleep(300 * 1000);
    if (!channel.SendPid()) return 4;
    if (mode == "pid_twice") {
        // Reports again once the application has surely gone on with the first report.
        usleep(300 * 1000);
        if (!channel.SendPid()) return 4;
        return 0;
    }
    if (mode == "late_pid") return 0;
    if (mode == "hang_after_pid") HangForever();
    if (mode == "fail_after_pid") return 5;
    if (mode == "no_result") return 0;
    if (mode == "empty_result") {
        std::string ignored;
        WriteResultFile(params.resultFile, "", &ignored);
        return 0;
    }
    if (mode == "all_messages") {
        // Every kind of byte the application may see, each acknowledged, then a result.
        for (unsigned char byte : {0, 4, 3, 9})
            if (!channel.Send(byte)) return 6;
        WriteResultFile(params.resultFile, "done", &error);
        channel.SendEnd();
        return 0;
    }
    return Fail("unknown stand-in " + mode);
}
