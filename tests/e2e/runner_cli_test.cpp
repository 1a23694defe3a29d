// The executable as a bug reporter runs it: a script file in, a trace and an exit status out.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/harness.hpp"

namespace {

// What one finished process leaves behind, returned by both play() and command(). The status is
// the exit code, or -1 when the pipe could not be opened or the shell did not exit normally. The
// output holds standard output and standard error together, since both helpers add 2>&1.
struct Run {
    int status;
    std::string out;
};

// Runs the game once on the given script and blocks until it ends. The command is a plain string
// for the shell, which splits it at spaces; this is how one options string can carry several
// arguments.
Run play(const std::string& script, const std::string& options,
         const std::filesystem::path& assets = support::fixture("state")) {
    // Has to last until pclose() has returned, because the process reads its script from here.
    support::TempDir dir;
    auto file = dir.path() / "script.jsonl";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the process starts. A named stream could still hold the text in its buffer.
    std::ofstream(file) << script;
    std::string command = std::string(RE_GAME_EXE) + " --headless --script " + file.string() +
                          " --assets " + assets.string() + " " + options + " 2>&1";
    Run run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    std::size_t n;
    // Drained to the end before pclose(): a process with more to say than the pipe holds would
    // otherwise block. The buffer has no terminating zero, so exactly n bytes are appended.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    int raw = pclose(pipe);
    // pclose() returns a wait status, not the exit code; the macros take the code out of it.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// The trace is compared as literal text, so key order and number format count too. The empty
// second line of the script must be skipped without an error.
TEST(RunnerCli, PlaysAScriptAndTracesWhatHappened) {
    auto run = play(R"({"do":"frames","n":1}

{"do":"tap","object":"ToView2"}
{"do":"dump","what":"flags"}
)",
                    "--scene room1 --dt 0.02");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find(R"({"frame":0,"t":0.0,"ev":"scene","name":"splash"})"),
              std::string::npos);
    // One frame of 0.02 seconds has run before the tap, hence frame 1 at t 0.02.
    EXPECT_NE(
        run.out.find(
            R"({"frame":1,"t":0.02,"ev":"move","object":"PanelRooms","x":-2500.0,"y":0.0,"z":0.0})"),
        std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(R"("ev":"dump","what":"flags","value":[])"), std::string::npos);
}

TEST(RunnerCli, StopsWithStatusTwoAtTheFirstLineThatIsNotValid) {
    // Each line is paired with a piece of the message it must cause. The large numbers catch
    // silent narrowing: 4294967297 is 2^32 + 1 and would become 1 in 32 bits, and
    // 18446744073709551615 is 2^64 - 1, which would turn into -1 as a signed 64-bit number.
    struct Case {
        const char* line;
        const char* why;
    } cases[] = {
        {"{\"do\":\"frames\"}", "script line 2: \"frames\" needs a whole number"},
        {"not json", "script line 2: not a JSON object"},
        {"{\"do\":\"jump\"}", "script line 2: unknown action \"jump\""},
        {"{\"do\":\"call\",\"op\":\"Moves.Fly\"}",
         "script line 2: unknown operation \"Moves.Fly\""},
        {"{\"do\":\"store\",\"values\":{\"flag001\":\"x\"}}",
         "script line 2: store value of \"flag001\""},
        // Numbers past what the game can take are the script's mistake, not a run of nothing.
        {"{\"do\":\"frames\",\"n\":3000000000}",
         "script line 2: \"frames\" needs a whole number \"n\" from 0 to 10000000"},
        {"{\"do\":\"frames\",\"n\":18446744073709551615}", "\"frames\" needs a whole number"},
        {"{\"do\":\"frames\",\"n\":-1}", "\"frames\" needs a whole number"},
        {"{\"do\":\"wait\",\"seconds\":40000000}",
         "script line 2: \"wait\" needs \"seconds\" from 0 to"},
        {"{\"do\":\"store\",\"values\":{\"flag001\":4294967297}}",
         "store value of \"flag001\" is not an integer from -2147483648 to 2147483647"},
        {"{\"do\":\"choose\",\"object\":\"ToView2\",\"index\":1e300}", "\"choose\" needs a number"},
        // Values of the wrong kind are the script's mistake too, never an abort.
        {"{\"do\":\"dump\",\"what\":null}", "script line 2: cannot dump \"\""},
        {"{\"do\":\"key\",\"key\":5}", "script line 2: \"key\" knows only \"back\""},
        {"{\"do\":\"call\",\"op\":\"Moves.STAGE001\",\"arg\":1e300}", "\"arg\" must be a number"},
    };
    for (auto& c : cases) {
        auto run = play(std::string("{\"do\":\"frames\",\"n\":1}\n") + c.line +
                            "\n{\"do\":\"frames\",\"n\":1}\n",
                        "--scene room1");
        EXPECT_EQ(run.status, 2) << c.line;
        EXPECT_NE(run.out.find(c.why), std::string::npos) << run.out;
    }
}

// Like play(), but without a script or any option of its own, so the arguments reach the
// executable as the test wrote them.
Run command(const std::string& arguments) {
    std::string line = std::string(RE_GAME_EXE) + " " + arguments + " 2>&1";
    Run run{-1, {}};
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

TEST(RunnerCli, AnswersHelpAndVersionLikeEveryCommandLineProgram) {
    for (const char* help : {"--help", "-h", "check --help"}) {
        auto run = command(help);
        EXPECT_EQ(run.status, 0) << help << ": " << run.out;
        EXPECT_NE(run.out.find("usage: roomescape"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("--version"), std::string::npos) << run.out;
    }
    for (const char* version : {"--version", "check --version"}) {
        auto run = command(version);
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_TRUE(run.out.starts_with("roomescape ")) << run.out;
        // The help text names --version as well, so this makes sure the version answer is not
        // simply the help.
        EXPECT_EQ(run.out.find("usage"), std::string::npos) << run.out;
    }
    auto wrong = command("--fly");
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.out.find("unknown or incomplete option \"--fly\""), std::string::npos);
}

// Two separate processes must agree byte for byte, standard error included. Anything taken from
// the real clock or from memory addresses would break this once it reached the output.
TEST(RunnerCli, SameScriptGivesTheSameTrace) {
    const char* script = R"({"do":"frames","n":5}
{"do":"tap","object":"SaveButton"}
{"do":"wait","seconds":0.5}
{"do":"tap","object":"ToView2"}
)";
    auto a = play(script, "--scene room1");
    auto b = play(script, "--scene room1");
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.out, b.out);
}

TEST(RunnerCli, AStoreFileKeepsWhatASavedRunWrote) {
    // Belongs to the test, not to play(), so the store outlives the first run and the second can
    // open it.
    support::TempDir dir;
    auto store = "--store " + (dir.path() / "save.sqlite3").string() + " --scene room1";
    auto first = play(R"({"do":"store","values":{"flag010":1}}
{"do":"frames","n":1}
)",
                      store);
    ASSERT_EQ(first.status, 0) << first.out;
    auto second = play(R"({"do":"dump","what":"store"})", store);
    EXPECT_NE(second.out.find(R"("flag010":1)"), std::string::npos) << second.out;
}

// Whether some process holds the lock beside the store, asked without taking it for long.
bool lockHeld(const std::filesystem::path& lock) {
    // Opened without O_CREAT, so asking never creates the lock file; a file that is not there yet
    // counts as not held.
    const int fd = ::open(lock.c_str(), O_RDWR);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);  // lets go at once when this was the one to take it
    return held;
}

// Two copies of the game on one store, as two processes: the second reads the save, keeps
// nothing of its own and says why; once the first has gone, the next one keeps again.
TEST(RunnerCli, ASecondRunOnAStoreInUseReadsItAndKeepsNothing) {
    support::TempDir dir;
    const auto file = dir.path() / "save.sqlite3";
    const auto store = "--store " + file.string() + " --scene room1";
    ASSERT_EQ(play(R"({"do":"store","values":{"flag010":1}}
{"do":"frames","n":1}
)",
                   store)
                  .status,
              0);
    // The first copy waits on its script, holding the store.
    const std::string command = std::string(RE_GAME_EXE) + " --headless --script - --assets " +
                                support::fixture("state").string() + " " + store + " > /dev/null";
    // Opened for writing, so this test is the script of the first copy, which reads it from
    // standard input and stays alive while the pipe is open.
    FILE* first = popen(command.c_str(), "w");
    ASSERT_NE(first, nullptr);
    auto lock = file;
    // Appended to the whole name, giving save.sqlite3.lock.
    lock += ".lock";
    // Polls for up to 1000 times 10 ms, about ten seconds, as the first copy takes the lock at
    // some moment after popen() has returned.
    for (int i = 0; i < 1000 && !lockHeld(lock); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(lockHeld(lock)) << "the first copy never took the store";

    // Tries to turn flag010 from 1 to 0 and flag011 to 1; the third run shows whether either
    // change reached the file.
    auto second = play(R"({"do":"dump","what":"store"}
{"do":"store","values":{"flag010":0,"flag011":1}}
{"do":"frames","n":1}
{"do":"dump","what":"saves"}
)",
                       store);
    EXPECT_NE(second.out.find("the game is open in another window"), std::string::npos)
        << second.out;
    EXPECT_NE(second.out.find(R"("flag010":1)"), std::string::npos) << "it reads the save";
    EXPECT_NE(second.out.find(R"("keeping":false,"otherWindow":true)"), std::string::npos)
        << second.out;
    std::fputs("{\"do\":\"frames\",\"n\":1}\n", first);
    // Closes the pipe, which ends the script, then waits for the process to exit. Only after this
    // is the store free for the third run.
    EXPECT_EQ(pclose(first), 0);

    auto third = play(R"({"do":"dump","what":"store"}
{"do":"dump","what":"saves"}
)",
                      store);
    // Had the second run been kept, these would read 0 and 1.
    EXPECT_NE(third.out.find(R"("flag010":1,"flag011":0)"), std::string::npos) << third.out;
    EXPECT_NE(third.out.find(R"("keeping":true,"otherWindow":false)"), std::string::npos)
        << third.out;
}

// A scene started by name still begins as the game does: the splash reads the stored consent
// answers first, so the advertisements of that scene are asked for as the answers say.
TEST(RunnerCli, ASceneStartedByNameUsesTheStoredConsentAnswers) {
    // The value stored as gd001, and whether the advertisement request must then carry npa "1": it
    // must for 1 and must not for 0.
    struct Case {
        int consented;
        bool nonPersonalised;
    };
    for (const Case c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.consented);
        // A new store for each case, so the answer of one cannot reach the next.
        support::TempDir dir;
        auto store = "--store " + (dir.path() / "save.sqlite3").string();
        auto answer = play(
            R"({"do":"store","values":{"gd000":1,"gd001":)" + std::to_string(c.consented) + R"(}}
{"do":"frames","n":1}
)",
            store, RE_ASSETS_DIR);
        ASSERT_EQ(answer.status, 0) << answer.out;
        auto ending = play(R"({"do":"frames","n":1})", store + " --scene ending1", RE_ASSETS_DIR);
        ASSERT_EQ(ending.status, 0) << ending.out;
        const auto load = ending.out.find(R"("kind":"interstitial","op":"load")");
        ASSERT_NE(load, std::string::npos) << ending.out;
        // Cuts the trace from the match to the end of its line, so an npa belonging to another
        // request cannot decide the result.
        const auto line = ending.out.substr(load, ending.out.find('\n', load) - load);
        EXPECT_EQ(line.find(R"("npa":"1")") != std::string::npos, c.nonPersonalised) << line;
    }
}

}  // namespace
