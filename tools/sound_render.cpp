// Writes every sound recipe of an asset directory, rendered by the game's synthesiser, as a mono
// 16-bit WAV file named after its symbol, for measuring the sounds outside the game, and prints
// the gain the mixer gives a sound of volume 1 and the fade of a stopped sound.
//   sound_render ASSET_DIR OUT_DIR
#include <cstdio>
#include <fstream>
#include <iostream>

#include "engine/library.h"
#include "engine/mix_bus.h"
#include "engine/synth.h"

namespace {

void put(std::ofstream& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void writeWav(const std::string& path, const std::vector<int16_t>& pcm) {
    std::ofstream out(path, std::ios::binary);
    const uint32_t data = static_cast<uint32_t>(pcm.size() * 2);
    out.write("RIFF", 4), put(out, 36 + data, 4), out.write("WAVEfmt ", 8);
    put(out, 16, 4), put(out, 1, 2), put(out, 1, 2), put(out, wb::kSynthRate, 4);
    put(out, wb::kSynthRate * 2, 4), put(out, 2, 2), put(out, 16, 2);
    out.write("data", 4), put(out, data, 4);
    for (int16_t s : pcm) put(out, static_cast<uint16_t>(s), 2);
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: sound_render ASSET_DIR OUT_DIR\n";
        return 2;
    }
    try {
        wb::Library lib;
        lib.loadDirectory(argv[1]);
        for (auto& [symbol, recipe] : lib.soundRecipes())
            writeWav(std::string(argv[2]) + "/" + symbol + ".wav", wb::synthesize(recipe));
        std::cout << "voice_gain_db=" << wb::kVoiceHeadroomDb << " stop_ramp_ms=" << wb::kStopRampMs << "\n";
    } catch (const std::exception& e) {
        std::cerr << "sound_render: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
