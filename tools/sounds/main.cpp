// re_soundgen: writes every sound of the game, synthesised from scratch, into one folder.
//   re_soundgen OUTPUT_FOLDER   write all files (the folder is created if missing)
//   re_soundgen --list          print the file names, one a line
// Exit status: 0 when every file was written, 1 when one could not be, 2 on a usage error.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/sounds/catalog.hpp"
#include "tools/sounds/wav_writer.hpp"

namespace {

int usage() {
    std::fprintf(stderr, "usage: re_soundgen OUTPUT_FOLDER | --list\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return usage();
    const std::string arg = argv[1];
    if (arg == "--list") {
        for (const auto& file : sounds::catalog())
            std::printf("%s\n", file.name.c_str());
        return 0;
    }
    if (arg.empty() || arg.front() == '-') return usage();

    const std::filesystem::path folder(arg);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder)) {
        std::fprintf(stderr, "re_soundgen: cannot make folder %s: %s\n", folder.string().c_str(),
                     ec ? ec.message().c_str() : "not a folder");
        return 1;
    }
    for (const auto& file : sounds::catalog()) {
        std::string error;
        if (!sounds::writeWav(folder / file.name, file.make(sounds::kSampleRate),
                              sounds::kSampleRate, error)) {
            std::fprintf(stderr, "re_soundgen: %s: %s\n", file.name.c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}
