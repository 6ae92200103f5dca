// Hand-built JPEG byte streams: each call appends one marker or segment, so
// that a test can state exactly the bytes a parser meets.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace pictor_test {

struct FrameComponent {
    int id;
    int h;
    int v;
    int quantTable;
};

struct ScanComponent {
    int id;
    int tables;  // DC table id << 4 | AC table id
};

class StreamBuilder {
public:
    StreamBuilder& raw(std::initializer_list<int> values)
    {
        for (int v : values) bytes.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    StreamBuilder& marker(int code) { return raw({0xFF, code}); }
    StreamBuilder& soi() { return marker(0xD8); }
    StreamBuilder& eoi() { return marker(0xD9); }

    // A segment whose length field counts payload bytes + 2, unless given.
    StreamBuilder& segment(int code, const std::vector<uint8_t>& payload, int length = -1)
    {
        marker(code);
        const int l = length >= 0 ? length : static_cast<int>(payload.size()) + 2;
        raw({l >> 8, l & 0xFF});
        bytes.insert(bytes.end(), payload.begin(), payload.end());
        return *this;
    }

    StreamBuilder& jfif()
    {
        return segment(0xE0, {'J', 'F', 'I', 'F', 0, 1, 2, 1, 0, 72, 0, 72, 0, 0});
    }
    StreamBuilder& adobe(int transform)
    {
        return segment(0xEE, {'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0, static_cast<uint8_t>(transform)});
    }
    // A table of 64 entries all equal to value (8-bit precision).
    StreamBuilder& dqt(int tableByte, int value = 1)
    {
        std::vector<uint8_t> payload(65, static_cast<uint8_t>(value));
        payload[0] = static_cast<uint8_t>(tableByte);
        return segment(0xDB, payload);
    }
    // A table with one code of length 1 for the symbol 0 (DC: difference 0;
    // AC: end of block), so that a stream of zero bits decodes flat blocks.
    StreamBuilder& dht(int tableByte)
    {
        std::vector<uint8_t> payload(18, 0);
        payload[0] = static_cast<uint8_t>(tableByte);
        payload[1] = 1;
        return segment(0xC4, payload);
    }
    StreamBuilder& sof(int code, int width, int height, std::initializer_list<FrameComponent> components,
                       int precision = 8)
    {
        std::vector<uint8_t> payload{static_cast<uint8_t>(precision), static_cast<uint8_t>(height >> 8),
                                     static_cast<uint8_t>(height), static_cast<uint8_t>(width >> 8),
                                     static_cast<uint8_t>(width), static_cast<uint8_t>(components.size())};
        for (const FrameComponent& c : components) {
            payload.push_back(static_cast<uint8_t>(c.id));
            payload.push_back(static_cast<uint8_t>(c.h << 4 | c.v));
            payload.push_back(static_cast<uint8_t>(c.quantTable));
        }
        return segment(code, payload);
    }
    StreamBuilder& sos(std::initializer_list<ScanComponent> components, int ss = 0, int se = 63, int approximation = 0)
    {
        std::vector<uint8_t> payload{static_cast<uint8_t>(components.size())};
        for (const ScanComponent& c : components) {
            payload.push_back(static_cast<uint8_t>(c.id));
            payload.push_back(static_cast<uint8_t>(c.tables));
        }
        payload.push_back(static_cast<uint8_t>(ss));
        payload.push_back(static_cast<uint8_t>(se));
        payload.push_back(static_cast<uint8_t>(approximation));
        return segment(0xDA, payload);
    }

    // A grey 8 x 8 picture's tables and frame, ready for a scan.
    StreamBuilder& greyHeader(int width = 8, int height = 8)
    {
        return soi().dqt(0x00).dht(0x00).dht(0x10).sof(0xC0, width, height, {{1, 1, 1, 0}});
    }
    StreamBuilder& greyScan() { return sos({{1, 0x00}}).raw({0x00, 0x00}); }

    std::vector<uint8_t> bytes;
};

}  // namespace pictor_test
