/*
 * Implements the byte-level reader and writer. DocReader opens the file in binary, takes its size
 * from fstat and refuses non-regular files, then counts every byte read so that Left() bounds what
 * a count may ask for. DocWriter writes to an exclusively created temporary file beside the target
 * and keeps its first failed write. Its Commit flushes, syncs, closes and renames that file over
 * the target, and unlinks it on any error.
 */
#include "doc_io.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace layoutstore {

namespace {
std::atomic<unsigned> g_tempCounter{0};

// Reads errno, so it must run straight after the call that failed.
std::string Why(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}
} // namespace

DocReader::~DocReader() {
    if (file_)
        std::fclose(file_);
}

std::string DocReader::Open(const char* path) {
    if (path == nullptr || *path == '\0')
        return "no file name given";
    file_ = std::fopen(path, "rb");
    if (!file_)
        return Why("cannot open", path);
    struct stat st {};
    if (::fstat(::fileno(file_), &st) != 0)
        return Why("cannot read the size of", path);
    if (!S_ISREG(st.st_mode))
        return std::string(path) + " is not a regular file";
    size_ = st.st_size;
    offset_ = 0;
    return {};
}

bool DocReader::Read(void* dst, std::size_t n) {
    // A request past the known size is refused before fread, and offset_ moves only after all n
    // bytes arrive; n of 0 succeeds without reading.
    if (!file_ || static_cast<std::int64_t>(n) > Left())
        return false;
    if (n > 0 && std::fread(dst, 1, n, file_) != n)
        return false;
    offset_ += static_cast<std::int64_t>(n);
    return true;
}

DocWriter::~DocWriter() {
    Abandon();
}

std::string DocWriter::Create(const char* path) {
    Abandon();
    failed_ = false;
    failure_.clear();
    if (path == nullptr || *path == '\0')
        return "no file name given";
    target_ = path;
    // A document that already exists keeps its permissions.
    mode_t mode = 0666;
    struct stat st {};
    if (::stat(path, &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return target_ + " exists and is not a regular file";
        // An existing target's permission bits are kept for the new file; a new target gets 0666,
        // narrowed by the umask.
        mode = st.st_mode & 07777;
    }
    int fd = -1;
    // Up to 16 names are tried, such as doc.grdoc.tmp1234-0 and then -1. O_EXCL refuses a name
    // that exists, and any error but EEXIST stops the search.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp_ = target_ + ".tmp" + std::to_string(::getpid()) + "-" +
                std::to_string(g_tempCounter.fetch_add(1));
        fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        std::string why = Why("cannot create a file beside", target_);
        temp_.clear();
        return why;
    }
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        std::string why = Why("cannot write", temp_);
        ::close(fd);
        ::unlink(temp_.c_str());
        temp_.clear();
        return why;
    }
    return {};
}

bool DocWriter::Write(const void* data, std::size_t n) {
    if (!file_ || failed_)
        return false;
    if (n > 0 && std::fwrite(data, 1, n, file_) != n) {
        // Only the first failure is recorded; later writes return false without writing.
        failed_ = true;
        failure_ = Why("cannot write", target_);
    }
    return !failed_;
}

std::string DocWriter::Commit() {
    if (!file_)
        return "no file is being written";
    std::string why;
    if (failed_)
        why = failure_;
    else if (std::fflush(file_) != 0)
        why = Why("cannot write", target_);
    else if (::fsync(::fileno(file_)) != 0)
        why = Why("cannot write", target_);
    if (std::fclose(file_) != 0 && why.empty())
        why = Why("cannot write", target_);
    file_ = nullptr;
    // The rename happens only when every earlier step succeeded; temp_ is cleared either way, so a
    // later Abandon does not touch that name.
    if (why.empty() && std::rename(temp_.c_str(), target_.c_str()) != 0)
        why = Why("cannot replace", target_);
    if (!why.empty())
        ::unlink(temp_.c_str());
    temp_.clear();
    return why;
}

void DocWriter::Abandon() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

} // namespace layoutstore
