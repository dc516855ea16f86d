/*
 * Writes text to the terminal the program was started from, or to wherever that stream is
 * redirected. On Windows it finds the standard handle, attaching to the parent's console when
 * there is none, and writes UTF-16 to a console or UTF-8 bytes to a pipe or file; elsewhere it
 * writes the local 8-bit encoding through stdio.
 */
#include "platform/console.h"

#include <cstdio>

#if defined(Q_OS_WIN)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace platform {

void WriteToConsole(const QString &text, bool errorStream)
{
#if defined(Q_OS_WIN)
    const DWORD which = errorStream ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
    HANDLE handle = ::GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        // No parent console either: the text is dropped silently.
        if (!::AttachConsole(ATTACH_PARENT_PROCESS))
            return;
        handle = ::GetStdHandle(which);
    }
    DWORD written = 0;
    // A real console takes UTF-16 directly, so Chinese text does not depend on the console's code
    // page.
    if (::GetFileType(handle) == FILE_TYPE_CHAR) {
        ::WriteConsoleW(handle, reinterpret_cast<const wchar_t *>(text.utf16()), DWORD(text.size()), &written,
                        nullptr);
        return;
    }
    const QByteArray bytes = text.toUtf8();
    ::WriteFile(handle, bytes.constData(), DWORD(bytes.size()), &written, nullptr);
#else
    const QByteArray bytes = text.toLocal8Bit();
    std::FILE *stream = errorStream ? stderr : stdout;
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    // Flushed so the text appears at once.
    std::fflush(stream);
#endif
}

void SetBinaryStandardOutput()
{
#if defined(Q_OS_WIN)
    ::_setmode(::_fileno(stdout), _O_BINARY);
#endif
}

} // namespace platform
