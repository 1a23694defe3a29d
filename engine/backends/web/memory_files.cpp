/*
 * Keeps files as strings in a map by path and serves the C library's open, stat, read, seek and
 * close from it. Opening gives a number that leads to an OpenFile, which read and seek move along;
 * each path passes through normal() first, so storing and looking up agree on the spelling. Writes
 * reach only the page's log, gathered into lines.
 */
#include "engine/backends/web/memory_files.hpp"

#include <emscripten/emscripten.h>
#include <wasi/api.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>

#include "engine/backends/web/web_js.hpp"

namespace engine::web {

namespace {

struct OpenFile {
    // Points into the files() map, whose entries stay in place as others are added. Putting a file
    // again under the same path changes the bytes an open handle reads.
    const std::string* bytes;
    std::uint64_t at = 0;
};

// Built on first use, so it is ready whenever the first call comes.
std::map<std::string, std::string, std::less<>>& files() {
    static std::map<std::string, std::string, std::less<>> all;
    return all;
}
std::map<int, OpenFile>& opened() {
    static std::map<int, OpenFile> all;
    return all;
}
std::string lines[3];  // what standard output and error hold until their line ends

// One spelling per file: no "." parts, no doubled slashes.
std::string normal(std::string_view path) {
    // "data//./a.txt" and "/data/a.txt" both become "/data/a.txt". A ".." part is kept as it
    // stands, not resolved.
    std::string out;
    std::size_t i = 0;
    while (i < path.size()) {
        std::size_t j = path.find('/', i);
        if (j == std::string_view::npos) j = path.size();
        std::string_view part = path.substr(i, j - i);
        if (!part.empty() && part != ".") {
            out += '/';
            out += part;
        }
        i = j + 1;
    }
    return out.empty() ? "/" : out;
}

}  // namespace

void putMemoryFile(std::string_view path, std::string bytes) {
    files()[normal(path)] = std::move(bytes);
}

bool hasMemoryFile(std::string_view path) {
    return files().count(normal(path)) > 0;
}

}  // namespace engine::web

using engine::web::files;
using engine::web::normal;
using engine::web::opened;
using engine::web::OpenFile;

// The C library's calls, reached through the page's glue (web_library.js). Errors as negative
// errno values for the system calls, as WASI error codes for the fd_ calls.
extern "C" {

EMSCRIPTEN_KEEPALIVE int re_mf_open(const char* path, int flags) {
    // The files are read-only, so opening for writing is refused before the path is even looked
    // up.
    if ((flags & O_ACCMODE) != O_RDONLY) return -EACCES;
    auto it = files().find(normal(path));
    if (it == files().end()) return -ENOENT;
    // 0 to 2 belong to the standard streams. Numbers are not reused, so a closed one does not come
    // to mean another file.
    static int next = 3;
    const int fd = next++;
    opened()[fd] = {&it->second, 0};
    return fd;
}

EMSCRIPTEN_KEEPALIVE int re_mf_stat(const char* path, struct stat* out) {
    const std::string p = normal(path);
    std::memset(out, 0, sizeof *out);
    if (auto it = files().find(p); it != files().end()) {
        out->st_mode = S_IFREG | 0444;
        out->st_size = static_cast<off_t>(it->second.size());
    } else {
        // A folder: the beginning of some file's path.
        const std::string prefix = p == "/" ? p : p + "/";
        // Paths are sorted, so the first one not before "/data/" tells whether the folder has
        // anything in it. The slash at the end keeps "/data2/a.txt" from making "/data" a folder.
        auto after = files().lower_bound(prefix);
        if (after == files().end() || after->first.compare(0, prefix.size(), prefix) != 0)
            return -ENOENT;
        out->st_mode = S_IFDIR | 0555;
    }
    out->st_nlink = 1;
    out->st_blksize = 4096;
    return 0;
}

EMSCRIPTEN_KEEPALIVE int re_mf_close(int fd) {
    // Closing a standard stream succeeds and changes nothing; re_mf_write() goes on taking its
    // text.
    if (fd <= 2) return 0;
    return opened().erase(fd) ? 0 : __WASI_ERRNO_BADF;
}

EMSCRIPTEN_KEEPALIVE int re_mf_read(int fd, const __wasi_iovec_t* iov, int count,
                                    __wasi_size_t* done) {
    auto it = opened().find(fd);
    if (it == opened().end()) return __WASI_ERRNO_BADF;
    OpenFile& f = it->second;
    __wasi_size_t total = 0;
    for (int i = 0; i < count; ++i) {
        // A seek may have gone past the end; that leaves 0 bytes rather than a wrapped difference.
        const std::uint64_t left = f.bytes->size() > f.at ? f.bytes->size() - f.at : 0;
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::uint64_t>(iov[i].buf_len, left));
        std::memcpy(iov[i].buf, f.bytes->data() + f.at, n);
        f.at += n;
        total += static_cast<__wasi_size_t>(n);
        // A buffer not filled means the end of the file. Reading there succeeds with a total of 0,
        // which is how the caller learns of it.
        if (n < iov[i].buf_len) break;
    }
    *done = total;
    return 0;
}

EMSCRIPTEN_KEEPALIVE int re_mf_seek(int fd, int low, int high, int whence,
                                    std::uint64_t* position) {
    auto it = opened().find(fd);
    if (it == opened().end()) return __WASI_ERRNO_BADF;
    OpenFile& f = it->second;
    // The 64-bit offset arrives as two halves. Both go through unsigned types so that the low
    // half's sign does not spread over the high one: low -10 with high -1 gives -10.
    const std::int64_t offset = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32) |
        static_cast<std::uint32_t>(low));
    std::int64_t base = whence == SEEK_SET   ? 0
                        : whence == SEEK_CUR ? static_cast<std::int64_t>(f.at)
                        : whence == SEEK_END ? static_cast<std::int64_t>(f.bytes->size())
                                             : -1;
    // An unknown `whence` has set the base to -1 and fails here, as does a target before the
    // start. A target past the end is allowed.
    if (base < 0 || base + offset < 0) return __WASI_ERRNO_INVAL;
    f.at = static_cast<std::uint64_t>(base + offset);
    *position = f.at;
    return 0;
}

// Standard output and error go to the page's log a line at a time.
EMSCRIPTEN_KEEPALIVE int re_mf_write(int fd, const __wasi_ciovec_t* iov, int count,
                                     __wasi_size_t* done) {
    if (fd != 1 && fd != 2) return __WASI_ERRNO_BADF;
    // Kept between calls, so a line written in several pieces is logged once, when its newline
    // comes.
    std::string& line = engine::web::lines[fd];
    __wasi_size_t total = 0;
    for (int i = 0; i < count; ++i) {
        for (std::size_t j = 0; j < iov[i].buf_len; ++j) {
            const char c = static_cast<const char*>(static_cast<const void*>(iov[i].buf))[j];
            if (c == '\n') {
                re_js_log(fd == 2 ? 1 : 0, line.c_str());
                line.clear();
            } else {
                line += c;
            }
        }
        total += static_cast<__wasi_size_t>(iov[i].buf_len);
    }
    *done = total;
    return 0;
}

}  // extern "C"
