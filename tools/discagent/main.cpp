// discagent PARAMFILE: does one disc command for the application and reports through
// the shared file and the two FIFOs that the application created for this run.
#include <csignal>
#include <cstdio>
#include <string>

#include "AgentChannel.h"
#include "AgentCommands.h"
#include "AgentParams.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: discagent PARAMFILE\n");
        return 2;
    }
    // A vanished reader shows as a failed write, not as a signal.
    signal(SIGPIPE, SIG_IGN);
    std::string error;
    AgentParams params;
    if (!ReadAgentParamFile(argv[1], &params, &error)) return Fail(error);
    AgentChannel channel;
    if (!channel.Open(params, &error)) return Fail(error);
    if (!channel.SendPid()) return Fail("the application did not acknowledge the process id");
    const int code = RunAgentCommand(params, channel);
    channel.SendEnd();
    return code;
}
