/*
 * Feeds made-up inputs to the functions that look at the running system, so the results do not
 * depend on the machine: locale strings, a lookup callback for the environment, a temporary folder
 * laid out like the root of a file system, and a linked list of interfaces. The language and
 * device tests walk tables that pair inputs with the expected answer. The reachability test builds
 * its lists with Interfaces and passes their head on.
 */
#include <gtest/gtest.h>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <arpa/inet.h>

#include <fstream>
#include <map>

#include "engine/backends/sdl/system_probe.hpp"
#include "tests/support/harness.hpp"

namespace {

using engine::sdl::languageFromEnvironment;
using engine::sdl::languageOfLocale;

TEST(LanguageOfLocale, NamesTheLanguagesTheGameTellsApart) {
    // For Chinese the region or script decides: TW, HK, MO and Hant give the traditional name,
    // while CN, SG and a bare "zh" give the simplified one. Encodings and "@" modifiers must not
    // change the answer, and a language without a name here gives "Unknown" rather than an empty
    // text.
    const std::pair<const char*, const char*> cases[] = {
        {"ja_JP.UTF-8", "Japanese"},
        {"ko_KR.UTF-8", "Korean"},
        {"zh_TW.UTF-8", "ChineseTraditional"},
        {"zh_HK", "ChineseTraditional"},
        {"zh_MO.UTF-8", "ChineseTraditional"},
        {"zh-Hant", "ChineseTraditional"},
        {"zh_Hant_TW", "ChineseTraditional"},
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_SG", "ChineseSimplified"},
        {"zh", "ChineseSimplified"},
        {"ru_RU.KOI8-R", "Russian"},
        {"en_GB.UTF-8", "English"},
        {"de_AT.UTF-8@euro", "German"},
        {"fr_CA", "French"},
        {"pt_BR.utf8", "Portuguese"},
        {"nb_NO.UTF-8", "Norwegian"},
        {"sr_RS@latin", "SerboCroatian"},
        {"he_IL", "Hebrew"},
        {"eo", "Unknown"},
        {"tlh_XX", "Unknown"},
    };
    for (auto [locale, name] : cases)
        EXPECT_EQ(languageOfLocale(locale), name) << locale;
}

TEST(LanguageOfLocale, SaysNothingForTheNeutralLocales) {
    // Empty means "no language named", which is different from "Unknown": it lets the environment
    // search move on to the next variable.
    for (const char* neutral : {"", "C", "POSIX", "C.UTF-8"})
        EXPECT_EQ(languageOfLocale(neutral), "") << neutral;
}

TEST(LanguageFromEnvironment, TakesTheFirstVariableThatNamesALanguage) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* expected;
    };
    // The order is LANGUAGE, LC_ALL, LC_MESSAGES, LANG. In the third case LC_ALL is "C" and names
    // nothing, so LC_MESSAGES with "fr_FR" wins before LANG is reached. "Unknown" comes out only
    // when no variable names a language.
    const Case cases[] = {
        {{{"LANGUAGE", "ja:en"}, {"LANG", "de_DE.UTF-8"}}, "Japanese"},
        // A LANGUAGE list whose first entry is empty says nothing; LC_ALL then rules.
        {{{"LANGUAGE", ""}, {"LC_ALL", "ko_KR.UTF-8"}, {"LANG", "en_US"}}, "Korean"},
        {{{"LC_ALL", "C"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "en_US"}}, "French"},
        {{{"LANG", "zh_TW.UTF-8"}}, "ChineseTraditional"},
        {{{"LC_ALL", "C.UTF-8"}}, "Unknown"},
        {{}, "Unknown"},
    };
    for (const auto& c : cases) {
        // Behaves like getenv: null for a variable that is not set, but an empty text for one set
        // to nothing. The pointer belongs to the case's map and stays valid while the case does.
        auto lookup = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(languageFromEnvironment(lookup), c.expected);
    }
}

void write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(DeviceModel, ReadsTheFirmwareNamesAndSkipsPlaceholders) {
    struct Case {
        const char* product;
        const char* vendor;
        const char* board;
        const char* expected;
    };
    // Vendor and product are joined without their line ends. A placeholder vendor is dropped, but
    // a placeholder product is not replaced by the vendor alone: "ASRock" with no usable product
    // gives "Unknown". The board's name serves when the product is missing or a placeholder.
    const Case cases[] = {
        {"ThinkPad X1 Carbon\n", "LENOVO\n", nullptr, "LENOVO ThinkPad X1 Carbon"},
        {"Dell XPS 13\n", "Dell Inc.\n", nullptr, "Dell XPS 13"},  // already carries the maker
        {"OptiPlex 7090\n", "To Be Filled By O.E.M.\n", nullptr, "OptiPlex 7090"},
        {"To Be Filled By O.E.M.\n", "ASRock\n", nullptr, "Unknown"},
        {nullptr, nullptr, "Raspberry Pi 4 Model B Rev 1.4", "Raspberry Pi 4 Model B Rev 1.4"},
        {"System Product Name\n", nullptr, "Pine64 PinePhone", "Pine64 PinePhone"},
        {nullptr, nullptr, nullptr, "Unknown"},
    };
    for (const auto& c : cases) {
        support::TempDir root;
        auto dmi = root.path() / "sys/class/dmi/id";
        // A null leaves the file out altogether, so the case also covers a path that does not
        // exist.
        if (c.product) write(dmi / "product_name", c.product);
        if (c.vendor) write(dmi / "sys_vendor", c.vendor);
        // Device trees end their strings in a NUL.
        if (c.board)
            write(root.path() / "sys/firmware/devicetree/base/model", std::string(c.board) + '\0');
        EXPECT_EQ(engine::sdl::deviceModel(root.path()), c.expected);
    }
}

// A list of interfaces as getifaddrs would give it.
struct Interfaces {
    // The entries point into both vectors, so these get their full size at construction and must
    // not grow afterwards. A copy would still point into the original.
    std::vector<ifaddrs> list;
    std::vector<sockaddr_storage> addresses;
    Interfaces(std::initializer_list<std::tuple<unsigned, int, const char*>> entries)
        : list(entries.size()), addresses(entries.size()) {
        std::size_t i = 0;
        for (auto [flags, family, text] : entries) {
            auto& a = addresses[i];
            a = {};
            if (family == AF_INET) {
                auto* in = reinterpret_cast<sockaddr_in*>(&a);
                in->sin_family = AF_INET;
                inet_pton(AF_INET, text, &in->sin_addr);
            } else if (family == AF_INET6) {
                auto* in6 = reinterpret_cast<sockaddr_in6*>(&a);
                in6->sin6_family = AF_INET6;
                inet_pton(AF_INET6, text, &in6->sin6_addr);
            }
            list[i] = {};
            list[i].ifa_flags = flags;
            // Family 0 stands for an interface without an address, which getifaddrs reports as a
            // null pointer.
            list[i].ifa_addr = family ? reinterpret_cast<sockaddr*>(&a) : nullptr;
            // Each entry is linked once its successor is filled in; the last keeps the null next
            // it was cleared to.
            if (i > 0) list[i - 1].ifa_next = &list[i];
            ++i;
        }
    }
    const ifaddrs* head() const { return list.empty() ? nullptr : &list[0]; }
};

TEST(NetworkReachable, NeedsAnInterfaceBeyondLoopbackThatIsUpWithARealAddress) {
    const unsigned up = IFF_UP | IFF_RUNNING;
    EXPECT_FALSE(engine::sdl::anyUsableAddress(nullptr));
    // The temporary list lives until the end of the full expression, so the pointer from head()
    // holds during the call.
    EXPECT_FALSE(engine::sdl::anyUsableAddress(Interfaces{
        {up | IFF_LOOPBACK, AF_INET, "127.0.0.1"},
        {up | IFF_LOOPBACK, AF_INET6, "::1"}}.head()));
    // Cable out: the interface is up but not running.
    EXPECT_FALSE(
        engine::sdl::anyUsableAddress(Interfaces{{IFF_UP, AF_INET, "192.168.1.5"}}.head()));
    // An fe80:: address is link-local: it reaches no further than its own link, so it does not
    // count even on a running interface.
    EXPECT_FALSE(engine::sdl::anyUsableAddress(Interfaces{{up, AF_INET6, "fe80::1"}}.head()));
    EXPECT_FALSE(engine::sdl::anyUsableAddress(Interfaces{{up, 0, nullptr}}.head()));
    // One usable entry is enough, wherever it stands: the loopback before it must not end the
    // search.
    EXPECT_TRUE(engine::sdl::anyUsableAddress(
        Interfaces{{up | IFF_LOOPBACK, AF_INET, "127.0.0.1"}, {up, AF_INET, "10.0.0.7"}}.head()));
    EXPECT_TRUE(engine::sdl::anyUsableAddress(Interfaces{{up, AF_INET6, "2001:db8::5"}}.head()));
}

}  // namespace
