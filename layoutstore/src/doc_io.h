#pragma once
// Byte-level reading and writing of layout documents. Records are stored as
// their in-memory bytes and integers and doubles in little-endian order, so
// the code below assumes a little-endian host and says so at compile time.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace layoutstore {

static_assert(std::endian::native == std::endian::little,
              "layout documents hold little-endian in-memory records");

// A document file opened for reading, with its size known up front so that
// every count can be checked against the bytes that are really left before
// anything is allocated for it.
class DocReader {
  public:
    DocReader() = default;
    ~DocReader();
    DocReader(const DocReader&) = delete;
    DocReader& operator=(const DocReader&) = delete;

    // "" on success, else why the file cannot be read.
    std::string Open(const char* path);
    std::int64_t Offset() const { return offset_; }
    std::int64_t Left() const { return size_ - offset_; }
    std::int64_t Size() const { return size_; }
    // Exactly n bytes, or false (the file is shorter than its size said or
    // the read failed); the caller has checked Left() for a clear message.
    bool Read(void* dst, std::size_t n);
    bool ReadInt(std::int32_t* v) { return Read(v, sizeof *v); }

  private:
    std::FILE* file_ = nullptr;
    std::int64_t size_ = 0;
    std::int64_t offset_ = 0;
};

// A document written to a temporary file beside the target and renamed over
// it only when every byte is written, so that a failed save leaves the
// previous document intact (and no temporary file behind).
class DocWriter {
  public:
    DocWriter() = default;
    ~DocWriter();
    DocWriter(const DocWriter&) = delete;
    DocWriter& operator=(const DocWriter&) = delete;

    // "" on success, else why the file cannot be created.
    std::string Create(const char* path);
    bool Write(const void* data, std::size_t n);
    bool WriteInt(std::int32_t v) { return Write(&v, sizeof v); }
    // Flushes, syncs and renames; "" on success, else why not (the
    // temporary file is removed).
    std::string Commit();
    // Removes the temporary file; the target is not touched.
    void Abandon();
    bool Failed() const { return failed_; }
    // Why the first failed write failed.
    const std::string& Failure() const { return failure_; }

  private:
    std::string target_;
    std::string temp_;
    std::string failure_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

} // namespace layoutstore
