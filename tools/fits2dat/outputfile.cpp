#include "tools/fits2dat/outputfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace crescent::fits {
namespace {

std::string systemText() { return std::strerror(errno); }

void writeAll(int descriptor, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            throw OutputError("cannot write: " + systemText());
        if (written == 0)
            throw OutputError("cannot write: no room");
        text.remove_prefix(static_cast<size_t>(written));
    }
}

// What a node that is no file is called; nothing for a file.
const char* kindOfNonFile(mode_t mode)
{
    if (S_ISREG(mode))
        return nullptr;
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    return "a device";
}

// Renaming over a device or a pipe would put the output in its place (run as root on
// /dev/null, the system's /dev/null would become a file), so only a file, or a link to a
// file or to nothing, is ever replaced.
void refuseUnlessReplaceable(const std::string& path, bool replace)
{
    struct stat node {};
    if (::lstat(path.c_str(), &node) != 0)
        return;  // nothing there: the rename says if the folder cannot be written
    struct stat target = node;
    const bool link = S_ISLNK(node.st_mode);
    if (link && ::stat(path.c_str(), &target) != 0)
        target.st_mode = S_IFREG;  // a link to nothing is replaced like a file
    if (const char* kind = kindOfNonFile(target.st_mode))
        throw OutputError(std::string(link ? "links to " : "is ") + kind + ", not a file; only a file is replaced");
    if (!replace)
        throw OutputError("exists; --force replaces it");
}

// Removes the temporary file unless it has been given its final name.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& finalPath)
    {
        const std::filesystem::path target(finalPath);
        const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
        std::string name = ".";
        name += target.filename().string();
        name += ".XXXXXX";
        path_ = (folder / name).string();
        descriptor_ = ::mkstemp(path_.data());
        if (descriptor_ < 0)
            throw OutputError("cannot write: " + systemText());
        // mkstemp makes the file private; the output gets the permissions of any new file.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(descriptor_, 0666 & ~mask);
    }
    ~TemporaryFile()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
        if (!named_)
            ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void write(std::string_view text)
    {
        writeAll(descriptor_, text);
        const int closed = ::close(descriptor_);
        descriptor_ = -1;
        if (closed != 0)
            throw OutputError("cannot write: " + systemText());
    }

    void name(const std::string& finalPath, bool replace)
    {
        // RENAME_NOREPLACE makes "do not overwrite" hold even against a file made meanwhile.
        const int renamed = replace ? std::rename(path_.c_str(), finalPath.c_str())
                                    : ::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, finalPath.c_str(), RENAME_NOREPLACE);
        if (renamed != 0)
            throw OutputError(errno == EEXIST ? "exists; --force replaces it" : "cannot write: " + systemText());
        named_ = true;
    }

private:
    std::string path_;
    int descriptor_ = -1;
    bool named_ = false;
};

}  // namespace

void writeWholeFile(const std::string& path, std::string_view text, bool replace)
{
    refuseUnlessReplaceable(path, replace);
    TemporaryFile file(path);
    file.write(text);
    // Again just before the rename, so a node put there while the text was written is kept too.
    refuseUnlessReplaceable(path, replace);
    file.name(path, replace);
}

void writeStandardOutput(std::string_view text) { writeAll(STDOUT_FILENO, text); }

}  // namespace crescent::fits
