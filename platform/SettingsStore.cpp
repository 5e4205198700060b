#include "platform/SettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>

#include "platform/Utf16Codec.h"

namespace {

std::mutex storeMutex;

// The file whose skipped lines were last reported, and its content's hash;
// guarded by storeMutex.
struct ReportedFile {
    std::string path;
    size_t contentHash = 0;
};
ReportedFile reportedFile;

// One parsed line, its fields in UTF-8.
struct Entry {
    std::string keyPath;
    std::string name;
    std::string value;
};

std::string storePath() {
    const char* explicitPath = std::getenv("ZVTLHOST_REGISTRY");
    if (explicitPath != nullptr && *explicitPath != '\0') {
        return explicitPath;
    }
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome != nullptr && *configHome != '\0') {
        return std::string(configHome) + "/zvtlhost/registry";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return std::string(home) + "/.config/zvtlhost/registry";
    }
    return std::string();
}

// Tabs and line ends separate fields and lines; NUL is escaped so that the
// file never holds one.
std::string escapeField(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The escapes escapeField writes; any other backslash stands for itself, as
// in a key written by hand ("SOFTWARE\ZV\").
bool unescapeField(const std::string& field, std::string& out) {
    out.clear();
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            out += field[i];
            continue;
        }
        switch (field[i + 1]) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case '0':
                out += '\0';
                break;
            default:
                out += '\\';
                continue;
        }
        ++i;
    }
    // Only text that converts to 16-bit units is a value of this store.
    std::u16string check;
    return Utf16Codec::fromUtf8(out, check);
}

// The store never writes a raw CR, so one before the line end comes from an
// editor's CR LF.
bool parseLine(std::string line, Entry& entry) {
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    const size_t first = line.find('\t');
    if (first == std::string::npos) {
        return false;
    }
    const size_t second = line.find('\t', first + 1);
    if (second == std::string::npos || line.find('\t', second + 1) != std::string::npos) {
        return false;
    }
    return unescapeField(line.substr(0, first), entry.keyPath) &&
           unescapeField(line.substr(first + 1, second - first - 1), entry.name) &&
           unescapeField(line.substr(second + 1), entry.value);
}

// Calls visit(line, number) for each non-empty line, numbered from 1 with
// empty lines counted; a last line without its line end counts too.
template <typename Visit>
void forEachLine(const std::string& content, Visit visit) {
    size_t start = 0;
    size_t number = 0;
    while (start < content.size()) {
        ++number;
        size_t end = content.find('\n', start);
        if (end == std::string::npos) {
            end = content.size();
        }
        if (end > start) {
            visit(content.substr(start, end - start), number);
        }
        start = end + 1;
    }
}

// False with errno set when the file cannot be opened or read.
bool readFile(const std::string& path, std::string& content) {
    content.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char buffer[8192];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            content.append(buffer, static_cast<size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            ok = false;
            break;
        }
    }
    const int savedErrno = errno;
    ::close(fd);
    errno = savedErrno;
    return ok;
}

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Creates every missing folder of dir with mode 0700, whatever the umask.
bool makeDirectories(const std::string& dir) {
    size_t pos = 0;
    while (pos <= dir.size()) {
        size_t next = dir.find('/', pos);
        if (next == std::string::npos) {
            next = dir.size();
        }
        if (next > pos) {
            const std::string prefix = dir.substr(0, next);
            if (::mkdir(prefix.c_str(), 0700) == 0) {
                if (::chmod(prefix.c_str(), 0700) != 0) {
                    return false;
                }
            } else {
                struct stat info;
                if (errno != EEXIST || ::stat(prefix.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
                    return false;
                }
            }
        }
        pos = next + 1;
    }
    return true;
}

bool replaceFile(const std::string& path, const std::string& dir, const std::string& content) {
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // mkostemp asks for 0600 but the umask may take bits away.
    bool ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, content) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable; the new file is in place either way.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace

bool SettingsStore::read(const std::u16string& keyPath, const std::u16string& name, std::u16string& value,
                         SkippedLines* skipped) {
    std::string key;
    std::string valueName;
    if (!Utf16Codec::toUtf8(keyPath, key) || !Utf16Codec::toUtf8(name, valueName)) {
        return false;
    }
    std::lock_guard<std::mutex> guard(storeMutex);
    const std::string path = storePath();
    std::string content;
    if (path.empty() || !readFile(path, content)) {
        return false;
    }
    bool report = false;
    if (skipped != nullptr) {
        const size_t contentHash = std::hash<std::string>()(content);
        report = path != reportedFile.path || contentHash != reportedFile.contentHash;
        if (report) {
            reportedFile = ReportedFile{path, contentHash};
            skipped->path = path;
            skipped->lineNumbers.clear();
        }
    }
    bool found = false;
    std::string text;
    forEachLine(content, [&](const std::string& line, size_t number) {
        if (found && !report) {
            return;
        }
        Entry entry;
        if (!parseLine(line, entry)) {
            if (report) {
                skipped->lineNumbers.push_back(number);
            }
        } else if (!found && entry.keyPath == key && entry.name == valueName) {
            found = true;
            text = std::move(entry.value);
        }
    });
    return found && Utf16Codec::fromUtf8(text, value);
}

bool SettingsStore::write(const std::u16string& keyPath, const std::u16string& name,
                          const std::u16string& value) {
    std::string key;
    std::string valueName;
    std::string text;
    if (!Utf16Codec::toUtf8(keyPath, key) || !Utf16Codec::toUtf8(name, valueName) ||
        !Utf16Codec::toUtf8(value, text)) {
        return false;
    }
    const std::string newLine = escapeField(key) + '\t' + escapeField(valueName) + '\t' + escapeField(text);

    std::lock_guard<std::mutex> guard(storeMutex);
    const std::string path = storePath();
    if (path.empty()) {
        return false;
    }
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (!makeDirectories(dir)) {
        return false;
    }
    std::string content;
    // A file that exists but cannot be read would be replaced by this one
    // value alone; refuse instead of losing the others.
    if (!readFile(path, content) && errno != ENOENT) {
        return false;
    }
    // The first matching line is the value reads see: replace it there and
    // drop later duplicates. Unreadable lines are kept as they are.
    std::string updated;
    bool replaced = false;
    forEachLine(content, [&](const std::string& line, size_t) {
        Entry entry;
        if (parseLine(line, entry) && entry.keyPath == key && entry.name == valueName) {
            if (!replaced) {
                updated += newLine + '\n';
                replaced = true;
            }
            return;
        }
        updated += line + '\n';
    });
    if (!replaced) {
        updated += newLine + '\n';
    }
    return replaceFile(path, dir, updated);
}
