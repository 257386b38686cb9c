// The disc agent's parameter file. The block is zeroes with piece 0 written at its start
// (command, marker and the three header paths) and piece 1 at the arguments; a third
// piece makes the file one byte short, as a damaged file would be.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "AgentParams.h"
#include "DiscAgentProtocol.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto pieces = FuzzSplitPieces(data, size);
    std::vector<unsigned char> block(AGENT_PARAM_BLOCK_SIZE, 0);
    auto put = [&block](size_t offset, const std::string& bytes) {
        const size_t n = std::min(bytes.size(), block.size() - offset);
        if (n) std::memcpy(block.data() + offset, bytes.data(), n);
    };
    put(0, FuzzPiece(pieces, 0));
    put(PARAM_ARG1, FuzzPiece(pieces, 1));
    const size_t length = pieces.size() > 2 ? block.size() - 1 : block.size();

    AgentParams params;
    std::string error;
    if (ParseAgentParams(block.data(), length, &params, &error)) {
        // Every text taken must have come from inside its field.
        for (const std::string* text : {&params.sharedFile, &params.resultFile, &params.appFolder, &params.arg1,
                                        &params.arg2, &params.arg3, &params.arg4})
            if (text->size() >= AGENT_TEXT_WIDTH || text->find('\0') != std::string::npos) __builtin_trap();
        if (params.sharedFile.empty() || params.sharedFile[0] != '/') __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
