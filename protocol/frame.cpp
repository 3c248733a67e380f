#include "protocol/frame.h"

#include "protocol/codec.h"

namespace zb {

std::string FrameHead(int command, std::string_view idDecoder) {
    std::string head(1, '\0');
    head += static_cast<char>(command);
    head += idDecoder;
    return head;
}

void AppendTail(std::string& frame) {
    frame += Field4(CalcolaCheckSum(frame));
    frame += "\r\n";
}

std::string BuildFrame(int command, std::string_view idDecoder, std::string_view parameters) {
    std::string frame = FrameHead(command, idDecoder);
    frame += parameters;
    AppendTail(frame);
    return frame;
}

}  // namespace zb
