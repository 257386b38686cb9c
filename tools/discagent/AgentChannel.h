#pragma once
// The agent's side of the protocol: data goes into the shared file, then one message
// byte on the message FIFO, then the agent waits for the one acknowledgement before it
// touches the shared file again. Strictly one message, one acknowledgement.
#include <cstdint>
#include <string>

#include "AgentParams.h"

class AgentChannel {
public:
    static constexpr int DEFAULT_ACK_TIMEOUT_MS = 60000;

    AgentChannel() = default;
    ~AgentChannel();
    AgentChannel(const AgentChannel&) = delete;
    AgentChannel& operator=(const AgentChannel&) = delete;

    // Maps the shared file and opens the two FIFOs named by the parameters. Fails when
    // any of them is missing or of the wrong kind (the application creates all three).
    bool Open(const AgentParams& params, std::string* error);

    // Each returns false when the application did not acknowledge in time or has gone;
    // the agent then gives up its command.
    bool SendPid();
    bool SendInfo(int32_t code, const std::string& text);
    bool SendProgress(uint64_t totalBytes, uint64_t doneBytes);
    // The last message; no acknowledgement follows.
    void SendEnd();

    // Any message byte, with its acknowledgement unless it is AGENT_MSG_END.
    bool Send(unsigned char message);

    void SetAckTimeoutMs(int ms) { m_ackTimeoutMs = ms; }

private:
    unsigned char* m_shared = nullptr;
    int m_messageFd = -1;
    int m_ackFd = -1;
    int m_ackTimeoutMs = DEFAULT_ACK_TIMEOUT_MS;
};
