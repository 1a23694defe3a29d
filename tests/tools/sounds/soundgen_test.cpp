// The sound tool run as the build runs it, its files read back and measured: the game must
// find every clip it plays, and each must be a clip a player can hear for what it is.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/sounds/signal_measures.hpp"
#include "tests/tools/sounds/wav_file.hpp"

namespace {

namespace fs = std::filesystem;
using namespace tools_test;

// A fresh folder under the system's temporary directory, removed with its contents at the end of
// the object's life. It cannot be copied, since two owners would both delete the same folder.
class ScratchDir final {
  public:
    ScratchDir() {
        // Process number and counter keep parallel runs and several folders within one run apart.
        // create_directories() returns false for a folder that already exists, so the loop goes on
        // until it has made a new one.
        static int counter = 0;
        for (int i = 0;; ++i) {
            m_path = fs::temp_directory_path() /
                     ("roomescape-sounds-" + std::to_string(::getpid()) + "-" +
                      std::to_string(counter++) + "-" + std::to_string(i));
            if (fs::create_directories(m_path)) break;
        }
    }
    ~ScratchDir() {
        // The overload with an error code does not throw when something cannot be removed, as a
        // destructor must not.
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& path() const { return m_path; }

  private:
    fs::path m_path;
};

// Keeps spaces and other special characters from the shell. The text must not contain a single
// quote itself, since that would end the quoting.
std::string quoted(const std::string& s) {
    return "'" + s + "'";
}

// Runs the tool with the given (already quoted) arguments; the exit status, or -1 when it did
// not exit normally. Its standard output lands in `out`.
int runTool(const std::string& args, std::string* out = nullptr) {
    // Error messages are dropped, so the expected failures do not clutter the test output.
    const std::string cmd = quoted(RE_SOUNDGEN_EXE) + " " + args + " 2>/dev/null";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return -1;
    std::string text;
    char buf[256];
    // The output is read to its end even when nobody asked for it; otherwise the tool could be cut
    // off while still writing.
    while (std::fgets(buf, sizeof buf, pipe))
        text += buf;
    const int status = ::pclose(pipe);
    if (out) *out = text;
    // pclose() returns a wait status, from which the exit code has to be taken. A tool ended by a
    // signal gives -1, which none of the tests expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The 26 effects se00.wav to se25.wav, then six loops, in the order the tool must list them. Tests
// that compare with a folder sort the names first.
std::vector<std::string> expectedNames() {
    std::vector<std::string> names;
    for (int n = 0; n <= 25; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "se%02d.wav", n);
        names.push_back(name);
    }
    for (const char* loop : {"bgm_title.wav", "bgm_room.wav", "bgm_ending1.wav", "bgm_ending2.wav",
                             "amb_water.wav", "amb_waterfall.wav"})
        names.push_back(loop);
    return names;
}

// The prefix is enough, as the loops start with "bgm_" or "amb_".
bool isEffect(const std::string& name) {
    return name.rfind("se", 0) == 0;
}

std::vector<std::string> filesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // A directory is read in no particular order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    return names;
}

// Read in binary mode, byte for byte. A file that cannot be opened gives an empty string.
std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class GeneratedSounds : public ::testing::Test {
  protected:
    // The tool runs once and its clips are read once for all the tests of the suite. Nothing is
    // asserted here; the exit status and the reasons for unreadable files are kept, and SetUp()
    // reports them.
    static void SetUpTestSuite() {
        s_dir = std::make_unique<ScratchDir>();
        s_status = runTool(quoted(s_dir->path().string()));
        for (const auto& name : expectedNames()) {
            std::string why;
            if (auto wav = readWav(s_dir->path() / name, why))
                s_sounds.emplace(name, std::move(*wav));
            else
                s_problems[name] = why;
        }
    }
    static void TearDownTestSuite() {
        s_sounds.clear();
        s_problems.clear();
        // Dropping the pointer deletes the folder, instead of leaving that to the end of the
        // program.
        s_dir.reset();
    }
    // A failed assertion here keeps the test body from running, so the tests below can count on
    // each expected clip having been read.
    void SetUp() override {
        ASSERT_EQ(s_status, 0) << "re_soundgen failed";
        ASSERT_TRUE(s_problems.empty())
            << s_problems.begin()->first << ": " << s_problems.begin()->second;
    }

    static const fs::path& dir() { return s_dir->path(); }
    static const std::map<std::string, WavFile>& sounds() { return s_sounds; }

  private:
    static inline std::unique_ptr<ScratchDir> s_dir;
    // Not a status of success, so a tool that was never started fails in SetUp().
    static inline int s_status = -1;
    static inline std::map<std::string, WavFile> s_sounds;
    static inline std::map<std::string, std::string> s_problems;
};

TEST(SoundTool, ListsEveryFileTheGameLoads) {
    std::string out;
    ASSERT_EQ(runTool("--list", &out), 0);
    std::vector<std::string> listed;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        listed.push_back(line);
    // Compares the order as well as the names, and a name listed twice fails too.
    EXPECT_EQ(listed, expectedNames());
}

TEST_F(GeneratedSounds, FolderHoldsExactlyTheListedFiles) {
    auto expected = expectedNames();
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(filesIn(dir()), expected);  // nothing half-written left behind either
}

TEST_F(GeneratedSounds, EffectsAreAudibleUnclippedAndStartAndStopInSilence) {
    for (const auto& [name, wav] : sounds()) {
        if (!isEffect(name)) continue;
        SCOPED_TRACE(name);
        const auto& s = wav.samples;
        // Has to stop the test, because the first sample and the last 5 ms are read below and need
        // a clip that is long enough.
        ASSERT_GT(wav.seconds(), 0.03);
        EXPECT_LE(wav.seconds(), 2.0);
        EXPECT_GT(rms(s), 0.015) << "too quiet to hear over the music";
        // The loudest sample must pass about 9830 of 32768. The check on the rms does not cover
        // this, as it measures the clip as a whole.
        EXPECT_GT(peak(s), 0.3 * kFullScale);
        EXPECT_LT(peak(s), 32767) << "clipped";
        // A sound that starts or stops on a non-zero sample clicks.
        EXPECT_LT(std::abs(s.front()), 0.01 * kFullScale);
        // 5 ms of samples, 220 of them at 44100 Hz.
        const std::size_t tail = static_cast<std::size_t>(wav.rate / 200);
        EXPECT_LT(rms(s, s.size() - tail), 0.01) << "cut off while still sounding";
    }
}

// Compares each pair of effects by loudness over time and by spread over frequency, and looks only
// at the closest pair. If that one is far enough apart, so are the others.
TEST_F(GeneratedSounds, EffectsSoundDifferentFromEachOther) {
    struct Print {
        std::string name;
        std::vector<double> shape, bands;
    };
    std::vector<Print> prints;
    for (const auto& [name, wav] : sounds())
        if (isEffect(name))
            prints.push_back(
                {name, envelope(wav.samples, wav.rate), bandProfile(wav.samples, wav.rate)});
    // Fails early when an effect is missing, since fewer clips would make the comparison easier to
    // pass.
    ASSERT_EQ(prints.size(), 26u);
    double closest = 1e9;
    std::string pair;
    // j starts after i, so no clip meets itself and each of the 325 pairs is measured once.
    for (std::size_t i = 0; i < prints.size(); ++i)
        for (std::size_t j = i + 1; j < prints.size(); ++j) {
            // Both distances lie between 0 and 1, so the sum reaches at most 2. Clips alike in one
            // respect can still pass by differing in the other.
            const double d = rmsDistance(prints[i].shape, prints[j].shape) +
                             rmsDistance(prints[i].bands, prints[j].bands);
            if (d < closest) {
                closest = d;
                pair = prints[i].name + " and " + prints[j].name;
            }
        }
    EXPECT_GT(closest, 0.15) << pair << " sound alike";
}

TEST_F(GeneratedSounds, LoopsJoinSeamlessly) {
    for (const auto& [name, wav] : sounds()) {
        if (isEffect(name)) continue;
        SCOPED_TRACE(name);
        const auto& s = wav.samples;
        // Music must last at least 8 seconds before it repeats, the other loops at least 3.
        const bool music = name.rfind("bgm_", 0) == 0;
        EXPECT_GE(wav.seconds(), music ? 8.0 : 3.0);
        EXPECT_LE(wav.seconds(), 20.0);
        EXPECT_GT(rms(s), 0.03);
        EXPECT_LT(peak(s), 32767) << "clipped";
        // The join sits at a zero crossing ...
        EXPECT_LT(std::abs(s.front()), 0.01 * kFullScale);
        EXPECT_LT(std::abs(s.back()), 0.01 * kFullScale);
        // ... and the step across it is no bigger than the steps inside the loop,
        std::vector<int> steps;
        for (std::size_t i = 1; i < s.size(); ++i)
            steps.push_back(std::abs(s[i] - s[i - 1]));
        // Puts the step that 99% of the others do not exceed in its sorted place, without sorting
        // the rest. With 200 steps that is index 198. Using this instead of the largest step keeps
        // one sharp attack in the loop from excusing a click at the join.
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        EXPECT_LE(std::abs(s.front() - s.back()), steps[steps.size() * 99 / 100]);
        // ... and the sound carries on at the same level: no fade out before the join, no
        // tails cut off after it.
        const std::size_t half = static_cast<std::size_t>(wav.rate / 2);
        const double before = rms(s, s.size() - half), after = rms(s, 0, half);
        // Half a second on each side of the join may differ by a factor of 2.5, about 8 dB, in
        // either direction. That leaves room for a beat falling on one side.
        EXPECT_GT(after, before / 2.5);
        EXPECT_GT(before, after / 2.5);
    }
}

TEST_F(GeneratedSounds, DownloadStaysSmall) {
    std::uintmax_t total = 0, effects = 0;
    std::vector<double> lengths;
    for (const auto& [name, wav] : sounds()) {
        const auto bytes = fs::file_size(dir() / name);
        total += bytes;
        if (isEffect(name)) {
            effects += bytes;
            lengths.push_back(wav.seconds());
        }
    }
    std::sort(lengths.begin(), lengths.end());
    EXPECT_LT(total, 3'500'000u);
    EXPECT_LT(effects, 800'000u);
    // The middle value, index 13 of the 26 sorted lengths, so a few long effects are allowed as
    // long as the typical one is short.
    EXPECT_LT(lengths[lengths.size() / 2], 0.6) << "most effects should be short";
}

// Compares three sets of files: those of the suite, those of a second run made here, and those in
// the build's folder. Anything random or dependent on time in the tool would show up between the
// first two.
TEST_F(GeneratedSounds, SameBytesOnEveryRunAndInTheBuild) {
    ScratchDir again;
    ASSERT_EQ(runTool(quoted(again.path().string())), 0);
    for (const auto& name : expectedNames()) {
        SCOPED_TRACE(name);
        const std::string first = bytesOf(dir() / name);
        // A plain comparison inside EXPECT_TRUE, so that a difference does not print whole sound
        // files.
        EXPECT_TRUE(first == bytesOf(again.path() / name)) << "differs between two runs";
        EXPECT_TRUE(first == bytesOf(fs::path(RE_GENERATED_SOUNDS_DIR) / name))
            << "the build's sounds folder is stale or misses it";
    }
}

TEST(SoundTool, ReportsFailureInsteadOfWritingNothing) {
    ScratchDir scratch;
    // A regular file given as the output folder, so no clip can be written below it.
    const fs::path aFile = scratch.path() / "plain-file";
    std::ofstream(aFile) << "x";
    const fs::path blocked = scratch.path() / "blocked";
    fs::create_directories(blocked / "se00.wav");  // a folder where the first clip must go

    struct Case {
        const char* what;
        std::string args;
        int status;
    };
    // Status 2 is for a wrong call, 1 for a folder or file that could not be written. "a b" is
    // left unquoted so that the shell passes it as two arguments.
    const Case cases[] = {
        {"no folder given", "", 2},
        {"an unknown option", "--loud", 2},
        {"two folders", "a b", 2},
        {"the folder is a file", quoted(aFile.string()), 1},
        {"a clip cannot be put in place", quoted(blocked.string()), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(runTool(c.args), c.status);
    }
    // After the failed run the clip's temporary file must be gone as well.
    EXPECT_FALSE(fs::exists(blocked / "se00.wav.part")) << "left a half-written file";
}

}  // namespace
